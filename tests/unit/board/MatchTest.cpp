/*
 * Checks what a shot does once it sits on the bubble board: which cells match, which bubbles react
 * beside it, what is removed, and what then falls. Tests fill a BoardModel and, for matching, pass
 * it to land, which places the shot, unlinks the board and asks for the clear list. That list
 * feeds clearUpBubbles, and getFallList then reads the board that is left. The expected lists are
 * compared element by element, so they fix the order of cells as well as their membership. Random
 * boards are also checked against a separate breadth-first walk.
 */
#include <algorithm>
#include <random>
#include <string>

#include "BoardTestSupport.h"

namespace {

using namespace BoardRules;
using Cells = std::vector<RowCol>;

constexpr int SPLIT = BubbleKind::Split;
constexpr int DYE = BubbleKind::Dye;
constexpr int DUAL = BubbleKind::Dual;
constexpr int SIGN = BubbleKind::Sign;
constexpr int LASER = BubbleKind::Laser;
constexpr int VIRUS = BubbleKind::Virus;
constexpr int FRAG = BubbleKind::Fragile;
constexpr int WALL = BubbleKind::Wall;

// Handed to getClearList as its draw callback, so a test fails as soon as a match asks for a draw.
// ADD_FAILURE does not stop the test, hence the return value.
int noDraw() {
  ADD_FAILURE() << "no rotating laser here";
  return 0;
}

// The landed shot is placed last, as the landing appends it to the board.
MatchOutcome land(BoardModel& board, Placed shot) {
  board.place({shot.row, shot.col}, BoardCell{shot.kind, shot.color, shot.extra});
  // Comes after the shot is placed and before the match, so the shot's own cell is included.
  board.allUnlink();
  return getClearList(board, {shot.row, shot.col}, noDraw);
}

// One row of the table: the board is placed in the listed order, then the shot, and clear must
// equal the resulting list in order.
struct MatchCase {
  std::string name;
  // After row, column and kind comes the colour, or the variant for kinds such as laser, sign and
  // wall. The optional last value is a dual bubble's second colour.
  std::vector<Placed> board;
  Placed shot;  // all shots land in (4, 4), whose neighbours are (4,3) (4,5) (3,4) (5,4) (3,3) (5,3)
  Cells clear;
  // Stays -1 when the shot touches no sign; otherwise it is the variant of the sign beside it.
  int touchedSign = -1;
};

TEST(BoardMatch, ClearLists) {
  const int RAINBOW = BubbleColor::Rainbow, MYSTERY = BubbleColor::Mystery;
  // A group counts from three cells, the shot included, and is listed breadth first in GetAround
  // order. In the case with two rainbow passes, blue takes (4,3) and (3,4) beside the shot, then
  // (4,2) behind them; green adds (4,5) and (4,6) and does not list the dual at (3,4) again.
  const MatchCase cases[] = {
      {"a pair with the shot does not count", {{4, 3, P, RED}}, {4, 4, P, RED}, {}},
      {"three of a colour", {{4, 3, P, RED}, {4, 2, P, RED}, {4, 5, P, BLUE}}, {4, 4, P, RED},
       {{4, 4}, {4, 3}, {4, 2}}},
      {"the group runs through split, dye, dual and timer bubbles of the colour",
       {{4, 3, SPLIT, RED}, {4, 2, DYE, RED}, {4, 1, DUAL, BLUE, RED}, {4, 0, BubbleKind::Timer, RED}},
       {4, 4, P, RED}, {{4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0}}},
      {"viruses, walls and colour-change bubbles never join",
       {{4, 3, VIRUS, RED}, {4, 5, WALL, RED}, {3, 4, BubbleKind::ColorChange, RED}, {5, 4, P, RED}},
       {4, 4, P, RED}, {}},
      {"a rainbow shot takes two groups of two",
       {{4, 3, P, BLUE}, {4, 2, P, BLUE}, {4, 5, P, BubbleColor::Yellow}, {4, 6, P, BubbleColor::Yellow}},
       {4, 4, P, RAINBOW}, {{4, 4}, {4, 3}, {4, 2}, {4, 5}, {4, 6}}},
      {"a bubble linked by two rainbow passes goes once",
       {{4, 3, P, BLUE}, {4, 2, P, BLUE}, {4, 5, P, GREEN}, {4, 6, P, GREEN}, {3, 4, DUAL, BLUE, GREEN}},
       {4, 4, P, RAINBOW}, {{4, 4}, {4, 3}, {3, 4}, {4, 2}, {4, 5}, {4, 6}}},
      {"a dual shot matches each colour", {{4, 3, P, RED}, {4, 2, P, RED}, {4, 5, P, BLUE}, {4, 6, P, BLUE}},
       {4, 4, DUAL, RED, BLUE}, {{4, 4}, {4, 3}, {4, 2}, {4, 5}, {4, 6}}},
      {"a dual shot with only pairs", {{4, 3, P, RED}, {4, 5, P, BLUE}}, {4, 4, DUAL, RED, BLUE}, {}},
      {"a rainbow on the board joins any colour", {{4, 3, P, RAINBOW}, {4, 2, P, RED}}, {4, 4, P, RED},
       {{4, 4}, {4, 3}, {4, 2}}},
      {"a mystery bubble breaks a chain", {{4, 3, P, MYSTERY}, {4, 2, P, RED}, {4, 5, P, RED}}, {4, 4, P, RED}, {}},
      {"a mystery shot joins rainbows only", {{4, 3, P, RAINBOW}, {4, 2, P, RAINBOW}}, {4, 4, P, MYSTERY},
       {{4, 4}, {4, 3}, {4, 2}}},
      {"a mystery shot beside a pair of one colour", {{4, 3, P, RED}, {4, 2, P, RED}}, {4, 4, P, MYSTERY}, {}},
      {"a laser beside fires without a group",
       {{4, 3, LASER, LaserVariant::Left}, {4, 1, P, BLUE}, {4, 0, P, BLUE}}, {4, 4, P, RED},
       {{4, 3}, {4, 1}, {4, 0}}},
      {"a sign beside is taken without a group", {{3, 4, SIGN, SignVariant::Fall}}, {4, 4, P, RED}, {{3, 4}},
       SignVariant::Fall},
      {"laser cells first, then the group, then the sign",
       {{4, 3, P, RED}, {4, 2, P, RED}, {3, 4, SIGN, SignVariant::Death}, {4, 5, LASER, LaserVariant::Right},
        {4, 7, P, BLUE}},
       {4, 4, P, RED}, {{4, 5}, {4, 7}, {4, 4}, {4, 3}, {4, 2}, {3, 4}}, SignVariant::Death},
      {"a colour-change shot only dyes", {{4, 3, P, RED}, {4, 5, P, RED}, {4, 2, P, BubbleColor::Cyan}},
       {4, 4, BubbleKind::ColorChange, BubbleColor::Cyan}, {}},
      {"a colour-change shot fires a laser beside it and notes a sign",
       {{4, 3, LASER, LaserVariant::Left}, {4, 1, P, BLUE}, {3, 4, SIGN, SignVariant::Rise}},
       {4, 4, BubbleKind::ColorChange, BubbleColor::Cyan}, {{4, 3}, {4, 1}}, SignVariant::Rise},
      {"a bomb clears its area", {{4, 3, P, RED}, {2, 4, P, BLUE}}, {4, 4, BubbleKind::Bomb, 0}, {{4, 4}, {4, 3}, {2, 4}}},
  };
  for (const MatchCase& c : cases) {
    BoardModel board;
    for (const Placed& p : c.board) board.place({p.row, p.col}, BoardCell{p.kind, p.color, p.extra});
    MatchOutcome out = land(board, c.shot);
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name
    // tells which one failed.
    EXPECT_EQ(out.clearList, c.clear) << c.name;
    EXPECT_EQ(out.touchedSign, c.touchedSign) << c.name;
  }
}

TEST(BoardMatch, LinkCountsAndRatedBubbles) {
  BoardModel board = makeBoard({{4, 3, P, RED}, {5, 4, P, BLUE}, {5, 5, P, BLUE}});
  MatchOutcome pair = land(board, {4, 4, P, RED});
  EXPECT_TRUE(pair.clearList.empty());
  // Two cells are too few for a group, so the pass leaves no link on the neighbour.
  EXPECT_EQ(board.at({4, 3})->linkCount, 0);
  // Every bubble a pass reaches is rated, even in a pair that does not count.
  EXPECT_EQ(pair.rated, (Cells{{4, 3}}));

  // The dual shot makes one pass per colour, blue first. Blue reaches (4,3), (4,5) and (4,6); red
  // reaches (4,3) again and then (4,2).
  BoardModel dual = makeBoard({{4, 3, DUAL, RED, BLUE}, {4, 2, P, RED}, {4, 5, P, BLUE}, {4, 6, P, BLUE}});
  MatchOutcome both = land(dual, {4, 4, DUAL, BLUE, RED});
  EXPECT_EQ(both.clearList, (Cells{{4, 4}, {4, 3}, {4, 5}, {4, 6}, {4, 2}}));
  EXPECT_EQ(dual.at({4, 3})->linkCount, 2);
  // Unlike the clear list, rated keeps one entry per pass, so (4,3) shows up twice, matching its
  // link count of 2. The shot itself is not rated.
  EXPECT_EQ(both.rated, (Cells{{4, 3}, {4, 5}, {4, 6}, {4, 3}, {4, 2}}));
}

TEST(BoardMatch, SplitAndDyeReactOnlyOutsideTheGroup) {
  // Inside a group of three they pop with it.
  BoardModel inGroup = makeBoard({{4, 3, SPLIT, RED}, {4, 5, DYE, RED}});
  MatchOutcome popped = land(inGroup, {4, 4, P, RED});
  EXPECT_EQ(popped.clearList, (Cells{{4, 4}, {4, 3}, {4, 5}}));
  EXPECT_TRUE(popped.splits.empty());
  EXPECT_TRUE(popped.dyes.empty());

  // A split of the shot's colour that only pairs with it reacts and stays.
  BoardModel pair = makeBoard({{4, 3, SPLIT, RED}, {3, 3, P, BLUE}});
  MatchOutcome split = land(pair, {4, 4, P, RED});
  EXPECT_TRUE(split.clearList.empty());
  ASSERT_EQ(split.splits.size(), 1u);
  // The six cells around the split are divided in GetAround order: the occupied ones are bumped,
  // and the empty ones each get a new plain red bubble.
  EXPECT_EQ(split.splits[0].bumped, (Cells{{4, 4}, {3, 3}}));
  EXPECT_EQ(split.splits[0].created, (Cells{{4, 2}, {5, 3}, {3, 2}, {5, 2}}));
  EXPECT_EQ(*pair.at({4, 3}), (BoardCell{P, RED}));
  for (RowCol rc : split.splits[0].created) EXPECT_EQ(*pair.at(rc), (BoardCell{P, RED}));
  // Two bubbles at the start, the shot, and four created.
  EXPECT_EQ(pair.bubbles.size(), 7u);

  // A blue dye touched by a red shot dyes the plain bubbles around it, the shot included.
  BoardModel dye = makeBoard({{4, 3, DYE, BLUE}, {4, 2, P, RED}, {3, 3, P, BubbleColor::Rainbow},
                              {5, 3, WALL, WallVariant::Wood}});
  MatchOutcome dyed = land(dye, {4, 4, P, RED});
  EXPECT_TRUE(dyed.clearList.empty());
  ASSERT_EQ(dyed.dyes.size(), 1u);
  // The shot at (4,4), the red at (4,2) and the rainbow at (3,3) change colour. The wall is left
  // out, and so is the dye's own cell, although it also ends up plain blue.
  EXPECT_EQ(dyed.dyes[0].dyed.size(), 3u);
  EXPECT_EQ(dyed.dyes[0].dyed[2].cell, (RowCol{3, 3}));
  EXPECT_EQ(dyed.dyes[0].dyed[2].index, 3);
  for (RowCol rc : {RowCol{4, 3}, RowCol{4, 2}, RowCol{4, 4}, RowCol{3, 3}})
    EXPECT_EQ(*dye.at(rc), (BoardCell{P, BLUE})) << rc.row << "," << rc.col;
  EXPECT_EQ(*dye.at({5, 3}), (BoardCell{WALL, WallVariant::Wood}));
}

// Recolouring does not start a match: the three touching cyan bubbles stay on the board, in line
// with the empty clear list of the colour-change case in ClearLists.
TEST(BoardMatch, ColourChangeShotBecomesPlainAndRecolours) {
  BoardModel board = makeBoard({{4, 3, P, RED}, {4, 5, P, RED}});
  land(board, {4, 4, BubbleKind::ColorChange, BubbleColor::Cyan});
  for (RowCol rc : {RowCol{4, 3}, RowCol{4, 4}, RowCol{4, 5}})
    EXPECT_EQ(*board.at(rc), (BoardCell{P, BubbleColor::Cyan}));
}

TEST(BoardClear, VirusesGoWithPoppedPlainBubbles) {
  // (3,3) touches the plain (4,4) and (4,3); (3,1) touches only the timer (4,2).
  BoardModel board = makeBoard(
      {{4, 4, P, RED}, {4, 3, P, RED}, {4, 2, BubbleKind::Timer, RED}, {3, 3, VIRUS, BLUE}, {3, 1, VIRUS, BLUE}});
  ClearOutcome out = clearUpBubbles(board, {{4, 4}, {4, 3}, {4, 2}});
  // ASSERT, because the loop below indexes four entries: the three cells passed in plus one virus.
  ASSERT_EQ(out.removals.size(), 4u);
  // The virus comes ahead of the plain bubble that takes it along, and only once although it
  // touches two of them. The timer at (4,2) takes no virus, so (3,1) stays.
  const std::pair<RowCol, RemovalWay> expected[] = {
      {{3, 3}, RemovalWay::Virus}, {{4, 4}, RemovalWay::Match}, {{4, 3}, RemovalWay::Match},
      {{4, 2}, RemovalWay::Match}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(out.removals[i].cell, expected[i].first);
    EXPECT_EQ(out.removals[i].way, expected[i].second);
  }
  EXPECT_EQ(board.bubbles, (Cells{{3, 1}}));
  EXPECT_FALSE(out.keyHit);
}

TEST(BoardClear, BlastsFragilesAndTheKey) {
  BoardModel board = makeBoard({{4, 4, BubbleKind::Bomb, 0}, {4, 3, FRAG, FragileVariant::Key},
                                {4, 2, FRAG, FragileVariant::Coin}});
  ClearOutcome out = clearUpBubbles(board, {{4, 4}, {4, 3}, {7, 7}, {4, 3}, {4, 2}, {-1, 0}});
  ASSERT_EQ(out.removals.size(), 3u);  // empty, repeated and outside cells are skipped
  EXPECT_EQ(out.removals[0].way, RemovalWay::Explosion);
  EXPECT_EQ(out.removals[1].way, RemovalWay::Fragile);
  // The removal carries its own record of the bubble, still readable after the board has lost it.
  EXPECT_EQ(out.removals[2].bubble, (BoardCell{FRAG, FragileVariant::Coin}));
  EXPECT_TRUE(out.keyHit);
  EXPECT_TRUE(board.bubbles.empty());
}

// topRow is the ceiling row that bubbles hang from; falls is expected row by row, left to right.
struct FallCase {
  std::string name;
  int topRow;
  std::vector<Placed> board;
  Cells falls;
};

TEST(BoardFall, WhatHangsFromTheCeiling) {
  const FallCase cases[] = {
      {"held through a wall, a loose cluster falls",
       0, {{0, 4, P, RED}, {1, 4, WALL, WallVariant::Diamond}, {2, 4, P, BLUE}, {5, 1, P, RED}, {5, 0, P, RED}},
       {{5, 0}, {5, 1}}},
      {"every kind holds: fragile, sign, virus", 0,
       {{0, 0, FRAG, FragileVariant::Air}, {1, 0, SIGN, SignVariant::Rise}, {2, 0, VIRUS, RED}, {3, 0, P, RED}}, {}},
      {"an empty ceiling row lets everything fall, row by row", 0,
       {{3, 5, P, RED}, {1, 3, P, RED}, {1, 2, P, BLUE}, {2, 8, P, RED}}, {{1, 2}, {1, 3}, {2, 8}, {3, 5}}},
      {"the ceiling is the top laid-out row; rows above it are not looked at", 20,
       {{10, 0, P, RED}, {20, 4, P, RED}, {21, 4, P, RED}, {22, 4, P, RED}, {23, 0, P, BLUE}, {159, 8, P, RED}},
       {{23, 0}, {159, 8}}},
      {"a long chain down and back up holds",
       0, {{0, 8, P, RED}, {1, 8, P, RED}, {2, 8, P, RED}, {3, 8, P, RED}, {4, 8, P, RED}, {4, 7, P, RED},
           {4, 6, P, RED}, {3, 5, P, RED}, {2, 5, P, RED}},
       {}},
  };
  for (const FallCase& c : cases) {
    BoardModel board;
    board.topRow = c.topRow;
    for (const Placed& p : c.board) board.place({p.row, p.col}, BoardCell{p.kind, p.color});
    EXPECT_EQ(getFallList(board), c.falls) << c.name;
  }
}

TEST(BoardFall, AfterAClearTheCutOffPartFalls) {
  // Shot at (2,4) completes red (1,4) (2,3); the blue (3,4) hung only from them.
  BoardModel board = makeBoard({{0, 0, P, BLUE}, {0, 1, P, BLUE}, {1, 4, P, RED}, {2, 3, P, RED},
                                {0, 4, P, RED}, {3, 4, P, BLUE}, {1, 0, P, BLUE}});
  MatchOutcome out = land(board, {2, 4, P, RED});
  EXPECT_EQ(out.clearList, (Cells{{2, 4}, {2, 3}, {1, 4}, {0, 4}}));
  // The matched cells must leave the board first. With them in place, (3,4) would still hang
  // through (2,4) and (1,4) from (0,4).
  clearUpBubbles(board, out.clearList);
  EXPECT_EQ(getFallList(board), (Cells{{3, 4}}));
}

// What hangs from the ceiling, found the plain way: a breadth-first walk from
// the occupied cells of the ceiling row through touching occupied cells.
Cells fallByWalk(const BoardModel& board) {
  // A negative topRow counts as row 0.
  const int top = std::max(board.topRow, 0);
  std::vector<bool> held(BOARD_ROWS * BOARD_COLS, false);
  Cells front;
  for (int col = 0; col < BOARD_COLS; ++col)
    if (top < BOARD_ROWS && board.occupied({top, col})) {
      front.push_back({top, col});
      // Marking a cell when it is queued, not when it is visited, keeps it from entering twice and
      // lets the walk end.
      held[BoardModel::cellIndex({top, col})] = true;
    }
  // Indexed because front grows inside the loop, and push_back may invalidate iterators.
  for (size_t i = 0; i < front.size(); ++i) {
    Cells around;
    GetAround(front[i].row, front[i].col, around);
    // The walk may step above the ceiling, but from there it can only come back to the ceiling
    // row, whose occupied cells are held already, so the result is unchanged.
    for (RowCol n : around)
      if (board.occupied(n) && !held[BoardModel::cellIndex(n)]) {
        held[BoardModel::cellIndex(n)] = true;
        front.push_back(n);
      }
  }
  // With no bubbles at or below the ceiling, last stays above top and the loop below does not run.
  int last = top - 1;
  for (RowCol rc : board.bubbles) last = std::max(last, rc.row);
  Cells fall;
  for (int row = top; row <= std::min(last, BOARD_ROWS - 1); ++row)
    for (int col = 0; col < BOARD_COLS; ++col)
      if (board.occupied({row, col}) && !held[BoardModel::cellIndex({row, col})]) fall.push_back({row, col});
  return fall;
}

TEST(BoardFall, RandomBoardsFallAsAPlainWalkFromTheCeilingSays) {
  // Boards of every density, tall and short, with a ceiling lower than row 0
  // and bubbles above it, bottom rows at the grid's end: chains that wind down
  // and back up, and ones that only join through a row above the ceiling.
  std::mt19937 rng(1224);
  // The fixed seed gives the same boards on each run, as long as the draws keep their order. Each
  // entry of tops gets 80 rounds, with 2 to 71 rows filled at 30 to 89 percent. For a ceiling of
  // 20, filling starts at row 18.
  for (int round = 0; round < 400; ++round) {
    BoardModel board;
    const int tops[] = {0, 0, 3, 20, 158};
    board.topRow = tops[round % 5];
    const int rows = 2 + static_cast<int>(rng() % 70);
    const int first = std::max(board.topRow - 2, 0);
    const unsigned density = 30 + rng() % 60;
    for (int row = first; row < std::min(first + rows, BOARD_ROWS); ++row)
      for (int col = 0; col < BOARD_COLS; ++col)
        if (rng() % 100 < density) board.place({row, col}, BoardCell{P, RED});
    EXPECT_EQ(getFallList(board), fallByWalk(board)) << "round " << round;
  }
}

// Only the six touching cells count. Row 3 is odd, so its diagonals lean right: (2,5) touches the
// sign, the sign's own cell does not count, and (4,6) is one column past the neighbour (4,5).
TEST(BoardSigns, MarkAround) {
  BoardModel board = makeBoard({{3, 4, SIGN, SignVariant::Death}});
  EXPECT_TRUE(isMarkAround(board, {4, 4}));
  EXPECT_TRUE(isMarkAround(board, {2, 5}));
  EXPECT_FALSE(isMarkAround(board, {3, 4}));
  EXPECT_FALSE(isMarkAround(board, {4, 6}));
}

}  // namespace
