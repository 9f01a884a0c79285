// Points of removed bubbles, multipliers, combos, praise and the count-up.
#include <string>
#include <vector>

#include "ScoreTestSupport.h"

namespace {

using namespace ScoreRules;

// One bubble leaving the board. The way picks the scoring call and its flag: Unscored is a fall
// passed to scoreFall with that flag false. The kind defaults to a plain bubble, so most rows name
// only the way.
struct Removal {
  enum Way { Match, Steel, Fall, Unscored } way;
  int kind = BubbleKind::Plain;
};

// Matched bubbles pay 100 each up to the third and 100 more for each one after it, so five give
// 100, 100, 100, 200, 300. Steel removals and falls rise from their first bubble. Falls keep a
// count apart from the matches: after a group of three the first fall pays 100, not 200.
TEST(ScorePoints, PointsOfOneShot) {
  using R = Removal;
  const int P = BubbleKind::Plain, BOMB = BubbleKind::Bomb, FIRE = BubbleKind::Fireball, SIGN = BubbleKind::Sign;
  const int FRAG = BubbleKind::Fragile;
  struct Case {
    std::string name;
    // The factors of several marks are added, not multiplied together: 2 + 3 gives 5, and 2 + 2
    // gives 4.
    std::vector<int> marks;  // matched before any points
    std::vector<Removal> removals;
    std::vector<int> points;
  };
  const Case cases[] = {
      {"a group of three and two falls", {}, {{R::Match}, {R::Match}, {R::Match}, {R::Fall}, {R::Fall}},
       {100, 100, 100, 100, 200}},
      {"the same with a double mark", {ExtraMark::Double}, {{R::Match}, {R::Match}, {R::Match}, {R::Fall}, {R::Fall}},
       {200, 200, 200, 200, 400}},
      {"a treble", {ExtraMark::Treble}, {{R::Match}, {R::Fall}}, {300, 300}},
      {"a double and a treble multiply by 5", {ExtraMark::Double, ExtraMark::Treble}, {{R::Match}}, {500}},
      {"two doubles multiply by 4", {ExtraMark::Double, ExtraMark::Double}, {{R::Match}}, {400}},
      {"a five-second mark multiplies nothing", {ExtraMark::Five}, {{R::Match}}, {100}},
      {"a group of five", {}, {{R::Match}, {R::Match}, {R::Match}, {R::Match}, {R::Match}}, {100, 100, 100, 200, 300}},
      {"steel counts up from the first", {}, {{R::Steel}, {R::Steel}, {R::Steel}}, {100, 200, 300}},
      {"bomb, fireball and sign count on without points",
       {}, {{R::Match, BOMB}, {R::Match, FIRE}, {R::Match, SIGN}, {R::Match, P}},
       {0, 0, 0, 200}},
      {"a virus neither scores nor counts", {}, {{R::Match}, {R::Steel, BubbleKind::Virus}, {R::Match}, {R::Match}},
       {100, 0, 100, 100}},
      {"air-type bubbles count nothing", {}, {{R::Match, FRAG}, {R::Fall, FRAG}, {R::Fall}},
       {0, 0, 100}},
      {"an unscored fall still moves the order on", {}, {{R::Unscored}, {R::Fall}}, {0, 200}},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(12, LimitType::None, 0, 100000);
    // The shot has to come first, because an accepted shot sets pendingScore to 0. The sum
    // compared below then covers just the removals of this case.
    ASSERT_TRUE(shotBubble(m, false));
    for (int mark : c.marks) addRate(m, BubbleKind::Plain, mark);
    std::vector<int> got;
    int sum = 0;
    for (const Removal& r : c.removals) {
      RemovalScore s;
      // Match and Steel differ only in the flag given to scoreRemoval. The model carries the
      // counts from call to call, so the order of the removals matters: a bomb, a fireball and a
      // sign pay nothing but make the plain bubble after them the fourth, worth 200.
      if (r.way == R::Match || r.way == R::Steel)
        s = scoreRemoval(m, r.kind, ExtraMark::None, r.way == R::Match, 5);
      else
        s = scoreFall(m, r.kind, r.way == R::Fall, 2);
      got.push_back(s.points);
      sum += s.points;
    }
    EXPECT_EQ(got, c.points) << c.name;
    EXPECT_EQ(m.pendingScore, sum) << c.name;
  }
}

TEST(ScorePoints, TheShotsOfTheExamples) {
  RunModel m = makeRun(12, LimitType::None, 0, 100000);
  // The group gives 3 x 100 and the two falls 100 + 200, which makes 600.
  landShot(m, 3, 2);
  EXPECT_EQ(m.pendingScore, 600);
  readyToShot(m);
  // The same clearing with a factor of 2. The result is 1200 and not 1800, because the new shot
  // drops the pending points of the one before.
  landShot(m, 3, 2, {ExtraMark::Double});
  EXPECT_EQ(m.pendingScore, 1200);
}

TEST(ScorePoints, MarksCountOnlyOnPlainBubblesUntilTheNextLoad) {
  RunModel m = makeRun(12, LimitType::None, 0, 100000);
  // Neither call may change the factor: the first has a mark on a bubble that is not plain, the
  // second a plain bubble without a mark.
  addRate(m, BubbleKind::Dual, ExtraMark::Double);
  addRate(m, BubbleKind::Plain, ExtraMark::None);
  EXPECT_EQ(multiplier(m), 1);
  addRate(m, BubbleKind::Plain, ExtraMark::Treble);
  EXPECT_EQ(multiplier(m), 3);
  readyToShot(m);
  EXPECT_EQ(multiplier(m), 1);
}

// The calls share one model, so a delay depends on the calls before it and the lines can't be
// reordered. The first matched plain bubble waits 0.125 and the second 0.25, while falls follow
// their own count and start at 0.
TEST(ScorePoints, PopDelays) {
  RunModel m = makeRun(12, LimitType::None, 0, 100000);
  ASSERT_TRUE(shotBubble(m, false));
  EXPECT_FLOAT_EQ(scoreRemoval(m, BubbleKind::Plain, ExtraMark::None, true, 4).delay, 0.125f);
  EXPECT_FLOAT_EQ(scoreRemoval(m, BubbleKind::Plain, ExtraMark::None, true, 4).delay, 0.25f);
  EXPECT_FLOAT_EQ(scoreRemoval(m, BubbleKind::Sign, ExtraMark::None, true, 4).delay, 0.0f);
  EXPECT_FLOAT_EQ(scoreRemoval(m, BubbleKind::Virus, ExtraMark::None, false, 4).delay, 0.25f);
  EXPECT_FLOAT_EQ(scoreRemoval(m, BubbleKind::Plain, ExtraMark::None, false, 4).delay, 0.0f);
  EXPECT_FLOAT_EQ(scoreFall(m, BubbleKind::Plain, true, 4).delay, 0.0f);
  EXPECT_FLOAT_EQ(scoreFall(m, BubbleKind::Plain, true, 4).delay, 0.125f);
}

// The number shown is 500 at the second scoring shot in a row and grows by 300 with each further
// one: the fourth shows 500 + 2 x 300 = 1100. It reaches 2000 at the seventh and stays there,
// while comboCount itself goes on rising.
TEST(ScoreCombo, CountAndNumber) {
  // Points of consecutive shots; the combo shown after each.
  struct Case {
    std::string name;
    std::vector<int> groups;  // bubbles cleared by each shot, 0: nothing
    std::vector<int> combos;  // comboCount after each shot
    std::vector<int> shown;   // number shown, 0 where no combo is shown
  };
  const Case cases[] = {
      {"second scoring shot", {3, 3}, {1, 2}, {0, 500}},
      {"cap at the seventh", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {0, 500, 800, 1100, 1400, 1700, 2000, 2000, 2000, 2000}},
      {"a shot with nothing resets", {3, 3, 0, 3, 3}, {1, 2, 0, 1, 2}, {0, 500, 0, 0, 500}},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(12, LimitType::None, 0, 10000000);
    std::vector<int> combos, shown;
    for (int group : c.groups) {
      landShot(m, group, 0);
      // The check belongs between the landing and the next load: it raises or resets the combo and
      // starts the count-up, which countUp then runs to its end so that the next shot begins with
      // nothing left over.
      ScoreCheck s = checkScore(m);
      combos.push_back(m.comboCount);
      shown.push_back(s.showCombo ? s.comboNumber : 0);
      EXPECT_EQ(s.startCountUp, group > 0) << c.name;
      countUp(m);
      readyToShot(m);
    }
    EXPECT_EQ(combos, c.combos) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
  }
  // 300 times such a count does not fit into a 32-bit int, so the cap has to hold without that
  // product being formed.
  EXPECT_EQ(comboNumber(1000000000), 2000);
}

TEST(ScoreCombo, MarksAfterScoringShotsFromLevelTen) {
  // Levels 9 and 10 lie on the two sides of the limit. On both, a shot that clears nothing puts no
  // mark; after a scoring shot only level 10 does.
  for (int level : {9, 10}) {
    RunModel m = makeRun(level, LimitType::None, 0, 100000);
    landShot(m, 0, 0);
    EXPECT_FALSE(checkScore(m).putMark);
    readyToShot(m);
    landShot(m, 3, 0);
    EXPECT_EQ(checkScore(m).putMark, level == 10) << "level " << level;
  }
}

// A targetNeed of 0 stands for a key level. No mark comes before the fifth combo. Score levels
// then get a Double, and a Treble at the eighth; key levels get nothing unless they are timed. On
// timed levels the Five can come up, on a score level by the draw and on a key level even with
// draw 1.
TEST(ScoreCombo, WhichMarkIsPut) {
  struct Case {
    std::string name;
    int targetNeed, limitType, combo, draw;
    int mark;
  };
  const Case cases[] = {
      {"score level, fourth combo", 1000, LimitType::Shots, 4, 1, ExtraMark::None},
      {"score level, fifth combo", 1000, LimitType::Shots, 5, 1, ExtraMark::Double},
      {"score level, seventh combo", 1000, LimitType::None, 7, 1, ExtraMark::Double},
      {"score level, eighth combo", 1000, LimitType::None, 8, 1, ExtraMark::Treble},
      {"key level", 0, LimitType::Shots, 9, 1, ExtraMark::None},
      {"timed score level, drawn 1", 1000, LimitType::Time, 5, 1, ExtraMark::Double},
      {"timed score level, drawn 2", 1000, LimitType::Time, 5, 2, ExtraMark::Five},
      {"timed key level", 0, LimitType::Time, 5, 1, ExtraMark::Five},
      {"timed key level, fourth combo", 0, LimitType::Time, 4, 1, ExtraMark::None},
  };
  for (const Case& c : cases) {
    RunModel m = makeRun(20, c.limitType, 30, c.targetNeed);
    // Set directly, so the choice of the mark is tested without playing the shots that lead to the
    // combo.
    m.comboCount = c.combo;
    EXPECT_EQ(showExtraMark(m, c.draw), c.mark) << c.name;
  }
}

TEST(ScoreCombo, Praise) {
  struct Case {
    int n;
    Praise p;
  };
  // Each threshold (10, 15, 20, 25) is paired with the number just below it, so a bound that moves
  // by one fails here. The last grade has no upper end.
  const Case cases[] = {{0, Praise::None},   {9, Praise::None},   {10, Praise::Good},      {14, Praise::Good},
                        {15, Praise::Nice},  {19, Praise::Nice},  {20, Praise::Great},     {24, Praise::Great},
                        {25, Praise::Excellent}, {400, Praise::Excellent}};
  for (const Case& c : cases) EXPECT_EQ(checkCountForOnce(c.n), c.p) << c.n;
}

TEST(ScoreCountUp, HundredAndOneCountsByFive) {
  RunModel m = makeRun(12, LimitType::None, 0, 100000);
  landShot(m, 3, 0);
  checkScore(m);
  countUp(m);
  ASSERT_EQ(m.score, 300);
  readyToShot(m);
  ASSERT_TRUE(shotBubble(m, false));
  // 101 does not divide by the 20 steps, so the remainder must show up somewhere: 19 steps add 5
  // each and reach 395, and the last adds 6 to land on 401.
  m.pendingScore = 101;
  ASSERT_TRUE(checkScore(m).startCountUp);
  auto steps = countUp(m);
  ASSERT_EQ(steps.size(), 20u);
  // Leaves out the last step, which is checked by itself below. Writing i + 1 on the left avoids
  // size() - 1, which would wrap around on an empty list.
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    EXPECT_EQ(steps[i].score, 300 + 5 * static_cast<int>(i + 1));
    EXPECT_FALSE(steps[i].finished);
  }
  EXPECT_TRUE(steps.back().finished);
  EXPECT_EQ(steps.back().score, 401);
  EXPECT_EQ(m.score, 401);
  EXPECT_TRUE(addScoreAnim(m).finished);  // a stray step after the end changes nothing
  EXPECT_EQ(m.score, 401);
}

TEST(ScoreCountUp, WinOnlyAtTheEndOfTheCountUp) {
  RunModel m = makeRun(12, LimitType::None, 0, 650);
  landShot(m, 3, 0);
  checkScore(m);
  countUp(m);
  ASSERT_EQ(m.score, 300);
  readyToShot(m);
  landShot(m, 3, 2);  // 600: the score passes 650 at the 12th step
  checkScore(m);
  auto steps = countUp(m);
  ASSERT_EQ(steps.size(), 20u);
  for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_FALSE(steps[i].targetDone) << "step " << i + 1;
  // Index 12 is the 13th step: 300 + 13 x 30 = 690. The score is already past the target here, yet
  // the loop above expects no win before the last step.
  EXPECT_GE(steps[12].score, 650);
  EXPECT_TRUE(steps.back().targetDone);
  // A winning count-up does not ask for the score to be stored, since a limit bonus may still be
  // added to it.
  EXPECT_FALSE(steps.back().storeScore);
  WinPlan w = targetDone(m);
  EXPECT_TRUE(w.won);
  EXPECT_FALSE(w.limitReward);
}

// Each point is counted once: a pet's removal after a scoring shot counts only
// its own points, and firing the next shot does not cut a count-up short.
TEST(ScoreCountUp, EveryPointCountedOnce) {
  RunModel m = makeRun(12, LimitType::None, 0, 100000);
  landShot(m, 3, 2);
  checkScore(m);
  countUp(m);
  ASSERT_EQ(m.score, 600);
  for (int i = 0; i < 2; ++i) scoreFall(m, BubbleKind::Plain, true, 2);  // the pet's fall: 300 and 400
  ScoreCheck again = checkScore(m);
  // The two falls start a count-up of their own, but without a new shot the combo is neither shown
  // nor raised.
  EXPECT_TRUE(again.startCountUp);
  EXPECT_FALSE(again.showCombo);
  EXPECT_EQ(m.comboCount, 1);
  countUp(m);
  // 600 + 300 + 400. Counting the shot's 600 a second time would give 1900.
  EXPECT_EQ(m.score, 1300);
  // Nothing new: nothing to count.
  EXPECT_FALSE(checkScore(m).startCountUp);

  readyToShot(m);
  landShot(m, 3, 0);  // 300
  checkScore(m);
  readyToShot(m);
  // Five of the 20 steps add 5 x 15 = 75, so 225 of the 300 points are still to come when the next
  // shot is fired.
  for (int i = 0; i < 5; ++i) addScoreAnim(m);
  landShot(m, 4, 0);  // 500, fired while the count-up runs
  checkScore(m);
  countUp(m);
  // 1300 + 300 + 500. Had the shot dropped the uncounted 225, the score would end at 1875.
  EXPECT_EQ(m.score, 2100);
}

TEST(ScoreCountUp, LossStopsTheCountUpWhereItIs) {
  RunModel m = makeRun(12, LimitType::None, 0, 100000);
  landShot(m, 3, 2);
  checkScore(m);
  // Half of the 20 steps, at 30 points each, bring the score to 300 of the 600.
  for (int i = 0; i < 10; ++i) addScoreAnim(m);
  ASSERT_EQ(m.score, 300);
  ASSERT_TRUE(hitTheDead(m));
  EXPECT_TRUE(addScoreAnim(m).finished);
  EXPECT_EQ(m.score, 300);
  // Points that come in after the loss must not start the count-up again, so the score stays at
  // 300.
  scoreFall(m, BubbleKind::Plain, true, 1);
  EXPECT_FALSE(checkScore(m).startCountUp);
  EXPECT_TRUE(addScoreAnim(m).finished);
  EXPECT_EQ(m.score, 300);
}

}  // namespace
