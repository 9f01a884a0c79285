// Sprites drawn for real: where each part of a picture lands once it is flipped,
// turned, trimmed or stored turned in its atlas, on the software renderer and on the
// accelerated one (which batches quads), read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/video/SdlRenderer.h"

using namespace eng;

namespace {

constexpr int kSide = 128;
constexpr uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kWhite = 0xffffffffu,
                   kGrey = 0xff808080u;

// An 8 x 8 picture in four colours: red top left, green top right, blue bottom left,
// white bottom right.
uint32_t pictureAt(int x, int y) {
  bool top = y < 4, left = x < 4;
  return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
}

// The atlas: grey filler, the picture as it is, the picture stored turned clockwise.
Image atlas() {
  Image img;
  img.width = 24;
  img.height = 8;
  img.pixels.assign(24 * 8, kGrey);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      img.pixels[y * 24 + 8 + x] = pictureAt(x, y);
      img.pixels[y * 24 + 16 + x] = pictureAt(y, 7 - x);  // turned 90 degrees clockwise
    }
  return img;
}

struct Look {
  const char* frame;
  float rotation;
  bool flipX, flipY;
  Color3B tint{255, 255, 255};
  uint8_t opacity = 255;
};

// Where the picture sits in the frame's content box when not flipped.
struct FrameShape {
  Size content;
  Vec2 origin;
};
FrameShape shapeOf(const std::string& frame) {
  if (frame == "trimmed") return {{12, 10}, {3, 0}};  // 8 x 8 in 12 x 10, offset (1, -1)
  return {{8, 8}, {0, 0}};
}

uint8_t channel(uint32_t c, int shift) { return (c >> shift) & 0xff; }

class SpritePixels : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
  void TearDown() override {
    Director::instance().reset();
    TextureCache::instance().setRenderer(nullptr);
  }

  // Draws up to four sprites, one a look, in the four quarters of the screen (one
  // batch on the accelerated renderer); returns each sprite's world transform.
  Image draw(Renderer& r, const std::vector<Look>& looks, std::vector<Affine>& toWorld) {
    auto& d = Director::instance();
    d.reset();
    TextureCache::instance().setRenderer(&r);
    const Texture* tex = TextureCache::instance().add("test/atlas.png", atlas());
    EXPECT_NE(tex, nullptr);
    SpriteFrameCache::instance().addFrame("plain", {tex, {8, 0, 8, 8}, false, {}, {8, 8}});
    SpriteFrameCache::instance().addFrame("trimmed", {tex, {8, 0, 8, 8}, false, {1, -1}, {12, 10}});
    SpriteFrameCache::instance().addFrame("turned", {tex, {16, 0, 8, 8}, true, {}, {8, 8}});
    d.setFrameSize(kSide, kSide);
    d.setDesignResolution(kSide, kSide);
    Scene* scene = Scene::create();
    std::vector<Sprite*> sprites;
    for (size_t i = 0; i < looks.size(); ++i) {
      const Look& look = looks[i];
      Sprite* s = Sprite::createWithSpriteFrameName(look.frame);
      EXPECT_NE(s, nullptr);
      s->setPosition(kSide / 4.0f * (1 + 2 * (i % 2)), kSide / 4.0f * (1 + 2 * (i / 2)));
      s->setScale(4);
      s->setRotation(look.rotation);
      s->setFlippedX(look.flipX);
      s->setFlippedY(look.flipY);
      s->setColor(look.tint);
      s->setOpacity(look.opacity);
      scene->addChild(s);
      sprites.push_back(s);
    }
    d.runWithScene(scene);
    d.drawFrame(r);
    Image out;
    EXPECT_TRUE(r.readPixels(out));
    toWorld.clear();
    for (Sprite* s : sprites) toWorld.push_back(s->nodeToWorld());
    return out;
  }

  // Calls check(pixel, expected) at the middle of each quarter of the picture, expected
  // being the picture's colour there, tinted and faded over black.
  void eachQuarter(const Image& img, const Look& look, const Affine& toWorld,
                   const std::function<void(uint32_t got, uint32_t want)>& check) {
    FrameShape shape = shapeOf(look.frame);
    Affine toPixels = Director::instance().designToFrame() * toWorld;
    for (Vec2 p : {Vec2{2, 2}, Vec2{6, 2}, Vec2{2, 6}, Vec2{6, 6}}) {  // picture units, y up
      // Into the content box, mirrored there when flipped.
      float cx = p.x + shape.origin.x, cy = p.y + shape.origin.y;
      if (look.flipX) cx = shape.content.width - cx;
      if (look.flipY) cy = shape.content.height - cy;
      Vec2 px = toPixels.apply({cx, cy});
      int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
      ASSERT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height);
      uint32_t c = pictureAt(static_cast<int>(p.x), 7 - static_cast<int>(p.y));
      float a = look.opacity / 255.0f;
      auto mix = [&](int shift, uint8_t tint) {
        return static_cast<uint32_t>(std::lround(channel(c, shift) * tint / 255.0f * a)) << shift;
      };
      uint32_t want = 0xff000000u | mix(16, look.tint.r) | mix(8, look.tint.g) | mix(0, look.tint.b);
      SCOPED_TRACE(testing::Message() << "picture point (" << p.x << ", " << p.y << ") at pixel " << x << "," << y);
      check(img.pixels[static_cast<size_t>(y) * img.width + x], want);
    }
  }
};

void expectClose(uint32_t got, uint32_t want, int tolerance) {
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(channel(got, shift), channel(want, shift), tolerance)
        << std::hex << "got 0x" << got << " want 0x" << want;
}

// Every frame kind, turned and flipped every way, in groups of four.
std::vector<std::vector<Look>> flipsAndTurns() {
  std::vector<std::vector<Look>> groups;
  for (const char* frame : {"plain", "trimmed", "turned"})
    for (float rotation : {0.0f, 30.0f, 90.0f, 180.0f, 250.0f}) {
      groups.emplace_back();
      for (int flips = 0; flips < 4; ++flips) groups.back().push_back({frame, rotation, (flips & 1) != 0, (flips & 2) != 0});
    }
  // Tinted and faded, in one batch with plain ones.
  groups.push_back({{"plain", 30, true, false, {255, 128, 0}, 128},
                    {"plain", 0, false, false},
                    {"turned", 0, false, true, {0, 255, 255}, 200},
                    {"trimmed", 90, false, false, {255, 255, 255}, 60}});
  return groups;
}

std::string describe(const Look& l) {
  return std::string(l.frame) + " turned " + std::to_string(static_cast<int>(l.rotation)) +
         (l.flipX ? " flipX" : "") + (l.flipY ? " flipY" : "") + " opacity " + std::to_string(l.opacity);
}

}  // namespace

class SpritePixelsCheck : public SpritePixels {
 protected:
  void checkAll(Renderer& r) {
    for (const auto& group : flipsAndTurns()) {
      std::vector<Affine> toWorld;
      Image img = draw(r, group, toWorld);
      for (size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE(describe(group[i]));
        eachQuarter(img, group[i], toWorld[i], [](uint32_t got, uint32_t want) { expectClose(got, want, 3); });
      }
    }
  }
};

TEST_F(SpritePixelsCheck, SoftwareDrawsFlippedTurnedAndTrimmedPicturesTheRightWayRound) {
  auto r = createSoftwareRenderer(kSide, kSide);
  ASSERT_NE(r, nullptr);
  checkAll(*r);
}

TEST_F(SpritePixelsCheck, AcceleratedBatchesShowTheSamePictures) {
  // In a child process: the GL driver keeps allocations the leak checker would blame
  // on this test, and a child that ends with _exit is not leak-checked.
  std::fflush(stdout);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Window* window = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                             ? SDL_CreateWindow("test", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN)
                             : nullptr;
    std::unique_ptr<Renderer> gl = window ? createSdlWindowRenderer(window, false) : nullptr;
    if (!gl || rendererName(*gl) == "software") _exit(77);
    checkAll(*gl);
    std::fflush(stdout);
    _exit(HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no accelerated renderer here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the accelerated pictures differ (see above)";
}
