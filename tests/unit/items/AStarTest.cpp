#include <gtest/gtest.h>

#include <algorithm>

#include "play/AStar.h"
#include "unit/board/BoardTestSupport.h"

namespace {

BoardModel boardWith(const std::vector<RowCol>& cells) {
  BoardModel board;
  for (RowCol rc : cells) EXPECT_TRUE(board.place(rc, BoardCell{BubbleKind::Plain, BubbleColor::Red}));
  return board;
}

bool touching(const AStarItem& a, const AStarItem& b) {
  std::vector<RowCol> around;
  GetAround(a.row, a.col, around);
  return std::find(around.begin(), around.end(), RowCol{b.row, b.col}) != around.end();
}

// The path a fireball can fly: start first, goal last, each step to a
// touching empty cell, never below the goal row.
void expectFlyable(const BoardModel& board, const std::vector<AStarItem>& path, RowCol start, RowCol goal) {
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ((RowCol{path.front().row, path.front().col}), start);
  EXPECT_EQ((RowCol{path.back().row, path.back().col}), goal);
  EXPECT_EQ(path.front().g, 0);
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_FALSE(board.occupied({path[i].row, path[i].col})) << i;
    EXPECT_LE(path[i].row, goal.row) << i;
    if (i > 0) {
      EXPECT_TRUE(touching(path[i - 1], path[i])) << i;
    }
  }
}

TEST(AStarH, Examples) {
  struct Case {
    RowCol from, to;
    int h;
  };
  const Case cases[] = {
      {{3, 2}, {3, 7}, 50},   // same row: 10 a column
      {{2, 4}, {6, 4}, 40},   // same column: 10 a row
      {{1, 0}, {6, 5}, 70},   // odd to even, dc > 0: k = dr + 1 = 6
      {{2, 0}, {5, 4}, 60},   // even to odd, dc > 0: k = dr - 1 = 2
      {{2, 0}, {6, 8}, 100},  // same parity: k = dr = 4
      {{6, 8}, {2, 0}, 100},
      {{1, 3}, {2, 0}, 40},   // odd to even, dc < 0: k = dr - 1 = 0
      {{1, 0}, {2, 1}, 10},   // the diagonal below an odd row
  };
  for (const Case& c : cases)
    EXPECT_EQ(AStar::getH(c.from.col, c.from.row, c.to.col, c.to.row), c.h)
        << "(" << c.from.row << "," << c.from.col << ") to (" << c.to.row << "," << c.to.col << ")";
}

TEST(AStarPath, CellTouchingTheGoalGivesTwoItems) {
  BoardModel board;
  AStar search(board);
  const std::vector<AStarItem> path = search.findPath(4, 9, 4, 10);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ((RowCol{path[0].row, path[0].col}), (RowCol{9, 4}));
  EXPECT_EQ((RowCol{path[1].row, path[1].col}), (RowCol{10, 4}));
}

TEST(AStarPath, StraightDownAnEmptyBoard) {
  BoardModel board;
  AStar search(board);
  const std::vector<AStarItem> path = search.findPath(4, 2, 4, 12);
  expectFlyable(board, path, {2, 4}, {12, 4});
  EXPECT_EQ(path.size(), 11u);  // one cell a row: the shortest way
}

TEST(AStarPath, EnclosedCellHasNoPath) {
  std::vector<RowCol> ring;
  GetAround(5, 4, ring);
  ASSERT_EQ(ring.size(), 6u);
  BoardModel board = boardWith(ring);
  AStar search(board);
  EXPECT_TRUE(search.findPath(4, 5, 4, 12).empty());
}

TEST(AStarPath, WindsThroughTheOnlyGap) {
  std::vector<RowCol> wall;
  for (int col = 0; col < BOARD_COLS - 1; ++col) wall.push_back({6, col});  // gap at column 8
  BoardModel board = boardWith(wall);
  AStar search(board);
  const std::vector<AStarItem> path = search.findPath(0, 3, 0, 12);
  expectFlyable(board, path, {3, 0}, {12, 0});
  EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](const AStarItem& i) { return i.row == 6 && i.col == 8; }));
}

TEST(AStarPath, NeverGoesBelowTheGoalRow) {
  // The only way round would pass row 9, below the goal's row 8.
  std::vector<RowCol> cells;
  for (int col = 0; col < BOARD_COLS; ++col) cells.push_back({7, col});
  cells.push_back({8, 1});
  BoardModel board = boardWith(cells);
  AStar search(board);
  EXPECT_TRUE(search.findPath(0, 8, 4, 8).empty());
}

TEST(AStarPath, OutsideTheGridHasNoPath) {
  BoardModel board;
  AStar search(board);
  EXPECT_TRUE(search.findPath(4, -1, 4, 12).empty());
  EXPECT_TRUE(search.findPath(4, 3, 4, BOARD_ROWS).empty());  // the goal is no cell: nothing is its neighbour
}

TEST(AStarPath, SearchIsRepeatable) {
  std::vector<RowCol> wall;
  for (int col = 1; col < BOARD_COLS; ++col) wall.push_back({5, col});
  BoardModel board = boardWith(wall);
  AStar search(board);
  const std::vector<AStarItem> first = search.findPath(8, 2, 4, 11);
  const std::vector<AStarItem> second = search.findPath(8, 2, 4, 11);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i].row == second[i].row && first[i].col == second[i].col);
  expectFlyable(board, first, {2, 8}, {11, 4});
}

AStarItem item(int col, int f) {
  AStarItem i;
  i.col = col;
  i.row = 0;
  i.f = f;
  i.h = f;
  return i;
}

TEST(AStarHeapOrder, EqualChildrenGiveTheRightOne) {
  AStarHeap heap;
  heap.push(item(0, 1));
  heap.push(item(1, 3));
  heap.push(item(2, 3));
  heap.push(item(3, 9));
  EXPECT_EQ(heap.popTop().col, 0);
  // Item 3 went to the top and sank towards the right child of the tie.
  EXPECT_EQ(heap.at(1).col, 2);
  EXPECT_EQ(heap.at(2).col, 1);
  EXPECT_EQ(heap.at(3).col, 3);
  EXPECT_EQ(heap.indexOf(3, 0), 3);
  EXPECT_EQ(heap.indexOf(0, 0), 0);
}

TEST(AStarHeapOrder, EqualParentStaysAbove) {
  AStarHeap heap;
  heap.push(item(0, 4));
  heap.push(item(1, 4));  // not strictly smaller: no swap
  EXPECT_EQ(heap.at(1).col, 0);
  heap.push(item(2, 2));
  EXPECT_EQ(heap.at(1).col, 2);
  EXPECT_EQ(heap.indexOf(0, 0), 3);
}

TEST(AStarHeapOrder, SinkStopsAtAnEqualChild) {
  AStarHeap heap;
  heap.push(item(0, 1));
  heap.push(item(1, 5));
  heap.push(item(2, 6));
  heap.push(item(3, 5));  // below col 1, equal: stays there
  EXPECT_EQ(heap.popTop().col, 0);
  // col 3 (f5) at the top: children col 1 (f5) and col 2 (f6); 5 is not below 5.
  EXPECT_EQ(heap.at(1).col, 3);
}

TEST(AStarHeapOrder, RelaxMovesUpAndPopsInOrder) {
  AStarHeap heap;
  for (int col = 0; col < 7; ++col) heap.push(item(col, 10 + col));
  heap.relax(heap.indexOf(6, 0), -8, 0);  // f = g + h = -8 + 16 = 8
  EXPECT_EQ(heap.at(1).col, 6);
  EXPECT_EQ(heap.at(1).f, 8);
  std::vector<int> order;
  while (!heap.empty()) order.push_back(heap.popTop().col);
  EXPECT_EQ(order, (std::vector<int>{6, 0, 1, 2, 3, 4, 5}));
}

}  // namespace
