#include "PlayFixture.h"

namespace {

int occupiedInRow(const GameMain* g, int row) {
  int n = 0;
  for (int col = 0; col < BOARD_COLS; ++col) n += g->boardModel().occupied({row, col}) ? 1 : 0;
  return n;
}

TEST_F(PlayScene, FortyRowsAreLaidOutAndTheFortyFirstWaits) {
  struct Case {
    int rows, topRow, builtRows;
    float rise;
  };
  const float pitch = 2 * BUBBLE_RADIUS * ROW_PITCH_FACTOR;
  for (const Case& c : {Case{40, 0, 40, 0.0f}, Case{41, 1, 40, pitch}}) {
    SCOPED_TRACE(c.rows);
    writeLevel(7, "0,0,0," + std::to_string(c.rows) + ",1000", rowsOf(c.rows, kBlueRow));
    GameMain* g = play(7);
    EXPECT_EQ(in(g).rowMax(), c.rows);
    EXPECT_EQ(in(g).topRow(), c.topRow);
    EXPECT_FLOAT_EQ(fRise, c.rise);
    EXPECT_EQ(g->runModel().bubblesInPlay, c.builtRows * BOARD_COLS);
    EXPECT_EQ(occupiedInRow(g, 0), c.topRow == 0 ? 9 : 0);
    EXPECT_EQ(occupiedInRow(g, c.rows - 1), 9);
    EXPECT_EQ(occupiedInRow(g, c.rows), 0);
    // Row topRow hangs where row 0 of an unscrolled board does.
    const Bubble* top = g->bubbleAt({c.topRow, 0});
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->getPositionY(), 800 * SCALE_FACTOR - BUBBLE_RADIUS, 1e-3);
  }
}

TEST_F(PlayScene, LimitsScaleWithTheLevel) {
  struct Case {
    int level, amount, left;
  };
  for (const Case& c : {Case{1, 10, 12}, Case{30, 10, 10}, Case{5, 25, 30}, Case{95, 25, 22}, Case{12, 20, 22}}) {
    SCOPED_TRACE(c.level);
    writeLevel(c.level, std::to_string(c.amount) + ",1,2000,2,1000", rowsOf(2, kBlueRow));
    GameMain* g = play(c.level);
    if (c.level == 1) tapTutorialAway(g);
    EXPECT_EQ(g->runModel().limitType, 1);
    EXPECT_EQ(g->runModel().limitLeft, c.left);
    EXPECT_TRUE(in(g).limitIcon()->isVisible());
  }
}

TEST_F(PlayScene, ShotLimitIsFullWhenTheLauncherIsFirstLoaded) {
  writeLevel(8, "20,2,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(8);
  untilReady(g);
  EXPECT_EQ(g->runModel().limitLeft, 24);  // 20 shots on level 8, scaled by 1.2
}

TEST_F(PlayScene, BossLevels) {
  for (auto [level, boss] : {std::pair{3, true}, {5, false}, {10, true}, {15, true}, {4, false}}) {
    SCOPED_TRACE(level);
    writeLevel(level, "0,0,2000,2,1000", rowsOf(2, kBlueRow));
    EXPECT_EQ(play(level)->runModel().bossPending, boss);
  }
}

TEST_F(PlayScene, EmptyRowAddsNothing) {
  writeLevel(6, "0,0,2000,3,1000", {kBlueRow, kEmptyRow, "0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|3"});
  GameMain* g = play(6);
  EXPECT_EQ(g->runModel().bubblesInPlay, 11);
  EXPECT_EQ(occupiedInRow(g, 1), 0);
  EXPECT_EQ(g->bubbleAt({1, 4}), nullptr);
  const Bubble* last = g->bubbleAt({2, 8});
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->getBubbleColor(), 3);
  EXPECT_EQ(last->getRowIndex(), 2);
  EXPECT_EQ(last->getColumnIndex(), 8);
  EXPECT_EQ(last->getPosition(), GetPosByRowAndCol(sceneGeometry(), 2, 8));
}

TEST_F(PlayScene, TargetCaptionByTargetKind) {
  writeLevel(6, "0,0,0,1,1000", {"0|2,0|2,0|2,0|2,8|4,0|2,0|2,0|2,0|2"});
  GameMain* g = play(6);
  ASSERT_NE(in(g).keyCaption(), nullptr);
  EXPECT_TRUE(in(g).keyCaption()->isVisible());
  EXPECT_EQ(g->runModel().targetRatio, 0.0f);
  EXPECT_EQ(in(g).keyCol(), 4.0f);

  writeLevel(6, "0,0,3000,1,1500", {kBlueRow});
  g = play(6);
  EXPECT_EQ(in(g).keyCaption(), nullptr);
  EXPECT_FLOAT_EQ(g->runModel().targetRatio, 2.0f);
  EXPECT_EQ(in(g).targetCaption()->getTexture(), eng::TextureCache::instance().get("GameMain/GameMain_Txt_Score.png"));
}

}  // namespace

namespace {

// Header values at the ends of the int range: the launcher's shot count, the time bonus
// of a won run, the limit scaling and the scroll rules all meet them. Every run must
// go from the start to its end (a win by clearing the only row) with no overflow.
class ExtremeHeader : public PlayScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExtremeHeader, RunsFromTheStartToTheEnd) {
  writeLevel(40, GetParam(), {"0|2,0|2,0|0,0|0,0|0,0|0,0|0,0|0"});
  GameMain* g = play(40);
  EXPECT_GE(g->runModel().limitLeft, 0);
  EXPECT_LE(g->runModel().limitLeft, 12000);
  EXPECT_GE(in(g).rowMax(), 0);
  EXPECT_LE(in(g).rowMax(), BOARD_ROWS);
  // A limit of nothing fails the run at once, which ends this scene: no shot then.
  for (int i = 0; i < 600 && GameMain::sharedGameMain() == g && !(in(g).touchable() && in(g).currentBubble()); ++i) steps(1);
  if (GameMain::sharedGameMain() == g && in(g).currentBubble()) {
    steps(10);
    load(g, BubbleKind::Plain, BubbleColor::Blue);
    tap(in(g).launcherPoint() + eng::Vec2{-150, 400});
  }
  steps(900);  // landing, the win or the next shot, the bonus count-up
}

INSTANTIATE_TEST_SUITE_P(IntRange, ExtremeHeader,
                         ::testing::Values("2147483647,2,10,1,100", "2147483647,1,10,1,100",
                                           "-2147483648,2,10,1,100", "5,2,10,-2147483648,100",
                                           "5,2,2147483647,2147483647,2147483647",
                                           "5,-2147483648,-2147483648,1,-2147483648"));

}  // namespace
