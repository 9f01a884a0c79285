// The end of a run: limit bonus, key win, progress, stars, rewards and what a
// win stores.
#include <string>

#include "../data/StoreFixture.h"
#include "ScoreTestSupport.h"
#include "play/RunStore.h"

namespace {

using namespace ScoreRules;

// Each shot left is worth 600 and each second left 500: 6 shots give 3600, 10 seconds 5000. The
// bonus is counted up in a second run of steps after the win, and that run asks for the score to
// be stored.
TEST(ScoreWin, LimitBonus) {
  struct Case {
    std::string name;
    int limitType, left;
    int bonus;
    bool showLimit;
  };
  const Case cases[] = {
      {"6 shots left", LimitType::Shots, 6, 3600, true},
      {"10 seconds left", LimitType::Time, 10, 5000, false},
      {"0 seconds left", LimitType::Time, 0, 0, false},
      {"0 shots left", LimitType::Shots, 0, 0, true},
  };
  for (const Case& c : cases) {
    // Won on a score target at the end of the last shot's count-up.
    RunModel m = makeRun(40, c.limitType, c.left + 1, 300);
    // Shot levels need this order: the first load after readyToDrop takes nothing off the limit,
    // and each load after a shot takes one. With 6 shots to be left the run starts at 7, shows 7
    // at this load and 6 at the next.
    readyToDrop(m);
    readyToShot(m);
    // Has an effect on timed levels only; without it countDown would leave the seconds as they
    // are.
    timeStart(m);
    landShot(m, 3, 0);
    checkScore(m);
    // Uses up the one extra unit of the limit, by a load or by a tick of the clock, while the
    // count-up of the shot is still to run.
    if (c.limitType == LimitType::Shots)
      readyToShot(m);
    else
      countDown(m);
    ASSERT_EQ(m.limitLeft, c.left) << c.name;
    ASSERT_TRUE(countUp(m).back().targetDone) << c.name;
    ASSERT_TRUE(targetDone(m).limitReward) << c.name;

    LimitBonus b = checkLimitReward(m);
    EXPECT_EQ(b.bonus, c.bonus) << c.name;
    EXPECT_EQ(b.showLimit, c.showLimit) << c.name;
    EXPECT_EQ(b.startCountUp, c.bonus > 0) << c.name;
    EXPECT_EQ(m.limitRewardOn, c.bonus > 0) << c.name;
    // The last step is read even when the bonus is 0, so countUp has to return at least one step
    // when there is nothing to count.
    auto steps = countUp(m);
    EXPECT_EQ(m.score, 300 + c.bonus) << "the shot's points are not counted twice: " << c.name;
    EXPECT_FALSE(steps.back().targetDone) << "no second win: " << c.name;
    EXPECT_EQ(steps.back().storeScore, c.bonus > 0) << c.name;
  }
  RunModel none = makeRun(40, LimitType::None, 0, 300);
  // The score is still 0 here: targetDone carries out the win without comparing score and target.
  // That decision is made at the last step of a count-up.
  ASSERT_TRUE(targetDone(none).won);
  EXPECT_EQ(checkLimitReward(none).bonus, 0);
}

// Hitting the key wins at once. Without a limit the pending points are counted up right away, if
// there are any; with a limit the bonus comes next, so the plan asks for that and not for a
// count-up.
TEST(ScoreWin, KeyWin) {
  struct Case {
    std::string name;
    int limitType;
    int pending;
    bool limitReward, countUp;
  };
  const Case cases[] = {
      {"no limit, points", LimitType::None, 700, false, true},
      {"no limit, no points", LimitType::None, 0, false, false},
      {"shot limit", LimitType::Shots, 700, true, false},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(40, c.limitType, 5, 0);
    ASSERT_TRUE(shotBubble(m, false));
    // Set after the shot, which would clear it.
    m.pendingScore = c.pending;
    WinPlan w = hitTheKey(m);
    EXPECT_TRUE(w.won) << c.name;
    EXPECT_EQ(w.limitReward, c.limitReward) << c.name;
    EXPECT_EQ(w.startCountUp, c.countUp) << c.name;
    EXPECT_EQ(m.gameState, GameState::Won) << c.name;
    EXPECT_FALSE(hitTheKey(m).won) << "one win only: " << c.name;
  }
}

// On a score level the progress is the score as a percentage of the target, cut to a whole number
// and capped at 100: 999 of 3000 is 33.3 and gives 33. On a key level it is the removed share of
// the bubbles in play, and 0 when there are none, so nothing is divided by zero.
TEST(ScoreWin, Progress) {
  struct Case {
    std::string name;
    int targetNeed;
    int score;
    float removed;
    int inPlay;
    int progress;
  };
  const Case cases[] = {
      {"half the target", 1000, 500, 0, 0, 50},
      {"beyond the target", 1000, 2600, 0, 0, 100},
      {"a third, truncated", 3000, 999, 0, 0, 33},
      {"key level", 0, 5000, 33, 100, 33},
      {"key level, nothing in play", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(40, LimitType::None, 0, c.targetNeed);
    m.score = c.score;
    m.removedCount = c.removed;
    m.bubblesInPlay = c.inPlay;
    EXPECT_EQ(checkLevel(m).progress, c.progress) << c.name;
    EXPECT_EQ(m.progress, c.progress) << c.name;
  }

  RunModel boss = makeRun(10, LimitType::None, 0, 1000);
  // The boss comes at half the target. 499 of 1000 is just short of it and 500 brings it, once
  // only: the same score asks for no second boss.
  boss.score = 499;
  EXPECT_FALSE(checkLevel(boss).bringBoss);
  boss.score = 500;
  EXPECT_TRUE(checkLevel(boss).bringBoss);
  EXPECT_FALSE(checkLevel(boss).bringBoss);
}

// Bounds must be exceeded, not just met. Key levels compare the score with a share of basicScore
// that depends on the level: at level 30, 1.25 x 10000 for three stars and 0.75 x 10000 for two.
// Levels with a limit use 1.3 and 1.1 times the target.
TEST(ScoreWin, Stars) {
  struct Case {
    std::string name;
    int level, targetNeed, basicScore, limitType;
    int score;
    float removed;
    int inPlay;
    int stars;
  };
  // In the rows without a limit, fewer removed bubbles rate higher. The ratio is targetNeed /
  // basicScore = 0.5, so three stars need a removed share under 0.75 x 0.5 = 0.375 and two stars
  // one under 0.45. Exactly 0.375 gives two.
  const Case cases[] = {
      {"key level 30, above 12500", 30, 0, 10000, LimitType::None, 12501, 0, 1, 3},
      {"key level 30, 12500", 30, 0, 10000, LimitType::None, 12500, 0, 1, 2},
      {"key level 30, above 7500", 30, 0, 10000, LimitType::None, 7501, 0, 1, 2},
      {"key level 30, 7500", 30, 0, 10000, LimitType::None, 7500, 0, 1, 1},
      {"key level 20, above 11500", 20, 0, 10000, LimitType::Shots, 11501, 0, 1, 3},
      {"key level 20, 11500", 20, 0, 10000, LimitType::Shots, 11500, 0, 1, 2},
      {"key level 20, above 6900", 20, 0, 10000, LimitType::Shots, 6901, 0, 1, 2},
      {"key level 20, 6900", 20, 0, 10000, LimitType::Shots, 6900, 0, 1, 1},
      {"key level 2, above 5000", 2, 0, 10000, LimitType::None, 5001, 0, 1, 3},
      {"key level 5, 9000", 5, 0, 10000, LimitType::None, 9000, 0, 1, 2},
      {"key level 14, above 10500", 14, 0, 10000, LimitType::None, 10501, 0, 1, 3},
      {"limit, above 1.3 x target", 40, 1000, 4000, LimitType::Time, 1301, 0, 1, 3},
      {"limit, 1.3 x target", 40, 1000, 4000, LimitType::Time, 1300, 0, 1, 2},
      {"limit, 1.1 x target", 40, 1000, 4000, LimitType::Shots, 1100, 0, 1, 1},
      {"no limit, few bubbles removed", 40, 1000, 2000, LimitType::None, 1000, 37, 100, 3},
      {"no limit, 0.75 of the ratio", 40, 1000, 2000, LimitType::None, 1000, 375, 1000, 2},
      {"no limit, under 0.9 of the ratio", 40, 1000, 2000, LimitType::None, 1000, 44, 100, 2},
      {"no limit, many removed", 40, 1000, 2000, LimitType::None, 1000, 50, 100, 1},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(c.level, c.limitType, 10, c.targetNeed, c.basicScore);
    m.score = c.score;
    m.removedCount = c.removed;
    m.bubblesInPlay = c.inPlay;
    EXPECT_EQ(starRating(m), c.stars) << c.name;
  }
}

TEST(ScoreWin, Rewards) {
  EXPECT_EQ(rewardCoins(FragileVariant::Coin), 1);
  EXPECT_EQ(rewardCoins(FragileVariant::Box), 3);
  EXPECT_EQ(rewardCoins(FragileVariant::Key), 0);
  EXPECT_EQ(rewardCoins(FragileVariant::Air), 0);
}

// Gives the tests below the fixture's dm() and reopen(). GoogleTest builds a new fixture object
// for each test, so they don't pass state on through it.
class ScoreStore : public StoreFixture {};

TEST_F(ScoreStore, WinningTheFurthestLevelUnlocksTheNext) {
  dm().setUnlockLevel(12);
  // Winning a level below the furthest one reports false and must not move the unlocked level.
  EXPECT_FALSE(RunStore::setData(7));
  EXPECT_EQ(dm().getUnlockLevel(), 12);
  EXPECT_TRUE(RunStore::setData(12));
  EXPECT_EQ(dm().getUnlockLevel(), 13);
  // Reading again after reopening shows that the value was stored and not just held in memory.
  reopen();
  EXPECT_EQ(dm().getUnlockLevel(), 13);
}

TEST_F(ScoreStore, StarsOnlyGoUp) {
  RunModel m = makeRun(12, LimitType::Shots, 10, 1000);
  struct Step {
    int score;
    int stars;
    int best;
    int total;
  };
  // Ratings of successive wins of level 12; its best and the total follow.
  const Step steps[] = {{1050, 1, 1, 1}, {1400, 3, 3, 3}, {1200, 2, 3, 3}};
  for (const Step& s : steps) {
    m.score = s.score;
    EXPECT_EQ(RunStore::checkStar(m), s.stars) << s.score;
    EXPECT_EQ(dm().getStarByLevel(12), s.best) << s.score;
    EXPECT_EQ(dm().getStar(), s.total) << s.score;
  }
}

TEST_F(ScoreStore, CoinsAndScore) {
  dm().setCoin(10);
  RunModel m = makeRun(12, LimitType::None, 0, 1000);
  // Copies the stored 10 coins into the run; addCoins then adds the box's 3 and returns the new
  // balance.
  RunStore::updateCoin(m);
  EXPECT_EQ(m.coinCount, 10);
  EXPECT_EQ(RunStore::addCoins(m, rewardCoins(FragileVariant::Box)), 13);
  reopen();
  EXPECT_EQ(dm().getCoin(), 13);

  m.score = 4321;
  RunStore::storeScore(m);
  EXPECT_EQ(dm().getScore(), 4321);
}

// The coins are paid on every win, repeated ones too, while the best score only rises. A star
// brings 1 coin at level 1 and 3 at level 10, so the balance goes 3, 5, 8, 14.
TEST_F(ScoreStore, WinRewardCoinsAndBestScore) {
  struct Case {
    std::string name;
    int level, stars, score;
    int coinsAdded, best;
  };
  // One after another on the same store: level 1 is won twice, level 10 twice.
  const Case cases[] = {
      {"level 1, three stars", 1, 3, 5000, 3, 5000},
      {"level 1 again, lower score", 1, 2, 4000, 2, 5000},
      {"level 10, one star", 10, 1, 7000, 3, 7000},
      {"level 10, two stars, equal score", 10, 2, 7000, 6, 7000},
  };
  int coins = 0;
  for (const Case& c : cases) {
    RunStore::WinReward r = RunStore::storeWinReward(c.level, c.stars, c.score);
    coins += c.coinsAdded;
    EXPECT_EQ(r.coins, c.coinsAdded) << c.name;
    EXPECT_EQ(r.best, c.best) << c.name;
    EXPECT_EQ(dm().getCoin(), coins) << c.name;
    EXPECT_EQ(dm().getScoreByLevel(c.level), c.best) << c.name;
  }
  // The three shares have to add up to the coins paid. The score of 0 also checks that a poor win
  // leaves the best of 5000 alone.
  RunStore::WinReward first = RunStore::storeWinReward(1, 3, 0);
  EXPECT_EQ(first.shares[0] + first.shares[1] + first.shares[2], first.coins);
  reopen();
  EXPECT_EQ(dm().getCoin(), coins + first.coins);
  EXPECT_EQ(dm().getScoreByLevel(1), 5000);
}

}  // namespace
