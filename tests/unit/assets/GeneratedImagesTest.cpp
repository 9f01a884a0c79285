// The generated asset folder holds every image, sheet and particle file, each
// readable, sized for where the game puts it, and written the same way every run.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "shell/AssetNames.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = CORALUNE_TEST_ASSETS;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface load(const std::string& rel) {
  return Surface(IMG_Load((kAssets / rel).string().c_str()), &SDL_FreeSurface);
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Reads a plist dictionary into key -> value node pairs.
pugi::xml_node plistDict(const pugi::xml_document& doc) { return doc.child("plist").child("dict"); }

pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.text().get()) == key) return k.next_sibling();
  return {};
}

TEST(GeneratedImages, EveryListedFileExistsAndDecodes) {
  for (const std::string& rel : assets::storedFiles()) {
    SCOPED_TRACE(rel);
    ASSERT_TRUE(fs::is_regular_file(kAssets / rel));
    if (rel.ends_with(".png") || rel.ends_with(".jpg")) {
      Surface s = load(rel);
      ASSERT_TRUE(s) << IMG_GetError();
      EXPECT_GT(s->w, 0);
      EXPECT_GT(s->h, 0);
    }
  }
}

TEST(GeneratedImages, SizesFitTheirPlaces) {
  struct Case {
    const char* file;
    int w, h;
  };
  // Bubbles are 48 across; the lasers and the bomb are wider so their anchor sits
  // on the bubble's centre.
  const Case exact[] = {
      {"Bubble/Bubble_Red.png", 48, 48},      {"Bubble/Bubble_Dual_Cyan.png", 48, 48},
      {"Bubble/Bubble_Timer_Yellow.png", 48, 48}, {"Bubble/Wall_Diamond.png", 48, 48},
      {"Bubble/Bubble_Laser_L.png", 96, 48},  {"Bubble/Bubble_Laser_R.png", 80, 48},
      {"Bubble/Bubble_Bomb.png", 58, 58},
  };
  for (const Case& c : exact) {
    SCOPED_TRACE(c.file);
    Surface s = load(c.file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, c.w);
    EXPECT_EQ(s->h, c.h);
  }
  // Full-screen backgrounds cover the widest (567) and the tallest (852) screen.
  for (const char* bg : {"Main_BG.jpg", "Pet_BG.jpg", "GameMain/GameMain_BG.jpg",
                         "GameMain/GameMain_BG_1.jpg", "GameMain/GameMain_BG_2.jpg",
                         "GameMain/GameMain_BG_3.jpg"}) {
    SCOPED_TRACE(bg);
    Surface s = load(bg);
    ASSERT_TRUE(s);
    EXPECT_GE(s->w, 567);
    EXPECT_GE(s->h, 852);
  }
  // A button keeps its size when the game swaps its locked picture for the open one.
  const std::pair<const char*, const char*> swaps[] = {
      {"Level/Level_BTN_Lock.png", "Level/Level_BTN_1.png"},
      {"Level/Level_BTN_Lock.png", "Level/Level_BTN_3.png"},
      {"Level/Level_BTN_Boss_Lock.png", "Level/Level_BTN_Boss.png"},
      {"Btn_Music_On.png", "Btn_Music_Off.png"},
      {"Btn_Sound_On.png", "Btn_Sound_Off.png"},
      {"common_addLife_dim.png", "common_addLife_light.png"},
  };
  for (auto [a, b] : swaps) {
    SCOPED_TRACE(std::string(a) + " / " + b);
    Surface sa = load(a), sb = load(b);
    ASSERT_TRUE(sa && sb);
    EXPECT_EQ(sa->w, sb->w);
    EXPECT_EQ(sa->h, sb->h);
  }
}

// Average colour of one pixel row.
SDL_Color rowColour(SDL_Surface* s, int y) {
  Surface rgb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0), &SDL_FreeSurface);
  const Uint8* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
  long sum[3] = {0, 0, 0};
  for (int x = 0; x < rgb->w; ++x)
    for (int k = 0; k < 3; ++k) sum[k] += row[x * 3 + k];
  return {Uint8(sum[0] / rgb->w), Uint8(sum[1] / rgb->w), Uint8(sum[2] / rgb->w), 255};
}

// The alpha of one pixel of a picture.
Uint8 alphaAt(SDL_Surface* s, int x, int y) {
  Surface rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
}

TEST(GeneratedImages, TheBannersFaceEndsWhereThePlaySceneCountsOnIt) {
  // Solid down to the face's depth across its width (nothing of the board shows
  // through the counters), and no more than a fading shadow below it: the board
  // shows there on short screens.
  Surface s = load("GameMain/GameMain_Banner.png");
  ASSERT_TRUE(s);
  const int face = static_cast<int>(assets::kBannerFaceDepth);
  ASSERT_LT(face + 8, s->h);
  for (int x : {20, s->w / 4, s->w / 2, 3 * s->w / 4, s->w - 20}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(alphaAt(s.get(), x, face - 3), 255);
    EXPECT_LT(alphaAt(s.get(), x, face + 2), 128);
    EXPECT_EQ(alphaAt(s.get(), x, face + 10), 0);
  }
}

TEST(GeneratedImages, MapStripsJoinWithoutSeams) {
  // The eight map images are stacked in the order 0 1 2 3 1 2 3 0, so every strip's
  // top row must meet every strip's bottom row, and all must be as wide.
  Surface first = load("Level/Level_Map_0.jpg");
  ASSERT_TRUE(first);
  SDL_Color ref = rowColour(first.get(), 0);
  for (int n = 0; n <= 3; ++n) {
    SCOPED_TRACE(n);
    Surface s = load("Level/Level_Map_" + std::to_string(n) + ".jpg");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, first->w);
    EXPECT_GE(s->w, 567);
    for (int y : {0, s->h - 1}) {
      SDL_Color c = rowColour(s.get(), y);
      EXPECT_NEAR(c.r, ref.r, 8);
      EXPECT_NEAR(c.g, ref.g, 8);
      EXPECT_NEAR(c.b, ref.b, 8);
    }
  }
}

TEST(GeneratedImages, SheetsListFramesInsideTheirTexture) {
  const std::pair<const char*, int> sheets[] = {
      {"Anim/Boss_1.plist", 5}, {"Anim/Boss_4.plist", 4}, {"Anim/Boss_6.plist", 3},
      {"BubbleShooter_GameMain.plist", 1}, {"BubbleShooter_Shop.plist", 1}};
  for (auto [file, minFrames] : sheets) {
    SCOPED_TRACE(file);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kAssets / file).string().c_str()));
    pugi::xml_node root = plistDict(doc);
    std::string texture = valueOf(valueOf(root, "metadata"), "textureFileName").text().get();
    Surface tex = load((fs::path(file).parent_path() / texture).string());
    ASSERT_TRUE(tex) << texture;
    int count = 0;
    pugi::xml_node frames = valueOf(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
      int x, y, w, h;
      std::string rect = valueOf(k.next_sibling(), "frame").text().get();
      ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << rect;
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_LE(x + w, tex->w) << k.text().get();
      EXPECT_LE(y + h, tex->h) << k.text().get();
      ++count;
    }
    EXPECT_GE(count, minFrames);
  }
  // The bosses' frames carry the names the game animates through.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((kAssets / "Anim/Boss_1.plist").string().c_str()));
  for (int f = 1; f <= 5; ++f)
    EXPECT_TRUE(valueOf(valueOf(plistDict(doc), "frames"), ("Boss_1_" + std::to_string(f) + ".png").c_str()));
}

TEST(GeneratedImages, ParticleFilesNameAnExistingTexture) {
  for (const std::string& rel : assets::storedFiles()) {
    if (!rel.starts_with("particle/") || !rel.ends_with(".plist")) continue;
    SCOPED_TRACE(rel);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kAssets / rel).string().c_str()));
    pugi::xml_node root = plistDict(doc);
    std::string texture = valueOf(root, "textureFileName").text().get();
    EXPECT_TRUE(fs::is_regular_file(kAssets / "particle" / texture)) << texture;
    EXPECT_GT(valueOf(root, "maxParticles").text().as_double(), 0);
    EXPECT_GT(valueOf(root, "particleLifespan").text().as_double(), 0);
  }
}

TEST(GeneratedImages, GeneratorWritesTheSameBytesEveryRun) {
  // The build's folder was written by an earlier run of the same generator.
  fs::path generator = kAssets.parent_path() / "tools" / "assetgen" / "assetgen";
  ASSERT_TRUE(fs::is_regular_file(generator)) << generator;
  fs::path again = fs::temp_directory_path() / ("coralune-assets-" + std::to_string(::getpid()));
  std::string cmd = "\"" + generator.string() + "\" --out \"" + again.string() + "\" --source \"" +
                    CORALUNE_SOURCE_ASSETS + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const std::string& rel : assets::storedFiles()) {
    SCOPED_TRACE(rel);
    EXPECT_TRUE(slurp(kAssets / rel) == slurp(again / rel));
  }
  fs::remove_all(again);
}

TEST(GeneratedImages, EveryLanguageHasItsOwnCaptionPictures) {
  // Each language draws its own words: no two folders hold the same picture of a
  // caption whose words differ between them.
  for (const std::string& rel : {TXT_READY, TXT_FAIL, TXT_TITLE_PAUSE, GAMEMAIN_TXT_SCORE}) {
    SCOPED_TRACE(rel);
    std::set<std::string> pictures;
    for (const char* folder : assets::kLanguageFolders) {
      const std::string bytes = slurp(kAssets / folder / rel);
      ASSERT_FALSE(bytes.empty()) << folder;
      pictures.insert(bytes);
    }
    EXPECT_EQ(pictures.size(), std::size(assets::kLanguageFolders));
  }
}

}  // namespace
