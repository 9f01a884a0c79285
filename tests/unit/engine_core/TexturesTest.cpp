/*
 * Runs the texture cache and the sprite frame cache against real files in a temporary directory
 * that the asset root points to. Both caches are singletons, so the fixture resets preloading and
 * the frames after a test rather than leave them to the next one. Tests that preload follow one
 * order: setPreloading(true), ahead() with the names wished for, aheadFrameDone() to let the
 * worker start, then get() or useIdleTime() to turn pixels into a texture. A texture stays while a
 * sprite shows it, while it is listed ahead or once keepLoaded() has marked it; otherwise
 * removeUnused() drops it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
class TexturesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("coralune-tex-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sub");
    Image img;
    img.width = 64;
    img.height = 32;
    img.pixels.assign(64 * 32, 0xff00ff00u);
    // A fatal failure here skips the test body, but TearDown still runs and removes the directory.
    ASSERT_TRUE(savePng(img, (dir_ / "sub/atlas.png").string()));
    // Frame b.png is trimmed: 20 x 30 pixels kept of 24 x 32, its centre moved by (1, -1). That
    // leaves (24 - 20) / 2 + 1 = 3 empty columns on the left and 1 on the right. The sheet names
    // its texture without a folder, though the atlas lies in sub/.
    write("sub/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>a.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
  <key>b.png</key><dict><key>frame</key><string>{{32,0},{20,30}}</string><key>offset</key><string>{1,-1}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{24,32}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)");
    // This file exists but cannot be decoded, a different failure from a name with no file.
    write("broken.png", "not a png at all");
    FileUtils::instance().setAssetRoot(dir_.string());
  }
  void TearDown() override {
    TextureCache::instance().setPreloading(false);
    // Frames refer to textures, so they go before the base fixture is torn down.
    SpriteFrameCache::instance().clear();
    EngineTest::TearDown();
    FileUtils::instance().setAssetRoot("");
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk when this
  // returns.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  fs::path dir_;
};
}  // namespace

TEST_F(TexturesTest, SheetFramesBecomeSpritesOfTheirSourceSize) {
  ASSERT_TRUE(SpriteFrameCache::instance().addSheet("sub/sheet.plist"));
  Sprite* b = Sprite::createWithSpriteFrameName("b.png");
  ASSERT_NE(b, nullptr);
  // The size comes from sourceSize, not from the 20 x 30 rect, so trimming does not change a
  // sprite's layout.
  EXPECT_EQ(b->getContentSize(), (Size{24, 32}));
  EXPECT_EQ(b->getSpriteFrame().rect, (Rect{32, 0, 20, 30}));
  EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
  SpriteFrameCache::instance().removeSheet("sub/sheet.plist");
  EXPECT_EQ(SpriteFrameCache::instance().get("a.png"), nullptr);
}

TEST_F(TexturesTest, MissingOrDamagedImagesGiveNoSprite) {
  EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
  EXPECT_EQ(Sprite::create("broken.png"), nullptr);
  EXPECT_EQ(Sprite::create("../escape.png"), nullptr);
  Sprite* ok = Sprite::create("sub/atlas.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getContentSize(), (Size{64, 32}));
}

// A picture that failed to load is read once: a file that turns up (or is repaired)
// later in the run is not seen until the cache is cleared or the name is given a texture.
TEST_F(TexturesTest, AFailedLoadIsRememberedUntilTheCacheIsCleared) {
  auto& cache = TextureCache::instance();
  Image img;
  img.width = img.height = 4;
  img.pixels.assign(16, 0xff0000ffu);
  // The first name has no file and the second a damaged one; savePng then puts a good 4 x 4
  // picture under either.
  for (const char* name : {"late.png", "broken.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cache.get(name), nullptr);
    ASSERT_TRUE(savePng(img, (dir_ / name).string()));
    EXPECT_EQ(cache.get(name), nullptr) << "the file was read again";
    cache.clear();
    const Texture* t = cache.get(name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
  }
  // A texture made under a failed name is found at once.
  EXPECT_EQ(cache.get("made.png"), nullptr);
  // Here add() alone replaces the remembered failure, with no clear() in between.
  cache.add("made.png", img);
  EXPECT_NE(cache.get("made.png"), nullptr);
}

TEST_F(TexturesTest, UnusedTexturesGoButShownOnesStay) {
  Sprite* shown = Sprite::create("sub/atlas.png");
  scene_->addChild(shown);
  TextureCache::instance().removeUnused();
  EXPECT_EQ(TextureCache::instance().size(), 1u);
  shown->removeFromParent();
  // Leaving the parent is not enough: the sprite holds its texture until a step destroys the
  // orphan.
  steps(1);
  TextureCache::instance().removeUnused();
  EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST_F(TexturesTest, KeptTexturesOutliveRemovalUntilTheCacheIsCleared) {
  auto& cache = TextureCache::instance();
  const Texture* kept = cache.get("sub/atlas.png");
  ASSERT_NE(kept, nullptr);
  cache.keepLoaded();
  Image img;
  img.width = img.height = 2;
  img.pixels.assign(4, 0xffffffffu);
  cache.add("made/later", img);  // loaded after the call: not kept
  cache.removeUnused();
  // Removal by name must spare a kept texture too, not only the sweep for unused ones.
  cache.remove("sub/atlas.png");
  EXPECT_EQ(cache.find("sub/atlas.png"), kept);
  EXPECT_EQ(cache.find("made/later"), nullptr);
  EXPECT_EQ(cache.get("sub/atlas.png"), kept);  // found, not decoded again
  cache.clear();
  EXPECT_EQ(cache.find("sub/atlas.png"), nullptr);
  cache.get("sub/atlas.png");
  cache.removeUnused();  // what was kept before the clear is not kept now
  EXPECT_EQ(cache.find("sub/atlas.png"), nullptr);
}

TEST_F(TexturesTest, ReplacingATextureKeepsTheOldOneForTheSpritesShowingIt) {
  // The side tells the textures apart: 2 for the old one, 4 for its replacement.
  auto image = [](int side) {
    Image img;
    img.width = img.height = side;
    img.pixels.assign(static_cast<size_t>(side) * side, 0xffffffffu);
    return img;
  };
  auto& cache = TextureCache::instance();
  cache.add("made/label", image(2));
  Sprite* old = Sprite::create("made/label");
  ASSERT_NE(old, nullptr);
  scene_->addChild(old);
  const Texture* fresh = cache.add("made/label", image(4));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(cache.get("made/label"), fresh);
  EXPECT_EQ(old->getTexture()->width(), 2);  // still the picture it showed
  Sprite* now = Sprite::create("made/label");
  scene_->addChild(now);
  EXPECT_EQ(now->getTexture()->width(), 4);
  old->removeFromParent();
  steps(1);
  cache.removeUnused();
  // Sweeping out the old texture must not take the name away from the new one, which a sprite
  // still shows.
  EXPECT_EQ(cache.find("made/label"), fresh);
}

TEST_F(TexturesTest, PicturesAheadAreDecodedOnTheSideAndKeptWhileAhead) {
  auto& cache = TextureCache::instance();
  cache.ahead({"sub/atlas.png"});  // not preloading: nothing is wished or kept
  EXPECT_EQ(cache.preloadedCount(), 0u);
  cache.setPreloading(true);
  cache.ahead({"sub/atlas.png", "nothing.png"});
  EXPECT_EQ(cache.preloadedCount(), 0u) << "the worker waits for the frame to be shown";
  cache.aheadFrameDone();
  // The worker may not have finished yet; the result must be the same either way.
  const Texture* t = cache.get("sub/atlas.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 64);
  EXPECT_EQ(t->height(), 32);
  EXPECT_EQ(cache.preloadedCount(), 0u);  // handed over, not held twice
  cache.removeUnused();
  EXPECT_EQ(cache.find("sub/atlas.png"), t) << "unshown, but the next screen shows it";
  // An empty list ends the wish, so the next sweep may take the texture.
  cache.ahead({});
  cache.removeUnused();
  EXPECT_EQ(cache.find("sub/atlas.png"), nullptr);
  cache.setPreloading(false);
}

// Time a frame has to spare makes textures of what the worker decoded, so the frame that
// opens the next screen finds them made; kept while ahead like any other; no time, none.
TEST_F(TexturesTest, SpareTimeMakesTexturesOfPicturesDecodedAhead) {
  using Clock = std::chrono::steady_clock;
  auto& cache = TextureCache::instance();
  cache.setPreloading(true);
  cache.ahead({"sub/atlas.png"});
  cache.aheadFrameDone();
  // Waits at most 500 x 10 ms = 5 s and stops as soon as the picture is decoded, since idle time
  // only uses finished pixels.
  for (int i = 0; i < 500 && cache.preloadedCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(cache.preloadedCount(), 1u) << "decoded on the side";
  // The argument is a deadline, here already 1 ms past; the decoded picture stays waiting for the
  // next call.
  cache.useIdleTime(Clock::now() - std::chrono::milliseconds(1));
  EXPECT_EQ(cache.find("sub/atlas.png"), nullptr) << "no time to spare, nothing made";
  cache.useIdleTime(Clock::now() + std::chrono::seconds(5));
  const Texture* made = cache.find("sub/atlas.png");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->width(), 64);
  EXPECT_EQ(cache.preloadedCount(), 0u) << "the pixels went into the texture";
  EXPECT_EQ(cache.get("sub/atlas.png"), made);
  cache.removeUnused();
  EXPECT_EQ(cache.find("sub/atlas.png"), made) << "unshown, but the next screen shows it";
  cache.ahead({});
  cache.removeUnused();
  EXPECT_EQ(cache.find("sub/atlas.png"), nullptr);
  cache.setPreloading(false);
}

TEST_F(TexturesTest, ADamagedPictureAheadIsReportedWhenAskedForAsWithoutPreloading) {
  auto& cache = TextureCache::instance();
  // Runs the same requests with or without preloading and returns the lines logged. Clearing the
  // cache first matters, because a remembered failure would keep the second run from reading the
  // file.
  auto linesWith = [&](bool preloading) {
    forgetProblems();
    cache.clear();
    cache.setPreloading(preloading);
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    cache.ahead({"broken.png"});
    cache.aheadFrameDone();
    cache.useIdleTime(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    EXPECT_EQ(cache.get("broken.png"), nullptr);
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    // The sink writes into a local vector, so it must be replaced before this lambda returns.
    setLogSink(previous);
    cache.setPreloading(false);
    return lines;
  };
  const std::vector<std::string> plain = linesWith(false);
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(plain[0].find("broken.png"), std::string::npos);
  // Comparing whole lists checks text, order and count, so an extra report from decoding ahead
  // would fail here.
  EXPECT_EQ(linesWith(true), plain);
}
