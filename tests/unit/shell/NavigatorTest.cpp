/*
 * Checks how the game moves between screens: which screen follows a loading scene, which code a
 * screen leaves in currScene, and which scene each screen opens. The codes 0, 1 and 3 are read
 * back by the loading scene, so entering a screen and leaving it again depend on the same global.
 * The last test walks the whole way from a level to the map.
 */
#include "shell/Navigator.h"

#include <optional>

#include "ShellFixture.h"
#include "play/GameMain.h"

namespace {

using Navigator = ShellTest;

TEST(NavigatorRoutes, ALoadingSceneForwardsByTheScreenLeft) {
  struct Case {
    std::optional<Screen> from, to;
  };
  const Case cases[] = {
      {Screen::Title, Screen::LevelMap},  // play on the title screen
      {Screen::Play, Screen::LevelMap},   // a level was left
      {Screen::LevelMap, Screen::Title},  // back on the map
      {Screen::Loading, std::nullopt},    // never recorded: stays
      {std::nullopt, std::nullopt},       // an unknown value: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from ? static_cast<int>(*c.from) : -1);
    EXPECT_EQ(nav::afterLoading(c.from), c.to);
  }
}

TEST(NavigatorRoutes, EnteringAScreenStoresTheValueTheStoreAndLoadingSceneRead) {
  struct Case {
    Screen screen;
    int code;
  };
  for (const Case& c : {Case{Screen::Title, 0}, Case{Screen::Play, 1}, Case{Screen::LevelMap, 3}}) {
    // A value no screen uses, so the code checked below must have been written by enter().
    currScene = 99;
    nav::enter(c.screen);
    EXPECT_EQ(currScene, c.code);
    EXPECT_EQ(nav::current(), c.screen);
  }
  // The loading scene is a transit, not a place: entering it keeps where the player was.
  currScene = 1;
  nav::enter(Screen::Loading);
  EXPECT_EQ(currScene, 1);
  for (int unknown : {2, 4, 7, -1}) {
    currScene = unknown;
    EXPECT_EQ(nav::current(), std::nullopt) << unknown;
  }
  // A plain TEST has no fixture to restore the global.
  currScene = 0;
}

TEST_F(Navigator, EveryScreenHasAScene) {
  struct Case {
    Screen screen;
    const char* scene;
  };
  const Case cases[] = {{Screen::Loading, "GameLoading"},
                        {Screen::Title, "HelloWorld"},
                        {Screen::LevelMap, "LevelSelect"},
                        {Screen::Play, "GameMain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    director().reset();
    nav::go(c.screen);
    ASSERT_NE(director().runningScene(), nullptr);
    EXPECT_STREQ(director().runningScene()->className(), c.scene);
  }
}

TEST_F(Navigator, LeavingALevelGoesThroughTheLoadingSceneToTheMap) {
  ASSERT_TRUE(getDataManager()->initOnFirstRun());
  // Otherwise the loading scene would take its first-start path to the title.
  bFirstLoad = false;
  nav::openLevel(2);
  steps(1);
  ASSERT_NE(GameMain::sharedGameMain(), nullptr);
  EXPECT_EQ(nav::current(), Screen::Play);
  GameMain::sharedGameMain()->exitGame();
  // One frame brings the loading scene and the next already the map, as only a first load waits.
  steps(1);
  EXPECT_STREQ(director().runningScene()->className(), "GameLoading");
  steps(1);
  EXPECT_STREQ(director().runningScene()->className(), "LevelSelect");
  EXPECT_EQ(nav::current(), Screen::LevelMap);
}

}  // namespace
