/*
 * Follows start-up from the loading scene to the title or the level map, and the preloading that
 * goes with it. On the first load missing data gets its first-run values and the title follows
 * after half a second; later loads only forward by currScene. The flag bFirstLoad separates the
 * two, and key "16879" in the store tells whether an installation has been set up.
 */
#include "HelloWorldScene.h"
#include "ShellFixture.h"
#include "screens/GameLoading.h"
#include "shell/LoadOnce.h"

using LoadingScene = ShellTest;

TEST_F(LoadingScene, BrandNewInstallationGetsItsFirstRunValuesThenTheTitleAfterHalfASecond) {
  ASSERT_FALSE(store().has("16879"));
  director().runWithScene(GameLoading::create());
  steps(1);
  auto* loading = dynamic_cast<GameLoading*>(director().runningScene());
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->isReady());
  // The default 1 stands for a missing key, so another value must really have been stored.
  EXPECT_NE(store().getInt("16879", 1), 1);
  for (const char* key : {"31354", "98721", "26541", "356841", "3568410", "5454110", "655816"})
    EXPECT_TRUE(store().has(key)) << key;
  EXPECT_EQ(getDataManager()->getUnlockLevel(), 1);

  // With the frame above this makes 29, one short of half a second; the next frame changes the
  // scene.
  steps(28);
  EXPECT_STREQ(director().runningScene()->className(), "GameLoading");
  EXPECT_TRUE(bFirstLoad);
  steps(1);
  EXPECT_STREQ(director().runningScene()->className(), "HelloWorld");
  EXPECT_FALSE(bFirstLoad);
  EXPECT_EQ(currScene, 0);
}

TEST_F(LoadingScene, SecondStartKeepsTheStoredProgress) {
  ASSERT_TRUE(getDataManager()->initOnFirstRun());
  getDataManager()->setCoin(777);
  getDataManager()->setUnlockLevel(12);
  director().runWithScene(GameLoading::create());
  steps(31);
  EXPECT_STREQ(director().runningScene()->className(), "HelloWorld");
  // Reads the store again, so values left in memory cannot hide progress that was overwritten on
  // disk.
  getDataManager()->loadData();
  EXPECT_EQ(getDataManager()->getCoin(), 777);
  EXPECT_EQ(getDataManager()->getUnlockLevel(), 12);
}

TEST_F(LoadingScene, LaterLoadingScenesForwardByCurrSceneAndNeverReset) {
  struct Case {
    int scene;
    const char* after;  // running scene one second later
  };
  // 0 (play on the title) and 1 (back from a level) lead to the level map.
  const Case cases[] = {{3, "HelloWorld"}, {0, "LevelSelect"}, {1, "LevelSelect"}, {7, "GameLoading"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    director().reset();
    // Without this key the store looks like a new installation, so only bFirstLoad being false
    // keeps the first-run values from being written.
    store().remove("16879");
    bFirstLoad = false;
    currScene = c.scene;
    director().runWithScene(GameLoading::create());
    steps(60);
    EXPECT_STREQ(director().runningScene()->className(), c.after);
    EXPECT_FALSE(store().has("16879"));
    EXPECT_FALSE(bFirstLoad);
  }
}

TEST_F(LoadingScene, PreloaderRestoresEachSwitchAndStartsMusicOnlyWhenOn) {
  struct Case {
    bool music, sound;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
    store().setBool("17892", c.music);
    store().setBool("17983", c.sound);
    audio().clearCalls();
    musicState = !c.music;  // stale values from before
    soundState = !c.sound;
    LoadOnce::loadAudios();
    EXPECT_EQ(musicState, c.music);
    EXPECT_EQ(soundState, c.sound);
    EXPECT_EQ(audio().isMusicPlaying(), c.music);
    EXPECT_EQ(count("playMusic"), c.music ? 1 : 0);
    if (c.music) {
      EXPECT_EQ(audio().currentMusic(), AUDIOS_BG);
      EXPECT_TRUE(audio().calls().back().loop);
    }
  }
}

TEST_F(LoadingScene, PreloaderFixesTheScaleBeforeTheBubbleSizes) {
  // A wrong scale on entry shows the order of work: bubble sizes taken before the scale is fixed
  // would come from 3 and miss 24 and 30.
  SCALE_FACTOR = 3;
  BUBBLE_RADIUS = BUBBLE_SPEED = 0;
  bFirstLoad = false;
  currScene = 3;
  LoadOnce::startLoad();
  EXPECT_FLOAT_EQ(BUBBLE_RADIUS, 24);
  EXPECT_FLOAT_EQ(BUBBLE_SPEED, 30);
  EXPECT_TRUE(bFirstLoad);
  EXPECT_EQ(currScene, 0);
  EXPECT_EQ(winSize_Width, 480);
  EXPECT_EQ(winSize_Height, 852);
}

TEST(AssetNames, EveryListedFileExistsInTheGeneratedAssets) {
  auto& files = eng::FileUtils::instance();
  files.setAssetRoot(CORALUNE_TEST_ASSETS);
  // Pictures with words lie only in the language folders, so their plain names are found through
  // this search path.
  files.setSearchPaths({"res-id"});
  // Builds made before the sound generator existed have no sound folder at all.
  bool sounds = std::filesystem::is_directory(std::string(CORALUNE_TEST_ASSETS) + "/audios");
  ASSERT_FALSE(assets::listedFiles().empty());
  for (const std::string& name : assets::listedFiles()) {
    if (!sounds && name.starts_with("audios/")) continue;
    EXPECT_TRUE(files.exists(name)) << name;
  }
}
