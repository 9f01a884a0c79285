/*
 * Checks what the host application calls: going to the background and back, dumping the state, and
 * choosing the language. Leaving pauses the director and music and stores the clock, and returning
 * credits lives from the difference. Both read and write globals, which the fixture resets for its
 * own tests.
 */
#include "ShellFixture.h"
#include "shell/AppShell.h"

using AppLifecycle = ShellTest;

TEST_F(AppLifecycle, BackgroundStoresTheLivesAndForegroundCreditsTheTimeAwayOnce) {
  eng::Scene* scene = eng::Scene::create();
  director().runWithScene(scene);
  long long now = 1000;
  // The clock reads the local by reference, so changing now moves time for the game.
  Helper::setClock([&now] { return now; });
  currLife = 2;
  currTime = 10;

  appEnterBackground();
  EXPECT_TRUE(director().isPaused());
  EXPECT_EQ(audio().calls().back().op, "pauseMusic");
  EXPECT_EQ(store().getString("63221"), "1000");
  steps(30);
  EXPECT_EQ(director().frameCount(), 0);

  // 75 s away: 15 s beyond the next life's 10, so two lives and 55 s to go.
  now = 1075;
  // The 75 s split into 10 that complete life three, 60 that complete life four, and 5 that leave
  // 55 on the running minute.
  appEnterForeground();
  EXPECT_FALSE(director().isPaused());
  EXPECT_EQ(audio().calls().back().op, "resumeMusic");
  EXPECT_EQ(currLife, 4);
  EXPECT_EQ(currTime, 55);

  // Straight back and forth again: nothing more is credited.
  appEnterBackground();
  appEnterForeground();
  EXPECT_EQ(currLife, 4);
  EXPECT_EQ(currTime, 55);
  steps(1);
  EXPECT_EQ(director().frameCount(), 1);
}

TEST_F(AppLifecycle, DumpListsTheGlobalsAndEachNotificationOnce) {
  currScene = 3;
  OFFSET_Y = 66;
  musicState = false;
  Helper::CallPlatform(nullptr, 80, 4, 0);
  Helper::CallPlatform(nullptr, 8, 0, 0);
  auto dump = [] {
    eng::JsonObject o;
    appDumpState(o);
    return o.str();
  };
  std::string first = dump();
  for (const char* part : {"\"currScene\":3", "\"OFFSET_Y\":66", "\"musicState\":false", "\"soundState\":true",
                           "\"winSize_Height\":852", "\"notifications\":[[80,4,0],[8,0,0]]"})
    EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;
  // The first dump took the notifications with it, so the second lists none.
  EXPECT_NE(dump().find("\"notifications\":[]"), std::string::npos);
}

TEST(AppLanguage, CodesNameTheGamesLanguagesAndHostsMayChooseOne) {
  const std::pair<const char*, std::optional<int>> codes[] = {
      {"zh", 1}, {"en", 2}, {"th", 3}, {"id", 4}, {"in", 4}, {"de", std::nullopt}, {"", std::nullopt}, {"EN", std::nullopt}};
  for (const auto& [code, language] : codes) EXPECT_EQ(appLanguageForCode(code), language) << code;
  // Without a host's choice start-up keeps the game's own value.
  EXPECT_EQ(appStartLanguage(), 4);
  appChooseLanguage(3);
  EXPECT_EQ(appStartLanguage(), 3);
  // The choice outlives the test, so the default of 4 is put back.
  appChooseLanguage(4);
}
