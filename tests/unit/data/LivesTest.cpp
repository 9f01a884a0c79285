// The life clock: crediting elapsed time, the countdown, its text, spending a life.
#include "StoreFixture.h"

namespace {

using LifeClock = StoreFixture;

constexpr long long kT0 = 1790000000;  // a wall-clock second in 2026

TEST_F(LifeClock, ElapsedTimeIsCreditedFromTheSnapshot) {
  struct Case {
    int lives, seconds;
    long long elapsed;
    int livesAfter, secondsAfter;
  };
  // Elapsed time first uses up the running countdown, then buys lives at 60 seconds apiece, and
  // the rest shortens the next countdown. For {2, 10, 75}, 10 s give life 3, 60 s give life 4, and
  // the remaining 5 s leave 55. At five lives the surplus is dropped and the countdown returns to
  // 60; six lives are kept, not cut to five.
  const std::vector<Case> cases = {
      {4, 60, 59, 4, 1},    {4, 60, 60, 5, 60}, {2, 10, 75, 4, 55}, {0, 30, 600, 5, 60},
      {6, 20, 1000, 6, 60}, {1, 60, 119, 2, 1}, {1, 1, 1, 2, 60},   {3, 20, 0, 3, 20},
      {3, 20, -100, 3, 20},  // clock set back: nothing elapsed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lives << " lives, " << c.seconds << " s, " << c.elapsed << " s later");
    setNow(kT0);
    currLife = c.lives;
    currTime = c.seconds;
    Helper::saveTime();
    // These impossible values make sure that the results come from the stored snapshot and not
    // from globals left over from before.
    currLife = -7;
    currTime = -7;
    setNow(kT0 + c.elapsed);
    EXPECT_EQ(Helper::getDelta_T(), c.elapsed > 0 ? c.elapsed : 0);
    Helper::timeCompareForLife();
    EXPECT_EQ(currLife, c.livesAfter);
    EXPECT_EQ(currTime, c.secondsAfter);
    EXPECT_EQ(Helper::lifeCountdownText(), c.livesAfter >= 5 ? "--:--" : Helper::getTime(c.secondsAfter));
  }
}

TEST_F(LifeClock, FirstStartAndDamagedSnapshots) {
  // No snapshot at all: the whole epoch has elapsed.
  setNow(kT0);
  Helper::timeCompareForLife();
  EXPECT_EQ(currLife, 5);
  EXPECT_EQ(currTime, 60);

  // Damaged lives decode as 0; the elapsed time is then credited as usual.
  store().setString("63221", std::to_string(kT0));
  store().setInt("98721", 12345);
  store().setInt("22321", Helper::Value_encrypt(30));
  // The countdown is intact at 30, so 61 s give one life after 30 s, and the other 31 s leave 60 -
  // 31 = 29.
  setNow(kT0 + 61);
  Helper::timeCompareForLife();
  EXPECT_EQ(currLife, 1);
  EXPECT_EQ(currTime, 29);

  // A damaged time text counts from the epoch: full lives.
  store().setString("63221", "garbage");
  store().setInt("98721", Helper::Value_encrypt(1));
  Helper::timeCompareForLife();
  EXPECT_EQ(currLife, 5);
}

TEST_F(LifeClock, SnapshotIsStoredScrambledAndFlushed) {
  setNow(kT0 + 5);
  currLife = 3;
  currTime = 17;
  Helper::saveTime();
  // Reading through a reopened store shows that saveTime itself put the values on disk.
  reopen();
  EXPECT_EQ(store().getString("63221"), std::to_string(kT0 + 5));
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("98721")), 3);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("22321")), 17);
  EXPECT_EQ(dm().getLife(), 3);
}

TEST(LifeText, CountdownIsMinutesAndSeconds) {
  // The text covers 0 to 3599 seconds; values on either side, such as 3600 and -1, show the
  // largest text.
  const std::vector<std::pair<int, std::string>> cases = {{59, "00:59"}, {600, "10:00"}, {60, "01:00"},
                                                          {7, "00:07"},  {0, "00:00"},   {3599, "59:59"},
                                                          {3600, "59:59"}, {-1, "59:59"}, {125, "02:05"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(Helper::getTime(seconds), text) << seconds;
}

// The return value tells whether the countdown must go on. Reaching the fifth life ends it and
// resets the seconds to 60, while {3, 1} also gains a life but keeps running.
TEST_F(LifeClock, CountdownStepGivesALifeWhenItRunsOut) {
  struct Case {
    int lives, seconds, livesAfter, secondsAfter;
    bool running;
  };
  const std::vector<Case> cases = {
      {4, 2, 4, 1, true}, {4, 1, 5, 60, false}, {3, 1, 4, 60, true}, {0, 60, 0, 59, true}};
  for (const auto& c : cases) {
    currLife = c.lives;
    currTime = c.seconds;
    EXPECT_EQ(Helper::lifeCountdownStep(), c.running) << c.lives << "/" << c.seconds;
    EXPECT_EQ(currLife, c.livesAfter) << c.lives << "/" << c.seconds;
    EXPECT_EQ(currTime, c.secondsAfter) << c.lives << "/" << c.seconds;
  }
}

TEST_F(LifeClock, SpendingALifeStoresItWithTheCountdown) {
  setNow(kT0);
  currLife = 1;
  currTime = 42;
  // Spending a life leaves the running countdown at 42 instead of restarting it, so the wait
  // already served is not lost.
  ASSERT_TRUE(Helper::spendLife());
  EXPECT_EQ(currLife, 0);
  reopen();
  EXPECT_EQ(dm().getLife(), 0);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("22321")), 42);
  EXPECT_EQ(store().getString("63221"), std::to_string(kT0));

  // With no life left nothing happens, not even a new snapshot.
  setNow(kT0 + 30);
  EXPECT_FALSE(Helper::spendLife());
  EXPECT_EQ(currLife, 0);
  reopen();
  EXPECT_EQ(store().getString("63221"), std::to_string(kT0));
  EXPECT_EQ(dm().getLife(), 0);
}

}  // namespace
