// Damaged image files are decoded or refused in bounded time, and never make the
// decoder allocate a picture no texture could hold.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "Bounded.h"
#include "TempDir.h"
#include "engine/video/Renderer.h"

namespace {

const std::filesystem::path kAssets = CORALUNE_TEST_ASSETS;

std::string asset(const char* name) { return svc_test::readFile((kAssets / name).string()); }

void putBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

void putBe16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v);
}

// Offset of the first JPEG frame header (SOF0..SOF15 but DHT, JPG, DAC).
size_t frameHeaderAt(const std::string& s) {
  for (size_t i = 2; i + 1 < s.size(); ++i) {
    auto m = static_cast<unsigned char>(s[i + 1]);
    if (static_cast<unsigned char>(s[i]) == 0xff && m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc)
      return i;
  }
  return std::string::npos;
}

// Decodes in a child process: nothing when it did not finish in time, else whether
// it decoded.
std::optional<bool> decodesInTime(const std::string& bytes) {
  auto status = svc_test::exitWithin(10, [&] {
    eng::Image img;
    return eng::decodeImage(bytes, img) ? 0 : 1;
  });
  if (!status) return std::nullopt;
  return *status == 0;
}

TEST(ImageDecode, GeneratedPngAndJpegDecodeWhole) {
  for (const char* name : {"companylogo.png", "Main_BG.jpg"}) {
    std::string bytes = asset(name);
    ASSERT_FALSE(bytes.empty()) << name;
    eng::Image img;
    ASSERT_TRUE(eng::decodeImage(bytes, img)) << name;
    EXPECT_GT(img.width, 0);
    EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
  }
}

TEST(ImageDecode, DamagedPngIsRefusedInBoundedTime) {
  const std::string png = asset("companylogo.png");
  ASSERT_GT(png.size(), 100u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    std::string s = png;
    putBe32(s, 33, 0x00100006);  // the chunk after IHDR claims a megabyte
    cases.push_back({"a chunk length past the end", s});
  }
  {
    std::string s = png;
    putBe32(s, 33, 0xfffffff0);
    cases.push_back({"a chunk length beyond 2^31", s});
  }
  cases.push_back({"cut in the middle", png.substr(0, png.size() / 2)});
  cases.push_back({"cut before IEND", png.substr(0, png.size() - 12)});
  cases.push_back({"the signature alone", png.substr(0, 8)});
  {
    std::string s = png;
    putBe32(s, 16, 100000);
    putBe32(s, 20, 100000);  // forty gigabytes of pixels
    cases.push_back({"a huge size in IHDR", s});
  }
  {
    std::string s = png;
    putBe32(s, 16, 0);
    cases.push_back({"a zero width", s});
  }
  {
    std::string s = png;
    std::memcpy(&s[12], "IDAT", 4);
    cases.push_back({"no IHDR first", s});
  }
  for (const auto& c : cases) {
    EXPECT_NE(eng::imageFormat(c.bytes), eng::ImageFormat::Png) << c.what;
    EXPECT_EQ(decodesInTime(c.bytes), std::optional<bool>(false)) << c.what << ": decoded or did not finish";
  }
}

TEST(ImageDecode, DamagedJpegIsDecodedOrRefusedInBoundedTime) {
  const std::string jpg = asset("Main_BG.jpg");
  const size_t sof = frameHeaderAt(jpg);
  ASSERT_NE(sof, std::string::npos);
  {
    std::string s = jpg;
    putBe16(s, sof + 5, 65535);
    putBe16(s, sof + 7, 65535);
    EXPECT_EQ(eng::imageFormat(s), eng::ImageFormat::Refused) << "a frame of 65535 x 65535";
  }
  {
    std::string s = jpg;
    putBe16(s, 4, 0xfff0);  // the first segment runs past the end
    EXPECT_EQ(eng::imageFormat(s), eng::ImageFormat::Refused);
  }
  EXPECT_EQ(eng::imageFormat(jpg.substr(0, sof)), eng::ImageFormat::Refused) << "cut before the frame";
  // Cut inside the picture: the decoder may fill in the rest, but it must finish.
  for (size_t cut : {sof + 20, jpg.size() / 3, jpg.size() - 2}) {
    EXPECT_TRUE(decodesInTime(jpg.substr(0, cut)).has_value()) << "cut at " << cut << ": did not finish";
  }
}

TEST(ImageDecode, OnlyPngAndJpegReachADecoder) {
  const std::string others[] = {"", "GIF89a\x01\x00\x01\x00", "BM\x36\x00\x00\x00", "<svg></svg>",
                                "P6\n1 1\n255\n\xff\xff\xff", std::string("\x89PNG", 4)};
  for (const auto& s : others) {
    EXPECT_EQ(eng::imageFormat(s), eng::ImageFormat::Refused) << s;
    eng::Image img;
    EXPECT_FALSE(eng::decodeImage(s, img)) << s;
  }
}

}  // namespace

// Pictures are decoded by libpng itself when it gives what SDL_image would, on either
// thread: straight alpha, colour kept under full transparency, every channel exact.
TEST(ImageDecode, PngPixelsComeBackExactly) {
  svc_test::TempDir dir;
  const uint32_t cases[] = {0xff000000u, 0xffffffffu, 0x00ff8040u, 0x80102030u, 0x01fefdfcu, 0xff7f8081u};
  eng::Image img;
  img.width = 3;
  img.height = 4;
  for (int i = 0; i < img.width * img.height; ++i) img.pixels.push_back(cases[i % std::size(cases)]);
  const std::string path = dir / "exact.png";
  ASSERT_TRUE(eng::savePng(img, path));
  eng::Image back;
  ASSERT_TRUE(eng::decodeImage(svc_test::readFile(path), back));
  EXPECT_EQ(back.width, img.width);
  EXPECT_EQ(back.height, img.height);
  EXPECT_EQ(back.pixels, img.pixels);
}
