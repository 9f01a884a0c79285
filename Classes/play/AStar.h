#pragma once
// The fireball's path: an A* search over the honeycomb from the tapped cell to
// the cell above the launcher, winding between the board's bubbles.
//
// Every step costs 10. The open list is a binary min-heap on f, and its tie
// rules decide which of several equally good paths is flown, so they are
// fixed: moving up swaps only on a strictly smaller f; moving down takes the
// right child when both children are equal, and swaps only on a strictly
// smaller f. Neighbours are expanded in GetAround order.
#include <vector>

#include "board/Grid.h"
#include "play/BoardRules.h"

// One cell of the search.
struct AStarItem {
  int col = 0;
  int row = 0;
  int g = 0;    // cost from the start, 10 a step
  int h = 0;    // estimate to the goal (AStar::getH)
  int fid = 0;  // index of the parent in the closed list (0 for the start)
  int f = 0;    // g + h, the open list's key
};

// The open list: a 1-based binary min-heap on f (index 0 is never used). It
// also knows where each grid cell sits in it, so a look-up is constant time.
class AStarHeap {
 public:
  AStarHeap();
  // Number of items held (the unused index 0 not counted).
  int size() const { return static_cast<int>(items.size()) - 1; }
  bool empty() const { return size() == 0; }
  // 1-based.
  const AStarItem& at(int i) const { return items[static_cast<size_t>(i)]; }
  // Index of the item of a valid cell, 0 when it is not in the heap.
  int indexOf(int col, int row) const;
  // Appends an item of a valid cell not yet in the heap and moves it up.
  void push(const AStarItem& item);
  // Takes the smallest f (index 1) out: the last item goes to index 1 and sinks.
  // The heap must not be empty.
  AStarItem popTop();
  // A better path to the item at i: new g and parent, f = g + h, and it moves up.
  void relax(int i, int g, int fid);

 private:
  void resetSort(int i);  // moves up
  void sink(int i);
  void swapItems(int a, int b);
  void setSlot(int i, const AStarItem& item);
  std::vector<AStarItem> items;
  std::vector<int> slot;  // per cell: index in items, 0 when absent
};

class AStar {
 public:
  // The board's bubbles are the obstacles; the board must outlive the search.
  explicit AStar(const BoardModel& board);

  // The path from the start cell to the goal cell, start first, goal last;
  // empty when there is none. The search ends as soon as it closes a
  // neighbour of the goal; the goal cell itself is then appended.
  std::vector<AStarItem> findPath(int startCol, int startRow, int endCol, int endRow);

  // Estimate from (col, row) to (endCol, endRow): steps along a row plus the
  // rows, less the half columns the row changes already cover.
  static int getH(int col, int row, int endCol, int endRow);

 private:
  int getH(int col, int row) const { return getH(col, row, endCol, endRow); }
  void addToOpen(int col, int row, int g, int fid);
  // Index in the open heap of a cell, 0 when it is not there.
  int checkOpen(int col, int row) const;
  bool checkClose(int col, int row) const;
  // Moves the heap's top to the closed list; returns its closed index.
  int addCloseFromOpen();
  void starSearch(int c);
  void getPath();

  const BoardModel& board;
  int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
  AStarHeap open;
  std::vector<AStarItem> closed;
  std::vector<AStarItem> path;
  std::vector<bool> closedCell;  // per cell, so checkClose is constant time
  std::vector<RowCol> around;    // scratch of starSearch
};
