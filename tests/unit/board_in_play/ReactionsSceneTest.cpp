// The play scene applying the special-bubble and scrolling rules: what a shot
// sets off shows on screen and in the grid, the board moves as one, tall
// levels are laid out as they come down, and the dead line ends the run.
#include <algorithm>
#include <limits>

#include "../play/PlayFixture.h"
#include "engine/nodes/Sprite.h"

namespace {

// The level tables number their kinds from 0 upwards, so -1 cannot be mistaken for a kind. The
// tests treat it as a request to check that the cell is empty; no board cell is compared with it.
constexpr int kEmpty = -1;

// For kEmpty the color is ignored and the cases write 0. For a wall the color field holds its
// variant: the table cell "6|2" is expected as kind Wall with color WallVariant::Stone.
struct CellIs {
  RowCol cell;
  int kind;  // kEmpty: nothing there
  int color;
};

// The member order matters because the cases are brace lists. The field viruses comes last and has
// a default, so a case that does not count viruses can leave it off.
struct ReactionCase {
  std::string name;
  std::vector<std::string> rows;
  int shotKind, shotColor;
  RowCol aimAt;
  std::vector<CellIs> expect;
  int state;        // the run's state once everything settled
  int viruses = -1;  // viruses on the board afterwards (-1: not checked)
};

// Walks the list of occupied cells rather than the whole grid, so a cell that is filled but
// missing from the list would not be counted.
int countKind(const GameMain* g, int kind) {
  int n = 0;
  for (RowCol rc : g->boardModel().bubbles) n += g->boardModel().at(rc)->kind == kind ? 1 : 0;
  return n;
}

// Every listed bubble must have its sprite, as the pointer is used without a check. An empty board
// gives the largest float, so callers have to stop before a lost run has cleared the board.
float lowestY(const GameMain* g) {
  float y = std::numeric_limits<float>::max();
  for (RowCol rc : g->boardModel().bubbles) y = std::min(y, g->bubbleAt(rc)->getPositionY());
  return y;
}

// The reactions themselves, with every first-show explanation already given.
class SpecialScene : public PlayScene {
 protected:
  void SetUp() override {
    PlayScene::SetUp();
    getDataManager()->setFirstShow(std::vector<bool>(4, false));
  }
};

// Each case rewrites level 6 and plays it afresh, fires one chosen shot at one cell, lets
// everything settle, then compares the grid and the sprites cell by cell.
TEST_F(SpecialScene, ShotReactionsShowOnTheBoardAndInTheGrid) {
  const std::string blues6 = "0|2,0|2,0|2,0|2,0|2,0|2";
  // Cell (1,c) touches (0,c) and (0,c+1). A bomb at (1,1) therefore has (0,1) and (0,2) in its
  // first ring and (0,0) and (0,3) in its second, and (0,4) survives. In the virus case both (0,1)
  // and the landed shot at (1,0) are plain neighbours, so the case expects two viruses in total
  // without naming the cell taken.
  const ReactionCase cases[] = {
      {"a bomb clears its two rings, spares the stone wall, breaks the wood",
       {"6|1,6|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2"}, BubbleKind::Bomb, 1, {1, 1},
       {{{1, 1}, kEmpty, 0}, {{0, 0}, kEmpty, 0}, {{0, 1}, BubbleKind::Wall, WallVariant::Stone},
        {{0, 2}, kEmpty, 0}, {{0, 3}, kEmpty, 0}, {{0, 4}, BubbleKind::Plain, 2}, {{0, 8}, BubbleKind::Plain, 2}},
       GameState::Ready},
      {"a left laser clears its row to the wall",
       {blues6 + ",0|2,9|1,0|4"}, BubbleKind::Plain, BubbleColor::Red, {1, 7},
       {{{0, 0}, kEmpty, 0}, {{0, 6}, kEmpty, 0}, {{0, 7}, kEmpty, 0}, {{0, 8}, BubbleKind::Plain, 4},
        {{1, 7}, BubbleKind::Plain, BubbleColor::Red}},
       GameState::Ready},
      {"a split bubble fills its empty neighbours with its colour",
       {"0|0,0|0,0|0,0|0,2|2,0|0,0|0,0|0,0|0"}, BubbleKind::Plain, BubbleColor::Red, {1, 4},
       {{{0, 4}, BubbleKind::Plain, 2}, {{0, 3}, BubbleKind::Plain, 2}, {{0, 5}, BubbleKind::Plain, 2},
        {{1, 3}, BubbleKind::Plain, 2}, {{1, 4}, BubbleKind::Plain, BubbleColor::Red}},
       GameState::Ready},
      {"a cyan colour-change shot turns two reds cyan and pops nothing",
       {"0|1,0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0"}, BubbleKind::ColorChange, BubbleColor::Cyan, {1, 0},
       {{{0, 0}, BubbleKind::Plain, BubbleColor::Cyan}, {{0, 1}, BubbleKind::Plain, BubbleColor::Cyan},
        {{1, 0}, BubbleKind::Plain, BubbleColor::Cyan}},
       GameState::Ready},
      {"a virus takes a plain neighbour after a shot that scored nothing",
       {"15|4,0|2,0|0,0|0,0|0,0|0,0|0,0|0,0|3"}, BubbleKind::Plain, BubbleColor::Red, {1, 0},
       {{{0, 8}, BubbleKind::Plain, 3}}, GameState::Ready, 2},
      {"taking the key wins and drops the whole board",
       {"0|2,0|2,0|2,0|2,8|4,0|2,0|2,0|2,0|2"}, BubbleKind::Plain, BubbleColor::Red, {1, 4},
       {{{0, 0}, kEmpty, 0}, {{0, 4}, kEmpty, 0}, {{0, 8}, kEmpty, 0}}, GameState::Won},
      {"a shot beside a death mark without a group loses the run",
       {"0|2,0|2,0|2,0|2,7|3,0|2,0|2,0|2,0|2"}, BubbleKind::Plain, BubbleColor::Red, {1, 4},
       {{{0, 0}, kEmpty, 0}, {{0, 4}, kEmpty, 0}}, GameState::Failed},
  };
  for (const ReactionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The header fields are limit, type, target, row count and basic score. The row count comes
    // from the case itself, so all rows it lists belong to the board.
    writeLevel(6, "0,0,90000," + std::to_string(c.rows.size()) + ",1000", c.rows);
    GameMain* g = play(6);
    // The launcher has to be ready before load changes the bubble in it, and load has to come
    // before the tap that fires it.
    untilReady(g);
    load(g, c.shotKind, c.shotColor);
    tap(GetPosByRowAndCol(sceneGeometry(), c.aimAt.row, c.aimAt.col));
    // The tests count 60 steps to a second, so this gives two seconds for the flight, the reaction
    // and, where the run ends, the drop of the whole board.
    steps(120);
    EXPECT_EQ(g->runModel().gameState, c.state);
    for (const CellIs& e : c.expect) {
      SCOPED_TRACE(testing::Message() << "cell " << e.cell.row << "," << e.cell.col);
      const BoardCell* cell = g->boardModel().at(e.cell);
      const Bubble* b = g->bubbleAt(e.cell);
      // An emptied cell must be gone from both sides, the grid and the sprites. There is no sprite
      // left to compare, so the loop moves on.
      if (e.kind == kEmpty) {
        EXPECT_TRUE(cell->empty());
        EXPECT_EQ(b, nullptr);
        continue;
      }
      EXPECT_EQ(cell->kind, e.kind);
      EXPECT_EQ(cell->color, e.color);
      // The sprite is used in the next lines, so a missing one has to stop the test here. That
      // also skips the cases still to come.
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->getBubbleType(), e.kind);
      EXPECT_EQ(b->getBubbleColor(), e.color);
    }
    if (c.viruses >= 0) {
      EXPECT_EQ(countKind(g, BubbleKind::Virus), c.viruses);
    }
    // Winning and losing both take every bubble off the board, including those the shot did not
    // touch.
    if (c.state != GameState::Ready) {
      EXPECT_TRUE(g->boardModel().bubbles.empty());
    }
    // With true the check also demands that the sprites sit in their cells, which holds once all
    // movement has ended. An empty string means no problem was found.
    EXPECT_EQ(g->boardProblems(true), "");
  }
}

TEST_F(SpecialScene, TimerAtOneEndsTheRunAfterTheNextLanding) {
  writeLevel(6, "0,0,90000,1,1000", {"16|2,0|2,0|2,0|0,0|0,0|0,0|0,0|4,0|4"});
  GameMain* g = play(6);
  untilReady(g);
  ASSERT_EQ(g->bubbleAt({0, 0})->getTime(), TIMER_START_COUNT);  // woke up in the field
  // Each call takes one off the count, so one call fewer than the start count leaves 1. With a
  // start count of 5, four calls would do it.
  for (int i = 0; i < TIMER_START_COUNT - 1; ++i) g->checkTimerAndVirus();
  EXPECT_EQ(g->bubbleAt({0, 0})->getTime(), 1);
  EXPECT_EQ(g->boardModel().at({0, 0})->time, 1);
  eng::JsonObject dump;
  g->dumpState(dump);
  // A timer is dumped as row, column and count, so the one at (0,0) with 1 left reads [0,0,1].
  EXPECT_NE(dump.str().find("\"timers\":[[0,0,1]]"), std::string::npos);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  // The board holds no red, so this shot makes no group and the timer is left to end the run.
  tap(GetPosByRowAndCol(sceneGeometry(), 1, 4));
  // Stops in the landing frame, because the waits below are measured from the landing.
  for (int i = 0; i < 60 && g->runModel().gameState == GameState::Flying; ++i) steps(1);
  steps(26);  // 0.4 s after the landing the timer counts to 0 and leaves the board
  EXPECT_TRUE(g->boardModel().at({0, 0})->empty());
  // 26 steps are about 0.43 s, just past the count reaching 0. The timer has left the grid by now,
  // but the loss waits for its burst.
  EXPECT_NE(g->runModel().gameState, GameState::Failed);
  steps(50);  // its burst is over: the run is lost
  EXPECT_EQ(g->runModel().gameState, GameState::Failed);
  EXPECT_TRUE(g->boardModel().bubbles.empty());
  EXPECT_EQ(g->boardProblems(false), "");
}

TEST_F(SpecialScene, CreepMovesBubblesTopBarAndRiseTogether) {
  struct Case {
    int level;
    float step;
  };
  // All three levels get the same table, so the difference in speed comes from the level number
  // alone. Over 40 steps, level 5 sinks 40 * 0.165 = 6.6 units and the other two 6.
  for (const Case& c : {Case{2, 0.15f}, Case{5, 0.165f}, Case{41, 0.15f}}) {
    SCOPED_TRACE(c.level);
    writeLevel(c.level, "0,0,90000,2,1000", {kBlueRow, "0|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|3"});
    GameMain* g = play(c.level);
    untilReady(g);
    ASSERT_EQ(in(g).dropMode(), DropMode::Creep);
    // The starting heights are saved and differences compared, as the opening has already moved
    // the board. A falling fRise means the board goes down.
    const float rise = fRise;
    const float bar = in(g).topBar()->getPositionY();
    const float bubble = g->bubbleAt({1, 8})->getPositionY();
    steps(40);
    EXPECT_NEAR(fRise - rise, -40 * c.step, 1e-3);
    EXPECT_NEAR(in(g).topBar()->getPositionY() - bar, -40 * c.step, 1e-3);
    EXPECT_NEAR(g->bubbleAt({1, 8})->getPositionY() - bubble, -40 * c.step, 1e-3);
    EXPECT_EQ(g->boardProblems(true), "");
  }
}

TEST_F(SpecialScene, FallSignDropsTheBoardTwoDiametersThenTheCreepGoesOn) {
  std::vector<std::string> rows = rowsOf(5, kBlueRow);
  rows.push_back("6|1,0|2,0|2,0|2,7|2,0|2,0|2,0|2,0|2");
  writeLevel(6, "0,0,90000,6,1000", rows);
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Green);
  // Cell (6,4) touches (5,3) and (5,4), so the shot lands against the special cell "7|2" in the
  // middle of the row.
  tap(GetPosByRowAndCol(sceneGeometry(), 6, 4));
  float rise = fRise, bar = in(g).topBar()->getPositionY();
  // The heights are saved before each step, so after the loop they are those from just before the
  // landing frame. Saving them afterwards would miss the first tick of the drop.
  while (g->runModel().gameState == GameState::Flying) {
    rise = fRise;
    bar = in(g).topBar()->getPositionY();
    steps(1);
  }
  ASSERT_TRUE(g->boardModel().at({5, 4})->empty());
  EXPECT_EQ(in(g).dropMode(), DropMode::Quick);
  // 25 ticks of a 25th, the first in the landing frame; at most one creep tick beside them.
  int ticks = 1;
  // Counting starts at 1 for the tick already made in the landing frame. The limit of 40 ends the
  // loop if the drop never finishes.
  for (; ticks < 40 && in(g).dropMode() == DropMode::Quick; ++ticks) steps(1);
  EXPECT_EQ(ticks, 25);
  // Four radii are two diameters. The tolerance of 0.2 leaves room for a single creep tick of
  // 0.165 on top of the drop.
  EXPECT_NEAR(fRise - rise, -4 * BUBBLE_RADIUS, 0.2f);
  EXPECT_NEAR(in(g).topBar()->getPositionY() - bar, fRise - rise, 1e-3);
  rise = fRise;
  steps(1);
  EXPECT_NEAR(fRise - rise, -0.165f, 1e-3);
  // The row check after the shot dealt from what is on the board: the wood wall counts as red.
  const std::array<int, 7> colors{BubbleColor::Red, BubbleColor::Blue, BubbleColor::Green, -1, -1, -1, -1};
  EXPECT_EQ(in(g).colorList(), colors);
  // Unused places in the list of seven hold -1, and the count covers the used ones at the front.
  EXPECT_EQ(in(g).colorCount(), 3);
  steps(30);
  EXPECT_EQ(g->boardProblems(true), "");
}

TEST_F(SpecialScene, TallLevelLaysOutRowsAboveItsLowestBubbleAsItComesDown) {
  // Sixty rows, the lowest occupied one 38: rows 20 to 59 are laid out at the start.
  std::vector<std::string> rows = rowsOf(39, kBlueRow);
  // Rows 39 to 59 are empty but still count towards the 60 in the header, so the lowest bubble is
  // not in the last row.
  for (int i = 39; i < 60; ++i) rows.emplace_back(kEmptyRow);
  writeLevel(7, "0,0,90000,60,1000", rows);
  GameMain* g = play(7);
  untilReady(g);
  EXPECT_EQ(in(g).topRow(), 20);
  EXPECT_EQ(g->boardModel().bubbles.size(), size_t{19 * BOARD_COLS});
  // Row 19 is full of blues in the table, yet has no sprites until it is laid out.
  EXPECT_EQ(g->bubbleAt({19, 0}), nullptr);

  // Called directly, the check adds rows 18 and 19 above the others. That makes 21 rows of nine,
  // or 189 bubbles, where there were 171.
  g->checkRowsInView();
  EXPECT_EQ(in(g).rowMax(), 38);
  EXPECT_EQ(in(g).topRow(), 18);
  EXPECT_EQ(g->boardModel().bubbles.size(), size_t{21 * BOARD_COLS});
  EXPECT_EQ(in(g).dropMode(), DropMode::PullDown);
  EXPECT_EQ(in(g).colorCount(), 0);  // nothing low enough to deal from yet
  EXPECT_EQ(g->boardProblems(true), "");
  steps(25);  // pulled down until the lowest row is five diameters below the top line
  EXPECT_EQ(in(g).dropMode(), DropMode::Creep);
  EXPECT_NEAR(g->bubbleAt({38, 5})->getPositionY(), 800 * SCALE_FACTOR - 10 * BUBBLE_RADIUS, 0.2f);
  // The bar stays one radius above the centre of row 0, although the rows laid out so far start
  // further down.
  EXPECT_NEAR(in(g).topBar()->getPositionY(), GetPosByRowAndCol(sceneGeometry(), 0, 4).y + BUBBLE_RADIUS, 1e-2);
  EXPECT_EQ(g->boardProblems(true), "");
}

TEST_F(SpecialScene, DeadLineWarnsWithinFourRadiiAndLosesWithinOne) {
  writeLevel(2, "0,0,90000,6,1000", rowsOf(6, kBlueRow));
  GameMain* g = play(2);
  untilReady(g);
  const float line = in(g).deadLinePoint().y;
  ASSERT_FALSE(in(g).deadLineWarning());
  float before = lowestY(g);
  bool warned = false;
  // The creep brings the board down without a shot; 3000 steps is the limit should the run never
  // be lost.
  for (int i = 0; i < 3000 && g->runModel().gameState != GameState::Failed; ++i) {
    steps(1);
    // A lost run has an empty board, for which lowestY gives the largest float, so the loop must
    // end before measuring again.
    if (g->runModel().gameState == GameState::Failed) break;
    const float now = lowestY(g);
    if (in(g).deadLineWarning() && !warned) {
      warned = true;
      // The two checks bracket the crossing: this frame is below four radii, and the frame before
      // was above that height or at most one unit under it.
      EXPECT_LT(now, line + 4 * BUBBLE_RADIUS);
      EXPECT_GT(before, line + 4 * BUBBLE_RADIUS - 1);
      steps(15);
      EXPECT_LT(in(g).deadLine()->getOpacity(), 255);  // blinking
    }
    if (!warned) {
      EXPECT_FALSE(in(g).deadLineWarning());
    }
    before = now;
  }
  EXPECT_TRUE(warned);
  ASSERT_EQ(g->runModel().gameState, GameState::Failed);
  // The value before still holds the last height measured while the run was on, so the loss came
  // about one radius above the line.
  EXPECT_LT(before, line + BUBBLE_RADIUS + 1);
  EXPECT_TRUE(g->boardModel().bubbles.empty());
}

TEST_F(SpecialScene, TimerWakesAndShowsItsCountOnlyInTheField) {
  std::vector<std::string> rows = rowsOf(8, kBlueRow);
  rows[0] = "16|3,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2";
  writeLevel(2, "0,0,90000,8,1000", rows);
  GameMain* g = play(2);
  untilReady(g);
  Bubble* timer = g->bubbleAt({0, 0});
  // With eight rows the top one starts above the visible field, which the test needs: a timer
  // already in view would be awake.
  ASSERT_GT(timer->getPositionY(), 800 * SCALE_FACTOR);
  EXPECT_TRUE(timer->getChange());
  // A sleeping timer ignores the countdown, so the grid keeps the full start count and no number
  // is shown.
  g->checkTimerAndVirus();
  EXPECT_EQ(g->boardModel().at({0, 0})->time, TIMER_START_COUNT);
  EXPECT_EQ(timer->getChildByTag(Bubble::kTagCount), nullptr);
  for (int i = 0; i < 1000 && timer->getPositionY() > 800 * SCALE_FACTOR; ++i) steps(1);
  // One more step lets the scene notice that the timer has crossed the top line and wake it.
  steps(1);
  EXPECT_FALSE(timer->getChange());
  EXPECT_NE(timer->getChildByTag(Bubble::kTagCount), nullptr);
  g->checkTimerAndVirus();
  EXPECT_EQ(timer->getTime(), TIMER_START_COUNT - 1);
  EXPECT_EQ(g->boardModel().at({0, 0})->time, TIMER_START_COUNT - 1);
}

TEST_F(SpecialScene, CoinLeftAloneFadesAwayAndWhatHungFromItFallsUnscored) {
  // The bubble at (1,4) touches (0,4) and (0,5). The second is empty, so it hangs from the coin
  // alone and falls once the coin is gone.
  writeLevel(6, "0,0,90000,2,1000",
             {"0|2,0|0,0|0,0|0,8|2,0|0,0|0,0|0,0|0", "0|0,0|0,0|0,0|0,0|4,0|0,0|0,0|0,0|0"});
  GameMain* g = play(6);
  untilReady(g);
  ASSERT_NE(g->bubbleAt({0, 4}), nullptr);
  steps(60 * 8);
  EXPECT_NE(g->bubbleAt({0, 4}), nullptr);  // still fading
  steps(60 * 2);
  EXPECT_EQ(g->bubbleAt({0, 4}), nullptr);
  EXPECT_TRUE(g->boardModel().at({1, 4})->empty());
  // The coin and the bubble under it both count as removed, though neither brings points. The blue
  // at (0,0) is all that stays.
  EXPECT_FLOAT_EQ(g->runModel().removedCount, 2);
  steps(60);
  EXPECT_EQ(g->runModel().score, 0);
  EXPECT_EQ(g->runModel().pendingScore, 0);
  EXPECT_EQ(g->boardModel().bubbles.size(), size_t{1});
  EXPECT_EQ(g->boardProblems(true), "");
}

TEST_F(SpecialScene, NestInTheFieldBreedsEveryEightSeconds) {
  writeLevel(6, "0,0,90000,2,1000",
             {"0|0,0|0,0|0,0|0,5|1,0|0,0|0,0|0,0|0", "0|0,0|0,0|0,0|3,0|0,0|0,0|0,0|0,0|0"});
  GameMain* g = play(6);
  untilReady(g);
  const int before = g->runModel().bubblesInPlay;
  // One second short of the first breeding, the board still holds just the nest and the bubble at
  // (1,3).
  steps(60 * 7);
  EXPECT_EQ(g->boardModel().bubbles.size(), size_t{2});
  steps(60 * 2);
  // Every empty neighbour of the nest holds a new plain bubble: (0,3), (0,5), (1,4).
  for (RowCol rc : {RowCol{0, 3}, RowCol{0, 5}, RowCol{1, 4}}) {
    SCOPED_TRACE(testing::Message() << rc.row << "," << rc.col);
    ASSERT_NE(g->bubbleAt(rc), nullptr);
    EXPECT_EQ(g->boardModel().at(rc)->kind, BubbleKind::Plain);
  }
  EXPECT_EQ(g->runModel().bubblesInPlay, before + 3);
  EXPECT_EQ(g->boardProblems(true), "");
  // It grows again; with no room left the next round adds nothing.
  EXPECT_NE(g->bubbleAt({0, 4})->getChildByTag(Bubble::kTagMatrix), nullptr);
  // The second round falls within these eight seconds, but all four neighbours of the nest are
  // taken, so the number in play stays at three more than before.
  steps(60 * 8);
  EXPECT_EQ(g->runModel().bubblesInPlay, before + 3);
  EXPECT_EQ(g->boardProblems(true), "");
}

TEST_F(SpecialScene, MatchNudgesTheBoardUpOnlyWhileItCreeps) {
  for (const bool quickDrop : {false, true}) {
    SCOPED_TRACE(quickDrop ? "during a quick drop" : "while creeping");
    writeLevel(6, "0,0,90000,1,1000", {"0|1,0|1,0|2,0|2,0|2,0|2,0|2,0|2,0|2"});
    GameMain* g = play(6);
    untilReady(g);
    load(g, BubbleKind::Plain, BubbleColor::Red);
    // The drop starts before the shot. It lasts 25 ticks and the loop below allows at most 20
    // steps of flight, so it is still running at the landing.
    if (quickDrop) g->dropForType(DropMode::Quick);
    tap(GetPosByRowAndCol(sceneGeometry(), 1, 0));
    // Stops at the landing frame, since the modes and the clear count are read before the board
    // moves on.
    for (int i = 0; i < 20 && g->runModel().gameState == GameState::Flying; ++i) steps(1);
    ASSERT_EQ(in(g).clearCount(), 3);
    EXPECT_EQ(in(g).dropMode(), quickDrop ? DropMode::Quick : DropMode::Creep);
    EXPECT_EQ(in(g).riseMode(), quickDrop ? RiseMode::Opening : RiseMode::Small);
    const float rise = fRise;
    steps(1);
    // A larger fRise means the board went up. That must happen while creeping and must not happen
    // during the quick drop.
    EXPECT_EQ(fRise > rise, !quickDrop);
  }
}

}  // namespace
