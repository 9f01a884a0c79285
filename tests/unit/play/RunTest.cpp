/*
 * Plays runs up to a landing, a loss or a restart and checks what has changed after a given number
 * of steps. A typical test writes a level, starts it, waits until the launcher is ready,
 * overwrites the loaded bubble's colour so that the result of the shot is known, then taps and
 * advances step by step. Timed events are checked from both sides, shortly before they are due and
 * shortly after.
 */
#include "PlayFixture.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/nodes/CharMapLabel.h"

namespace {

TEST_F(PlayScene, ClockStartsWhenGoHasFinished) {
  // Two rows rise at once, so "Go" grows and shrinks in the first 1.75 s.
  writeLevel(30, "10,1,2000,2,1000", rowsOf(2, kBlueRow));
  // At 60 steps a second "Go" ends near step 105, so the limit falls at about steps 165 and 225.
  // The checks at 100, 170 and 230 each keep about five steps clear of these.
  GameMain* g = play(30);
  steps(100);
  EXPECT_EQ(g->runModel().limitLeft, 10);
  steps(70);
  EXPECT_EQ(g->runModel().limitLeft, 9);
  steps(60);
  EXPECT_EQ(g->runModel().limitLeft, 8);
}

TEST_F(PlayScene, LastShotOfTheLimitFailsTheRunAfterItLands) {
  writeLevel(30, "2,2,90000,1,1000", {kBlueRow});
  GameMain* g = play(30);
  untilReady(g);
  EXPECT_EQ(g->runModel().limitLeft, 2);
  for (int shot = 1; shot <= 2; ++shot) {
    // Yellow finds no match in the blue row, so the row stays and only the limit can end the run.
    load(g, BubbleKind::Plain, BubbleColor::Yellow);
    tap(in(g).launcherPoint() + eng::Vec2{0, 300});
    // The cap of 100 steps turns a shot that never lands into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 100 && g->runModel().gameState == GameState::Flying; ++i) steps(1);
    EXPECT_EQ(g->runModel().limitLeft, 2 - shot);
    if (shot == 1) {
      EXPECT_EQ(g->runModel().gameState, GameState::Ready);
      steps(30);
    }
  }
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
  // The landing itself leaves the state at Ready; the loss follows within these 7 steps.
  steps(7);
  EXPECT_EQ(g->runModel().gameState, GameState::Failed);
}

TEST_F(PlayScene, RowCheckComesFourTenthsOfASecondAfterTheLanding) {
  writeLevel(6, "0,0,90000,1,1000", {"0|2,0|2,0|2,0|5,0|5,0|5,0|2,0|2,0|2"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Yellow);
  tap(in(g).launcherPoint() + eng::Vec2{0, 300});
  int frames = 0;
  while (g->runModel().gameState == GameState::Flying && frames < 100) {
    steps(1);
    ++frames;
  }
  ASSERT_EQ(g->runModel().gameState, GameState::Ready);
  EXPECT_EQ(in(g).colorCount(), 0);
  // 20 steps are a third of a second, short of the 0.4 s (24 steps); the 10 further down go past
  // it.
  steps(20);
  EXPECT_EQ(in(g).colorCount(), 0);
  steps(10);
  ASSERT_EQ(in(g).colorCount(), 3);
  // 2 and 5 come from the row, and 7 is the yellow bubble that has just landed.
  EXPECT_EQ(in(g).colorList(), (std::array<int, 7>{2, 5, 7, -1, -1, -1, -1}));
}

TEST_F(PlayScene, ReachingTheDeadLineDropsTheWholeBoard) {
  writeLevel(6, "0,0,90000,3,1000", rowsOf(3, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  const int onBoard = static_cast<int>(g->boardModel().bubbles.size());
  ASSERT_EQ(onBoard, 27);
  // A quick drop that takes the lowest row to the dead line.
  const float lowest = g->bubbleAt({2, 0})->getPositionY();
  in(g).dropRemaining() = lowest - in(g).deadLinePoint().y;
  g->dropForType(2);
  steps(40);
  EXPECT_EQ(g->runModel().gameState, GameState::Failed);
  EXPECT_TRUE(g->boardModel().bubbles.empty());
  EXPECT_EQ(in(g).currentBubble(), nullptr);
  EXPECT_GT(in(g).endFallTime(), 1.0f);
  // A lost run takes no shots.
  tap(in(g).launcherPoint() + eng::Vec2{0, 300});
  EXPECT_EQ(g->runModel().gameState, GameState::Failed);
  EXPECT_FALSE(g->isUpdateScheduled());
}

TEST_F(PlayScene, ShotSoundsAndTheWallRebound) {
  auto audio = std::make_unique<eng::RecordingAudio>();
  // The installed audio takes over ownership, so this plain pointer is valid only until the next
  // install at the end of the test.
  eng::RecordingAudio* rec = audio.get();
  eng::Audio::install(std::move(audio));
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  // Drops the sounds of the start, so that effects[0] is the shot's own.
  rec->clearCalls();
  // Far to the left: the shot meets the left wall before the board.
  tap({20, 200});
  bool rebounded = false;
  for (int i = 0; i < 60 && g->runModel().gameState == GameState::Flying; ++i) {
    const float before = in(g).shotDirection().x;
    steps(1);
    if (before < 0 && in(g).shotDirection().x > 0) rebounded = true;
  }
  EXPECT_TRUE(rebounded);
  std::vector<std::string> effects;
  for (const auto& c : rec->calls())
    if (c.op == "playEffect") effects.push_back(c.file);
  ASSERT_GE(effects.size(), 3u);
  EXPECT_EQ(effects[0], "audios/shoot.ogg");
  EXPECT_EQ(effects[1], "audios/hit_wall.ogg");
  EXPECT_NE(std::find(effects.begin(), effects.end(), "audios/hit_bubble.ogg"), effects.end());
  eng::Audio::install(std::make_unique<eng::RecordingAudio>());
}

TEST_F(PlayScene, SecondScoringShotInARowShowsTheCombo) {
  // Two reds wait at each end. A red shot to row 1, column 0 joins the left pair and one to column
  // 7 the right pair, so each makes a group of three.
  writeLevel(6, "0,0,90000,1,1000", {"0|1,0|1,0|2,0|2,0|2,0|2,0|2,0|1,0|1"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  tap(GetPosByRowAndCol(sceneGeometry(), 1, 0));
  steps(40);
  ASSERT_EQ(g->runModel().comboCount, 1);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  tap(GetPosByRowAndCol(sceneGeometry(), 1, 7));
  steps(25);
  EXPECT_EQ(g->runModel().comboCount, 2);
  std::vector<std::string> shown;
  for (const eng::Node* n : g->getChildren()) {
    // The target number has z-order 14 too, so it is left out by pointer.
    if (n->getLocalZOrder() != 14 || n == in(g).targetNumber()) continue;
    if (auto* label = dynamic_cast<const eng::CharMapLabel*>(n)) shown.push_back(label->getString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"/2", "500"}));
}

TEST_F(PlayScene, RestartInTheMiddleOfAShotLaysTheLevelOutAgain) {
  writeLevel(6, "0,0,90000,2,1000", {"0|1,0|1,0|2,0|2,0|2,0|2,0|2,0|2,0|2", kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  tap(GetPosByRowAndCol(sceneGeometry(), 2, 0));
  steps(3);
  ASSERT_EQ(g->runModel().gameState, GameState::Flying);
  g->restart();
  EXPECT_FALSE(g->isUpdateScheduled());
  EXPECT_EQ(g->boardModel().bubbles.size(), 18u);
  EXPECT_EQ(g->runModel().bubblesInPlay, 18);
  EXPECT_EQ(g->runModel().score, 0);
  EXPECT_EQ(in(g).currentBubble(), nullptr);
  untilReady(g);
  // Still 18 after the new start: the bubble that was in flight has not landed on the new board.
  EXPECT_EQ(g->boardModel().bubbles.size(), 18u);
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
}

TEST_F(PlayScene, LandingRipplesTheBubblesAboveAndTheySettleBack) {
  writeLevel(6, "0,0,90000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Yellow);
  tap(in(g).launcherPoint() + eng::Vec2{0, 300});
  for (int i = 0; i < 100 && g->runModel().gameState == GameState::Flying; ++i) steps(1);
  // Largest distance of a board bubble from the centre of its cell, so a small result means that
  // all of them have settled.
  auto offCentre = [g] {
    float most = 0;
    for (RowCol rc : g->boardModel().bubbles)
      most = std::max(most, g->bubbleAt(rc)->getPosition().distance(GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col)));
    return most;
  };
  steps(4);
  EXPECT_GT(offCentre(), 3.0f);
  steps(20);
  EXPECT_LT(offCentre(), 3.0f);
}

TEST_F(PlayScene, PraiseByBubblesGoneInOneShot) {
  struct Case {
    int n;
    const char* sound;  // nullptr: no praise
  };
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  // The counts are the steps 10, 15, 20 and 25 and values next to them: 9 gives no sound, 14 is
  // still good and 24 still cool.
  for (const Case& c : {Case{9, nullptr}, Case{10, "audios/good.ogg"}, Case{14, "audios/good.ogg"},
                        Case{15, "audios/nice.ogg"}, Case{20, "audios/cool.ogg"}, Case{24, "audios/cool.ogg"},
                        Case{25, "audios/excellent.ogg"}, Case{90, "audios/excellent.ogg"}}) {
    // A new recorder for each count, so calls() holds only that count's sound and its size can be
    // checked.
    auto audio = std::make_unique<eng::RecordingAudio>();
    eng::RecordingAudio* rec = audio.get();
    eng::Audio::install(std::move(audio));
    g->checkCountForOnce(c.n);
    if (c.sound) {
      ASSERT_EQ(rec->calls().size(), 1u) << c.n;
      EXPECT_EQ(rec->calls()[0].file, c.sound) << c.n;
    } else {
      EXPECT_TRUE(rec->calls().empty()) << c.n;
    }
  }
  eng::Audio::install(std::make_unique<eng::RecordingAudio>());
}

}  // namespace
