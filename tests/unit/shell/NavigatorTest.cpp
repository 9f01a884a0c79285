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
  currScene = 0;
}

TEST_F(Navigator, EveryScreenHasAScene) {
  struct Case {
    Screen screen;
    const char* scene;
  };
  // Until the level map exists, its place is taken by the player's level.
  const Case cases[] = {{Screen::Loading, "GameLoading"},
                        {Screen::Title, "HelloWorld"},
                        {Screen::LevelMap, "GameMain"},
                        {Screen::Play, "GameMain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    director().reset();
    nav::go(c.screen);
    ASSERT_NE(director().runningScene(), nullptr);
    EXPECT_STREQ(director().runningScene()->className(), c.scene);
  }
}

TEST_F(Navigator, TheMapsStandInOpensThePlayersLevelOrTheNextOneAfterNext) {
  struct Case {
    int level, unlocked, state;
    int opened;
  };
  const Case cases[] = {
      {4, 9, LevelState::Stay, 4},
      {4, 9, LevelState::Next, 5},
      {4, 4, LevelState::Next, 4},  // the next one is still locked
      {0, 1, LevelState::Stay, 1},  // a stored level out of range
      {DataManager::kLevelCount, DataManager::kLevelCount, LevelState::Next, DataManager::kLevelCount},
  };
  ASSERT_TRUE(getDataManager()->initOnFirstRun());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " state " << c.state);
    director().reset();
    getDataManager()->setLevel(c.level);
    getDataManager()->setUnlockLevel(c.unlocked);
    nLevelState = c.state;
    nav::go(Screen::LevelMap);
    EXPECT_EQ(currLevel, c.opened);
    EXPECT_EQ(getDataManager()->getLevel(), c.opened);
    EXPECT_EQ(nLevelState, LevelState::Stay);
    ASSERT_NE(GameMain::sharedGameMain(), nullptr);
    EXPECT_EQ(currScene, 1);
  }
}

TEST_F(Navigator, LeavingALevelGoesThroughTheLoadingSceneToTheMap) {
  ASSERT_TRUE(getDataManager()->initOnFirstRun());
  bFirstLoad = false;
  nav::openLevel(2);
  steps(1);
  ASSERT_NE(GameMain::sharedGameMain(), nullptr);
  EXPECT_EQ(nav::current(), Screen::Play);
  GameMain::sharedGameMain()->exitGame();
  steps(1);
  EXPECT_STREQ(director().runningScene()->className(), "GameLoading");
  steps(1);
  // The map's stand-in: the same level again.
  EXPECT_STREQ(director().runningScene()->className(), "GameMain");
  EXPECT_EQ(currLevel, 2);
}

}  // namespace
