// The run's states, the limit and its clock, and when the run fails.
#include <string>

#include "ScoreTestSupport.h"

namespace {

using namespace ScoreRules;
namespace GS = GameState;

// Won and Failed are final: neither leads to the other or back to Ready. Fireball may follow
// itself, as several shots are fired in that mode, but Flying may not. An unknown state such as 7
// leads nowhere.
TEST(ScoreRunState, Transitions) {
  struct Case {
    int from, to;
    bool allowed;
  };
  const Case cases[] = {
      {GS::Ready, GS::Flying, true},      {GS::Ready, GS::Fireball, true},   {GS::Ready, GS::PetCheck, true},
      {GS::Flying, GS::Ready, true},      {GS::Fireball, GS::Fireball, true}, {GS::Fireball, GS::Ready, true},
      {GS::PetCheck, GS::Ready, true},    {GS::Flying, GS::Won, true},       {GS::PetCheck, GS::Failed, true},
      {GS::Flying, GS::Flying, false},    {GS::Flying, GS::PetCheck, false}, {GS::Fireball, GS::Flying, false},
      {GS::PetCheck, GS::Flying, false},  {GS::Won, GS::Failed, false},      {GS::Failed, GS::Won, false},
      {GS::Won, GS::Ready, false},        {GS::Failed, GS::Ready, false},    {7, GS::Ready, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transitionAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    RunModel m;
    // Written directly, since setGameState would refuse some of these starting states.
    m.gameState = c.from;
    EXPECT_EQ(setGameState(m, c.to), c.allowed);
    EXPECT_EQ(m.gameState, c.allowed ? c.to : c.from);
  }
}

// A refused shot must leave the run untouched: the state, the bubble count and the 300 pending
// points stay. An accepted one adds a bubble and clears the points.
TEST(ScoreRunState, ShotsAreRefusedOutsideReadyAndFireball) {
  struct Case {
    std::string name;
    int state;
    bool paused;
    bool fires;
    int stateAfter;
  };
  const Case cases[] = {
      {"ready", GS::Ready, false, true, GS::Flying},
      {"fireball mode stays", GS::Fireball, false, true, GS::Fireball},
      {"paused", GS::Ready, true, false, GS::Ready},
      {"pet check", GS::PetCheck, false, false, GS::PetCheck},
      {"already flying", GS::Flying, false, false, GS::Flying},
      {"won", GS::Won, false, false, GS::Won},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(12, LimitType::None, 0, 1000);
    m.gameState = c.state;
    m.pendingScore = 300;
    EXPECT_EQ(shotBubble(m, c.paused), c.fires) << c.name;
    EXPECT_EQ(m.gameState, c.stateAfter) << c.name;
    EXPECT_EQ(m.bubblesInPlay, c.fires ? 1 : 0) << c.name;
    EXPECT_EQ(m.pendingScore, c.fires ? 0 : 300) << c.name;
  }
}

TEST(ScoreRunState, PetCheckAndFireballOnlyFromReady) {
  RunModel m = makeRun(12, LimitType::None, 0, 1000);
  EXPECT_TRUE(beginPetCheck(m));
  // The pet check has to end before the fireball can be used, and fireball mode in turn blocks a
  // pet check.
  EXPECT_FALSE(useFireball(m));
  endPetCheck(m);
  EXPECT_EQ(m.gameState, GS::Ready);
  EXPECT_TRUE(useFireball(m));
  EXPECT_FALSE(beginPetCheck(m));

  // A run won during the pet check stays won.
  RunModel won = makeRun(12, LimitType::None, 0, 1000);
  ASSERT_TRUE(beginPetCheck(won));
  ASSERT_TRUE(targetDone(won).won);
  // The end of the check must not force the state back to Ready, or the win would be lost.
  endPetCheck(won);
  EXPECT_EQ(won.gameState, GS::Won);
}

// A shot limit of 20: the label shows 20 before the first shot and 0 once the
// twentieth shot has landed and the next bubble is loaded; then the check.
TEST(ScoreRunState, TwentyShotLimit) {
  RunModel m = makeRun(40, LimitType::Shots, 20, 100000);
  readyToDrop(m);
  // The first load after readyToDrop reports the limit but takes nothing off it; each later load
  // takes one. Shot 1 therefore ends at 19 and shot 20 at 0, where failCheck is set.
  Load first = readyToShot(m);
  ASSERT_TRUE(first.loaded);
  EXPECT_TRUE(first.limit.changed);
  EXPECT_EQ(first.limit.limitLeft, 20);
  for (int shot = 1; shot <= 20; ++shot) {
    ASSERT_TRUE(canShoot(m, false)) << "shot " << shot;
    ASSERT_TRUE(shotBubble(m, false));
    Load next = readyToShot(m);
    ASSERT_TRUE(next.loaded);
    EXPECT_EQ(next.limit.limitLeft, 20 - shot);
    EXPECT_EQ(next.limit.failCheck, shot == 20) << "shot " << shot;
    EXPECT_FALSE(next.limit.stopClock);
  }
  EXPECT_FALSE(canShoot(m, false));  // the bubble loaded last is not for shooting
  // limitCheck only gives a verdict and leaves the state alone. The run fails through hitTheDead,
  // after which no bubble is loaded.
  EXPECT_EQ(limitCheck(m), LimitVerdict::Fail);
  EXPECT_TRUE(hitTheDead(m));
  EXPECT_EQ(m.gameState, GS::Failed);
  EXPECT_FALSE(readyToShot(m).loaded);
}

// The failure check comes kLimitFailDelay after the last load; what has
// happened by then decides.
TEST(ScoreRunState, LimitCheckAfterTheLastBubble) {
  struct Case {
    std::string name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*meanwhile)(RunModel&);
    LimitVerdict verdict;
    int state;
  };
  const Case cases[] = {
      {"nothing: the run fails", [](RunModel&) {}, LimitVerdict::Fail, GS::Ready},
      {"won by the key meanwhile", [](RunModel& m) { hitTheKey(m); }, LimitVerdict::None, GS::Won},
      {"lost at the dead line meanwhile", [](RunModel& m) { hitTheDead(m); }, LimitVerdict::None, GS::Failed},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(40, LimitType::Shots, 1, 0);
    readyToDrop(m);
    readyToShot(m);
    ASSERT_TRUE(shotBubble(m, false));
    ASSERT_TRUE(readyToShot(m).limit.failCheck);
    c.meanwhile(m);
    EXPECT_EQ(limitCheck(m), c.verdict) << c.name;
    EXPECT_EQ(m.gameState, c.state) << c.name;
  }
}

// The last shot's points may reach the target only in their count-up, after
// the limit has run out: the check waits for the count-up, which then wins or
// reports the failure.
TEST(ScoreRunState, LimitFailureWaitsForTheCountUp) {
  struct Case {
    std::string name;
    int limitType;
    int targetNeed;
    bool wins;
  };
  const Case cases[] = {
      {"shots, target reached", LimitType::Shots, 600, true},
      {"shots, target missed", LimitType::Shots, 601, false},
      {"time, target reached", LimitType::Time, 500, true},
      {"time, target missed", LimitType::Time, 700, false},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(40, c.limitType, 1, c.targetNeed);
    readyToDrop(m);
    readyToShot(m);
    timeStart(m);
    landShot(m, 3, 2);  // 600 points
    // The count-up must have started before the limit runs out; the check below answers Wait
    // because of it.
    ASSERT_TRUE(checkScore(m).startCountUp) << c.name;
    // A shot limit runs out at a load, a time limit at a tick of the clock. Either way the tick
    // asks for the failure check, but only the timed one also stops the clock.
    LimitTick tick = c.limitType == LimitType::Shots ? readyToShot(m).limit : countDown(m);
    ASSERT_TRUE(tick.failCheck) << c.name;
    EXPECT_EQ(tick.stopClock, c.limitType == LimitType::Time) << c.name;
    EXPECT_EQ(limitCheck(m), LimitVerdict::Wait) << c.name;
    EXPECT_FALSE(canShoot(m, false)) << c.name;

    auto steps = countUp(m);
    ASSERT_EQ(steps.size(), 20u) << c.name;
    // Just one of the two flags is set at the last step, so the waiting check ends in either a win
    // or a failure.
    EXPECT_EQ(steps.back().targetDone, c.wins) << c.name;
    EXPECT_EQ(steps.back().fail, !c.wins) << c.name;
    if (c.wins) {
      WinPlan w = targetDone(m);
      // limitReward is set although nothing is left of the limit; the bonus itself then comes to
      // 0.
      EXPECT_TRUE(w.won && w.limitReward) << c.name;
      EXPECT_EQ(limitCheck(m), LimitVerdict::None) << c.name;
      EXPECT_FALSE(hitTheDead(m)) << "a won run is never failed: " << c.name;
      EXPECT_EQ(m.gameState, GS::Won);
    } else {
      EXPECT_TRUE(hitTheDead(m)) << c.name;
      EXPECT_FALSE(targetDone(m).won) << c.name;
    }
  }
}

// Up to 5 rows there is no delay. From there each row adds about 0.0887 s: 10 rows give 5 x
// 0.08866 = 0.4433, and 18 rows 13 x 0.08866 = 1.1525. From 19 rows on it is a flat 1.5. The clock
// starts 1.75 s after that delay, so at about 2.19 s for 10 rows.
TEST(ScoreRunState, ClockRunsOnlyFromTheEndOfGo) {
  // 24-unit bubbles at scale 0.75: the rise covers a row pitch in about 0.111 s.
  struct Case {
    int rowMax;
    float delay;
  };
  const Case cases[] = {{3, 0.0f}, {5, 0.0f}, {10, 0.44328f}, {18, 1.15253f}, {19, 1.5f}, {40, 1.5f}, {120, 1.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(readyGoDelay(BoardGeometry{}, c.rowMax), c.delay, 1e-4) << "rows " << c.rowMax;
    EXPECT_NEAR(clockStartDelay(BoardGeometry{}, c.rowMax), c.delay + 1.75f, 1e-4) << "rows " << c.rowMax;
  }

  RunModel m = makeRun(40, LimitType::Time, 30, 1000);
  EXPECT_FALSE(countDown(m).changed);  // before "Go" the seconds stand still
  EXPECT_EQ(m.limitLeft, 30);
  ASSERT_TRUE(timeStart(m));
  // With 30 seconds the first 29 ticks only lower the number. The 30th reaches 0, stops the clock
  // and asks for the failure check; a tick after that changes nothing, so the limit can't go below
  // 0.
  for (int s = 29; s >= 1; --s) {
    LimitTick t = countDown(m);
    ASSERT_EQ(t.limitLeft, s);
    ASSERT_FALSE(t.stopClock || t.failCheck);
  }
  LimitTick last = countDown(m);
  EXPECT_TRUE(last.changed && last.stopClock && last.failCheck);
  EXPECT_EQ(last.limitLeft, 0);
  EXPECT_FALSE(countDown(m).changed);

  // timeStart refuses levels without a time limit, even though a limit of 30 is set here.
  for (int type : {LimitType::None, LimitType::Shots}) {
    RunModel other = makeRun(40, type, 30, 1000);
    EXPECT_FALSE(timeStart(other)) << "limit type " << type;
  }
}

TEST(ScoreRunState, ClockAfterAWinChangesNothing) {
  RunModel m = makeRun(40, LimitType::Time, 1, 1000);
  ASSERT_TRUE(timeStart(m));
  // The win itself stops the clock. The remaining second has to survive a late tick, because the
  // limit bonus is worked out from it.
  ASSERT_TRUE(targetDone(m).won);
  EXPECT_FALSE(m.clockRunning);
  EXPECT_FALSE(countDown(m).changed);
  EXPECT_EQ(m.limitLeft, 1);
}

// The limit starts at 10, so 15 means the mark counted. It takes a timed level, a plain bubble and
// a Five together; each of the other rows breaks one of these conditions.
TEST(ScoreRunState, TimeMarksAddFiveSecondsOnTimeLevelsOnly) {
  struct Case {
    std::string name;
    int limitType;
    int kind, extra;
    int limitAfter;
  };
  const Case cases[] = {
      {"five-second mark", LimitType::Time, BubbleKind::Plain, ExtraMark::Five, 15},
      {"on a shot limit", LimitType::Shots, BubbleKind::Plain, ExtraMark::Five, 10},
      {"a double mark", LimitType::Time, BubbleKind::Plain, ExtraMark::Double, 10},
      {"not a plain bubble", LimitType::Time, BubbleKind::Dual, ExtraMark::Five, 10},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(40, c.limitType, 10, 1000);
    RemovalScore r = scoreRemoval(m, c.kind, c.extra, true, 3);
    EXPECT_EQ(r.timeAdded, c.limitAfter != 10) << c.name;
    EXPECT_EQ(m.limitLeft, c.limitAfter) << c.name;
  }
  // Once the time has run out, a mark does not bring it back.
  RunModel m = makeRun(40, LimitType::Time, 1, 1000);
  // The clock has to run for the tick to count. One tick then uses up the single second, and from
  // 0 the mark is refused.
  timeStart(m);
  countDown(m);
  EXPECT_FALSE(addTime(m, BubbleKind::Plain, ExtraMark::Five));
  EXPECT_EQ(m.limitLeft, 0);
}

TEST(ScoreRunState, NewRunKeepsCoinsAndBoss) {
  RunModel m = makeRun(15, LimitType::Shots, 20, 1000, 2000);
  m.coinCount = 42;
  m.score = 900;
  m.comboCount = 4;
  // Starts over on the same model: score and combo go back to 0, the coins stay. The ratio is
  // worked out afresh as targetNeed / basicScore = 1000 / 2000 = 0.5.
  startGame(m, LevelSetup{15, LimitType::Shots, 20, 1000, 2000});
  EXPECT_EQ(m.coinCount, 42);
  EXPECT_EQ(m.score, 0);
  EXPECT_EQ(m.comboCount, 0);
  EXPECT_EQ(m.gameState, GS::Ready);
  EXPECT_FLOAT_EQ(m.targetRatio, 0.5f);
  // Level 3 has a boss, and so do the multiples of 5 tried here from 10 on; 5 itself and 0 have
  // none.
  for (int level : {3, 10, 15, 20, 110}) EXPECT_TRUE(hasBoss(level)) << level;
  for (int level : {1, 5, 9, 11, 0}) EXPECT_FALSE(hasBoss(level)) << level;
  // Level 15 has a boss, so the new run must have it waiting again.
  EXPECT_TRUE(m.bossPending);
}

}  // namespace
