// The run in a real play scene: the limit and the clock, pause, points and the
// count-up, combos, the wins and the limit bonus, stars and unlocks.
#include "../play/PlayFixture.h"
#include "engine/audio/Audio.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "shell/Helper.h"

namespace {

class RunScene : public HeardPlayScene {
 protected:
  // Whether the effect in file has been started at all.
  bool played(const std::string& file) const { return HeardPlayScene::played(file) > 0; }

  // A shot that earns `points`, as the landing reports them: fired, scored, checked, reloaded.
  static void scoringShot(GameMain* g, int points) {
    ASSERT_TRUE(ScoreRules::shotBubble(in(g).run(), false));
    in(g).run().pendingScore = points;
    g->checkScore();
    ScoreRules::readyToShot(in(g).run());
  }

  // Fires the launcher's bubble, recoloured, at a cell and steps until the next one is loaded.
  void fireAt(GameMain* g, int color, RowCol cell) {
    load(g, BubbleKind::Plain, color);
    tap(GetPosByRowAndCol(sceneGeometry(), cell.row, cell.col));
    for (int i = 0; i < 100 && g->runModel().gameState == GameState::Flying; ++i) steps(1);
  }

};

// Texts of the scene's digit labels at a drawing order (the lasting target number aside).
std::vector<std::string> labelsAt(const GameMain* g, int z) {
  std::vector<std::string> out;
  for (const eng::Node* n : g->getChildren()) {
    if (n->getLocalZOrder() != z || n == in(g).targetNumber()) continue;
    if (auto* l = dynamic_cast<const eng::CharMapLabel*>(n)) out.push_back(l->getString());
  }
  return out;
}

inline constexpr const char* kRedPairRow = "0|1,0|1,0|2,0|2,0|3,0|3,0|4,0|4,0|5";

TEST_F(RunScene, ShotLimitCountsEachLoadAndFailsATenthOfASecondAfterTheLast) {
  struct Case {
    const char* name;
    int target;
    int lastColor;  // red clears the pair and reaches the target; yellow earns nothing
    int endState;
  };
  const Case cases[] = {{"nothing earned: failed", 90000, BubbleColor::Yellow, GameState::Failed},
                        {"target reached by the count-up: won", 300, BubbleColor::Red, GameState::Won}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio_->clearCalls();
    // Level 41 takes the limit as it stands.
    writeLevel(41, "20," + std::to_string(LimitType::Shots) + "," + std::to_string(c.target) + ",1,1000",
               {kRedPairRow});
    GameMain* g = play(41);
    untilReady(g);
    ASSERT_NE(in(g).limitLabel(), nullptr);
    EXPECT_EQ(in(g).limitLabel()->getString(), "20");
    // Nineteen more loads of the launcher.
    for (int i = 0; i < 19; ++i) g->countDown();
    EXPECT_EQ(in(g).limitLabel()->getString(), "1");
    fireAt(g, c.lastColor, {1, 0});
    EXPECT_EQ(in(g).limitLabel()->getString(), "0");
    EXPECT_NE(g->runModel().gameState, GameState::Failed);
    // The used-up limit takes no shot, even while the run waits.
    tap(in(g).launcherPoint() + eng::Vec2{0, 300});
    EXPECT_NE(g->runModel().gameState, GameState::Flying);
    steps(4);
    EXPECT_NE(g->runModel().gameState, GameState::Failed);
    steps(30);
    EXPECT_EQ(g->runModel().gameState, c.endState);
    EXPECT_EQ(played("audios/timeUp.ogg"), c.endState == GameState::Failed);
    // Until the outcome is recorded (a moment later the scene moves on).
    for (int i = 0; i < 400 && in(g).outcome() == -1; ++i) steps(1);
    EXPECT_EQ(g->runModel().gameState, c.endState);
    EXPECT_EQ(in(g).outcome(), c.endState);
  }
}

TEST_F(RunScene, PauseStopsTheClockUntilResumedAndTheTimeRunsOut) {
  struct Case {
    const char* name;
    bool button;  // the pause button, else the back key
  };
  for (const Case& c : {Case{"back key", false}, Case{"pause button", true}}) {
    SCOPED_TRACE(c.name);
    writeLevel(41, "3,1,90000,2,1000", rowsOf(2, kBlueRow));
    GameMain* g = play(41);
    untilReady(g);
    for (int i = 0; i < 200 && g->runModel().limitLeft == 3; ++i) steps(1);
    const int left = g->runModel().limitLeft;
    ASSERT_EQ(left, 2);
    if (c.button) {
      auto* item = dynamic_cast<eng::MenuItem*>(in(g).pauseMenu()->getChildren().at(0));
      ASSERT_NE(item, nullptr);
      item->activate();
    } else {
      eng::InputDispatcher::instance().backKey();
    }
    EXPECT_TRUE(bIsPause);
    EXPECT_TRUE(played("audios/click.ogg"));
    steps(300);
    EXPECT_EQ(g->runModel().limitLeft, left);
    // A paused run takes no shot.
    tap(in(g).launcherPoint() + eng::Vec2{0, 300});
    EXPECT_EQ(g->runModel().gameState, GameState::Ready);
    // The back key is the pause dialog's while it is up.
    eng::InputDispatcher::instance().backKey();
    EXPECT_TRUE(bIsPause);
    g->resume();
    EXPECT_FALSE(bIsPause);
    steps(60 * left + 10);
    EXPECT_EQ(g->runModel().limitLeft, 0);
    EXPECT_EQ(g->runModel().gameState, GameState::Failed);
    EXPECT_TRUE(played("audios/timeUp.ogg"));
    EXPECT_EQ(in(g).outcome(), -1);  // the board is still falling
    for (int i = 0; i < 400 && in(g).outcome() == -1; ++i) steps(1);
    EXPECT_EQ(in(g).outcome(), GameState::Failed);
  }
}

TEST_F(RunScene, ShotScoresClearedAndFallenBubblesTimesItsMarks) {
  // A red and a rainbow under the ceiling with two mystery bubbles hanging
  // from them; the shot completes the group: 100 x 3 cleared + 100 + 200 fallen,
  // doubled when the red carries a double mark (the only bubble that can take one).
  for (const auto& [marked, total] : {std::pair{false, 600}, std::pair{true, 1200}}) {
    SCOPED_TRACE(total);
    writeLevel(12, "0,0,90000,3,1000",
               {"0|0,0|1,0|9,0|0,0|0,0|0,0|0,0|0,0|0", "0|8,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0",
                "0|8,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"});
    GameMain* g = play(12);
    untilReady(g);
    if (marked) {
      in(g).run().comboCount = 5;
      g->showExtra();
      ASSERT_EQ(g->boardModel().at({0, 1})->extra, ExtraMark::Double);
      ASSERT_EQ(g->bubbleAt({0, 1})->getExtra(), ExtraMark::Double);
    }
    fireAt(g, BubbleColor::Red, {1, 1});
    EXPECT_EQ(g->runModel().pendingScore, total);
    EXPECT_FLOAT_EQ(g->runModel().removedCount, 5);
    steps(30);
    EXPECT_EQ(g->runModel().score, total);
    EXPECT_EQ(in(g).scoreLabel()->getString(), Helper::getScore(total));
  }
}

// A fall big enough to shake the scene is heard as a thud, once; a small clear
// with nothing falling is not.
TEST_F(RunScene, BigFallsThudAndSmallClearsDoNot) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int color;
    bool thud;
  };
  // Blue ceiling row with a blue column down the middle holding 24 others.
  const std::vector<std::string> dropAll = {
      "0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2", "0|1,0|4,0|1,0|4,0|2,0|4,0|1,0|4,0|1",
      "0|4,0|1,0|4,0|1,0|2,0|1,0|4,0|1,0|4", "0|1,0|4,0|1,0|4,0|2,0|4,0|1,0|4,0|1"};
  // Both shot straight up the middle: the blue column, or the cyan pair there.
  const Case cases[] = {{"24 fall", dropAll, BubbleColor::Blue, true},
                        {"a pair cleared, nothing falls", {kRedPairRow}, BubbleColor::Cyan, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel(13, "0,0,90000," + std::to_string(c.rows.size()) + ",1000", c.rows);
    GameMain* g = play(13);
    untilReady(g);
    audio_->clearCalls();
    load(g, BubbleKind::Plain, c.color);
    tap(in(g).launcherPoint() + eng::Vec2{0, 300});
    steps(60);
    ASSERT_GT(g->runModel().removedCount, 0);
    int thuds = 0;
    for (const auto& call : audio_->calls()) thuds += call.op == "playEffect" && call.file == AUDIOS_THUMP;
    EXPECT_EQ(thuds, c.thud ? 1 : 0);
  }
}

TEST_F(RunScene, CombosShowTheirCountAndACappedNumber) {
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  struct Shot {
    int points;
    std::vector<std::string> shown;  // the combo count and the number
  };
  const Shot shots[] = {{100, {}},           {100, {"/2", "500"}}, {100, {"/3", "800"}},  {100, {"/4", "1100"}},
                        {100, {"/5", "1400"}}, {100, {"/6", "1700"}}, {100, {"/7", "2000"}}, {100, {"/8", "2000"}},
                        {100, {"/9", "2000"}}, {100, {"/10", "2000"}}, {0, {}},              {100, {}}};
  for (const Shot& s : shots) {
    scoringShot(g, s.points);
    EXPECT_EQ(labelsAt(g, 14), s.shown) << "combo " << g->runModel().comboCount;
    steps(100);  // the display is gone
  }
  EXPECT_EQ(g->runModel().comboCount, 1);
}

TEST_F(RunScene, CountUpTakesTwentyStepsAndEndsExactly) {
  for (const auto& [points, label] : {std::pair{101, "101"}, std::pair{1234567, "1,234,567"}}) {
    SCOPED_TRACE(points);
    writeLevel(6, "0,0,90000000,1,1000", {kBlueRow});
    GameMain* g = play(6);
    untilReady(g);
    scoringShot(g, points);
    for (int i = 1; i < 20; ++i) {
      steps(1);
      ASSERT_EQ(g->runModel().score, points / 20 * i);
    }
    steps(1);
    EXPECT_EQ(g->runModel().score, points);
    EXPECT_EQ(in(g).scoreLabel()->getString(), label);
    steps(10);
    EXPECT_EQ(g->runModel().score, points);
  }
}

TEST_F(RunScene, ScoreTargetIsWonAtTheEndOfTheCountUp) {
  writeLevel(12, "0,0,500,1,400", {kBlueRow});
  GameMain* g = play(12);
  untilReady(g);
  scoringShot(g, 600);
  steps(19);
  EXPECT_GE(g->runModel().score, 500);
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
  steps(1);
  EXPECT_EQ(g->runModel().gameState, GameState::Won);
  EXPECT_TRUE(played("audios/hit_key.ogg"));
  EXPECT_EQ(getDataManager()->getScore(), 600);
  EXPECT_EQ(getDataManager()->getUnlockLevel(), 13);
  EXPECT_EQ(in(g).outcome(), -1);
  steps(150);
  EXPECT_EQ(in(g).outcome(), GameState::Won);
  // No limit: 1 bubble of 9 removed is below 0.75 of the ratio 500 / 400.
  EXPECT_EQ(currStar, 3);
  EXPECT_EQ(getDataManager()->getStarByLevel(12), 3);
}

TEST_F(RunScene, LimitLeftOverIsCountedAsABonus) {
  struct Case {
    const char* name;
    int limitType, left, bonus;
  };
  const Case cases[] = {{"0 seconds left", LimitType::Time, 0, 0},
                        {"10 seconds left", LimitType::Time, 10, 5000},
                        {"6 shots left", LimitType::Shots, 6, 3600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel(41, "30," + std::to_string(c.limitType) + ",500,1,400", {kBlueRow});
    GameMain* g = play(41);
    untilReady(g);
    // The reload after the shot takes one more shot from a shot limit.
    in(g).run().limitLeft = c.left + (c.limitType == LimitType::Shots ? 1 : 0);
    scoringShot(g, 600);
    steps(20);
    ASSERT_EQ(g->runModel().gameState, GameState::Won);
    EXPECT_EQ(g->runModel().limitRewardOn, c.bonus > 0);
    EXPECT_EQ(g->isScheduled(GameMain::kCountUpTimer), c.bonus > 0);
    EXPECT_EQ(labelsAt(g, 18), c.bonus > 0 ? std::vector<std::string>{std::to_string(c.bonus)}
                                           : std::vector<std::string>{});
    steps(25);
    EXPECT_EQ(g->runModel().score, 600 + c.bonus);
    EXPECT_EQ(getDataManager()->getScore(), 600 + c.bonus);
    steps(150);
    EXPECT_EQ(in(g).outcome(), GameState::Won);
  }
}

TEST_F(RunScene, KeyLevelStarsFollowTheLevelsThreshold) {
  struct Case {
    int level, score, stars;
  };
  const Case cases[] = {{30, 12501, 3}, {30, 12500, 2}, {30, 7501, 2}, {30, 7500, 1},
                        {20, 11501, 3}, {20, 11500, 2}, {20, 6901, 2}, {20, 6900, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.score));
    writeLevel(c.level, "0,0,0,1,10000", {"0|2,0|2,0|2,0|2,8|4,0|2,0|2,0|2,0|2"});
    getDataManager()->setStarByLevel(c.level, 0);
    GameMain* g = play(c.level);
    in(g).run().score = c.score;
    g->checkStar();
    EXPECT_EQ(currStar, c.stars);
    EXPECT_EQ(getDataManager()->getStarByLevel(c.level), c.stars);
  }
}

TEST_F(RunScene, ReplayingAnOldLevelUnlocksNothingAndKeepsBetterStars) {
  struct Case {
    const char* name;
    int unlocked, storedStars;
    int unlockedAfter, starsAfter;
  };
  const Case cases[] = {{"the furthest level", 12, 0, 13, 3}, {"an old level", 20, 3, 20, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager* dm = getDataManager();
    dm->setUnlockLevel(c.unlocked);
    dm->setStarByLevel(12, c.storedStars);
    dm->setStar(c.storedStars);
    writeLevel(12, "0,0,500,1,400", {kBlueRow});
    GameMain* g = play(12);
    untilReady(g);
    scoringShot(g, 600);
    steps(200);
    ASSERT_EQ(in(g).outcome(), GameState::Won);
    EXPECT_EQ(dm->getUnlockLevel(), c.unlockedAfter);
    EXPECT_EQ(dm->getStarByLevel(12), c.starsAfter);
    EXPECT_EQ(dm->getStar(), c.starsAfter);
  }
}

TEST_F(RunScene, RestartAfterAWinOrDuringAPauseStartsAFreshRun) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "won");
    writeLevel(41, "20,2,500,1,400", {kBlueRow});
    GameMain* g = play(41);
    untilReady(g);
    if (paused) {
      g->menuPause();
    } else {
      scoringShot(g, 600);
      steps(200);
      ASSERT_EQ(in(g).outcome(), GameState::Won);
    }
    g->restart();
    EXPECT_FALSE(bIsPause);
    EXPECT_FALSE(g->isPaused());
    EXPECT_EQ(in(g).outcome(), -1);
    EXPECT_EQ(g->runModel().score, 0);
    EXPECT_EQ(in(g).scoreLabel()->getString(), "0");
    untilReady(g);
    EXPECT_EQ(g->runModel().gameState, GameState::Ready);
    EXPECT_EQ(g->runModel().limitLeft, 20);
    EXPECT_EQ(in(g).limitLabel()->getString(), "20");
    // The back key is taken again.
    eng::InputDispatcher::instance().backKey();
    EXPECT_TRUE(bIsPause);
  }
}

TEST_F(RunScene, FiveSecondMarkClearedAddsFiveSecondsOnATimeLimit) {
  // The red is the only bubble that can take a mark; a time-limited key level marks five seconds.
  writeLevel(11, "30,1,0,1,1000", {"0|0,0|1,0|9,0|0,0|0,0|0,0|0,0|0,8|4"});
  GameMain* g = play(11);
  untilReady(g);
  in(g).run().comboCount = 5;
  g->showExtra();
  ASSERT_EQ(g->boardModel().at({0, 1})->extra, ExtraMark::Five);
  // Just after a tick of the clock, so that the shot lands before the next.
  const int start = g->runModel().limitLeft;
  for (int i = 0; i < 200 && g->runModel().limitLeft == start; ++i) steps(1);
  const int before = g->runModel().limitLeft;
  ASSERT_LT(before, start);
  fireAt(g, BubbleColor::Red, {1, 1});
  EXPECT_EQ(g->runModel().limitLeft, before + 5);
  EXPECT_EQ(in(g).limitLabel()->getString(), std::to_string(before + 5));
}

}  // namespace
