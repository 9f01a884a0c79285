/*
 * Checks the boss's rules as plain functions on hand-built boards, with no scene running. A throw
 * is settled in two stages: bossAttack picks a free cell and a colour when the boss throws, and
 * placeThrown decides again on arrival, since the board may have changed during the flight. Chance
 * comes in through callbacks, one for shuffles and percent rolls and one for the basic colour.
 * Most cases script the first with Draws, so a single expected cell can be named, while the
 * frequency test draws from the seeded engine generator.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "play/BossRules.h"
#include "unit/board/BoardTestSupport.h"
#include "unit/items/ItemsTestSupport.h"

namespace {

using namespace BossRules;

// Fills rows first to last completely; a last below first, as in rows(0, -1, 0), leaves the board
// empty. rowMax is passed separately so that a test can set it out of step with the bubbles.
BoardModel rows(int first, int last, int rowMax) {
  BoardModel board;
  for (int r = first; r <= last; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) board.place({r, c}, BoardCell{BubbleKind::Plain, BubbleColor::Red});
  board.rowMax = rowMax;
  return board;
}

TEST(BossLook, ByArea) {
  const std::pair<int, BossLook> cases[] = {
      {3, {1, 5}}, {10, {1, 5}}, {30, {4, 4}}, {50, {6, 3}}, {70, {1, 5}}, {90, {4, 4}}, {110, {6, 3}},
  };
  for (const auto& [level, look] : cases) {
    EXPECT_EQ(bossLook(level).number, look.number) << level;
    EXPECT_EQ(bossLook(level).frames, look.frames) << level;
  }
  EXPECT_EQ(bossStem(30), "Anim/Boss_4");
}

TEST(BossThrowTarget, FirstFreeCellBesideABubble) {
  BoardModel board;
  board.place({4, 3}, BoardCell{BubbleKind::Plain, BubbleColor::Red});
  board.rowMax = 5;
  // The callback from draw() points back at this object, so the object must outlive the call that
  // uses it.
  Draws d;
  const auto t = bossAttack(board, 10, d.draw(), [] { return BubbleColor::Blue; });
  ASSERT_TRUE(t.has_value());
  // Row 5, just below the lowest bubble, first; of its columns in order, (5, 2)
  // is the first below the even row 4's (4, 3).
  EXPECT_EQ(t->cell, (RowCol{5, 2}));
  EXPECT_EQ(t->color, BubbleColor::Blue);
  EXPECT_EQ(d.rollsTaken, 0);  // below level 15 no mystery roll
}

TEST(BossThrowTarget, NothingQualifies) {
  struct Case {
    const char* name;
    BoardModel board;
  };
  Case cases[] = {
      {"the board reaches the grid's last row, and the rows above are full", rows(BOARD_ROWS - 8, BOARD_ROWS - 1, 0)},
      {"an empty board", rows(0, -1, 0)},
  };
  for (Case& c : cases) {
    // Shows that the colour callback runs only after a cell is found. At level 20 the empty queue
    // answers 99, which is no mystery, so a found cell would have led to this callback.
    bool drawn = false;
    Draws d;
    EXPECT_FALSE(bossAttack(c.board, 20, d.draw(), [&] { drawn = true; return 1; }).has_value()) << c.name;
    EXPECT_FALSE(drawn) << c.name << ": no colour drawn";
  }
}

TEST(BossThrowTarget, EightRowsFromTheRowBelowTheBoard) {
  // Full rows 0 to 10: only the empty row 11 below them can take a throw,
  // whatever rowMax says.
  for (int rowMax : {10, 11}) {
    // The lowest bubble is in row 10 in both rounds, so the answer must come from the occupied
    // cells and not from rowMax.
    BoardModel board = rows(0, 10, rowMax);
    Draws d;
    const auto t = bossAttack(board, 10, d.draw(), [] { return 1; });
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->cell, (RowCol{11, 0})) << rowMax;
  }
  // At the grid's last row there is no row below: the eight rows are 160 (no
  // cell) down to 153, so a hole in row 153 takes the throw and one in 152 does not.
  for (int hole : {153, 152}) {
    BoardModel full = rows(140, BOARD_ROWS - 1, BOARD_ROWS - 1);
    full.remove({hole, 4});
    Draws d;
    const auto t = bossAttack(full, 10, d.draw(), [] { return 1; });
    EXPECT_EQ(t.has_value(), hole == 153) << hole;
    if (t) {
      EXPECT_EQ(t->cell, (RowCol{153, 4}));
    }
  }
}

TEST(BossThrowColour, MysteryOnlyFromLevel15) {
  BoardModel board = rows(0, 2, 3);
  for (int level : {14, 15}) {
    Draws d;
    // Draws hands out the queued roll less one, so 9 reaches the rule as 8. At level 14 the basic
    // colour stands; at level 15 the same roll turns the throw into a mystery bubble.
    d.rolls = {9};
    const auto t = bossAttack(board, level, d.draw(), [] { return BubbleColor::Green; });
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->color, level == 14 ? BubbleColor::Green : BubbleColor::Mystery) << level;
  }
  Draws d;
  // The first roll that fails: 9 is still a mystery and 10 is not, which makes nine rolls in a
  // hundred.
  d.rolls = {10};
  EXPECT_EQ(bossAttack(board, 15, d.draw(), [] { return BubbleColor::Green; })->color, BubbleColor::Green);
}

TEST(BossThrowColour, AboutNinePercentMystery) {
  BoardModel board = rows(0, 2, 3);
  eng::Random::seed(77);
  auto draw = [](int n) { return eng::Random::below(n); };
  int mystery = 0;
  const int throws = 4000;
  for (int i = 0; i < throws; ++i)
    if (bossAttack(board, 40, draw, [] { return 1; })->color == BubbleColor::Mystery) ++mystery;
  // The bounds are 280 and 440 throws out of 4000, around the 360 that nine percent gives. The
  // fixed seed makes the count repeatable.
  EXPECT_GT(mystery, throws * 7 / 100);
  EXPECT_LT(mystery, throws * 11 / 100);
}

TEST(BossPlacing, WhereTheThrownBubbleGoes) {
  struct Case {
    const char* name;
    std::vector<RowCol> bubbles;
    RowCol target, placed;
  };
  std::vector<RowCol> ringed;
  GetAround(5, 4, ringed);
  std::vector<RowCol> filledAndRinged = ringed;
  // With the neighbours and the centre all taken, both the target and the fallback around it fail.
  filledAndRinged.push_back({5, 4});
  const Case cases[] = {
      {"its own cell, still beside a bubble", {{4, 4}}, {5, 4}, {5, 4}},
      {"nothing beside it any more: dropped", {{2, 2}}, {5, 4}, NO_CELL},
      {"a shot took the cell: its first free neighbour", {{4, 4}, {5, 4}}, {5, 4}, {5, 3}},
      {"a shot took the cell and nothing is free around it", filledAndRinged, {5, 4}, NO_CELL},
      {"outside the grid", {{0, 4}}, {-1, 4}, NO_CELL},
  };
  for (const Case& c : cases) {
    BoardModel board;
    for (RowCol rc : c.bubbles) board.place(rc, BoardCell{BubbleKind::Plain, BubbleColor::Red});
    // The result is compared without placing anything. In the last case (0, 4) is occupied right
    // below the target, yet a target outside the grid still gives NO_CELL.
    EXPECT_EQ(placeThrown(board, c.target), c.placed) << c.name;
  }
}

}  // namespace
