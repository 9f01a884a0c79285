/*
 * Finds a way over the grid with A*, using a heap of open cells and a list of closed ones.
 * findPath opens the start, then repeatedly closes the cell with the smallest f and lets
 * starSearch open or improve its free neighbours. Once a neighbour of the goal is closed, getPath
 * follows the parent indices back to the start. The heap's items and its slot table must change
 * together, since checkOpen relies on slot to find a cell.
 */
#include "play/AStar.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kStepCost = 10;

// Row by row: with nine columns, column 2 of row 3 is 29.
int cellIndex(int col, int row) { return row * BOARD_COLS + col; }

}  // namespace

// ---- AStarHeap ------------------------------------------------------------------

AStarHeap::AStarHeap() : items(1), slot(static_cast<size_t>(BOARD_ROWS * BOARD_COLS), 0) {}

int AStarHeap::indexOf(int col, int row) const {
  return IsValidPos(row, col) ? slot[static_cast<size_t>(cellIndex(col, row))] : 0;
}

void AStarHeap::setSlot(int i, const AStarItem& item) {
  items[static_cast<size_t>(i)] = item;
  slot[static_cast<size_t>(cellIndex(item.col, item.row))] = i;
}

void AStarHeap::swapItems(int a, int b) {
  // A copy, because the first setSlot overwrites position a.
  const AStarItem first = items[static_cast<size_t>(a)];
  setSlot(a, items[static_cast<size_t>(b)]);
  setSlot(b, first);
}

void AStarHeap::push(const AStarItem& item) {
  items.push_back(item);
  const int i = size();
  // Set before moving up, since an item that needs no swap would otherwise stay marked absent.
  slot[static_cast<size_t>(cellIndex(item.col, item.row))] = i;
  resetSort(i);
}

void AStarHeap::resetSort(int i) {
  while (i > 1 && at(i).f < at(i / 2).f) {
    swapItems(i, i / 2);
    i /= 2;
  }
}

void AStarHeap::sink(int i) {
  for (;;) {
    const int left = 2 * i;
    const int right = left + 1;
    if (left > size()) return;
    int child = left;
    if (right <= size() && at(right).f <= at(left).f) child = right;
    if (at(child).f >= at(i).f) return;
    swapItems(i, child);
    i = child;
  }
}

AStarItem AStarHeap::popTop() {
  const AStarItem top = at(1);
  slot[static_cast<size_t>(cellIndex(top.col, top.row))] = 0;
  const AStarItem last = items.back();
  items.pop_back();
  // When the top was the only item, last is that same item, and its slot must stay 0.
  if (!empty()) {
    setSlot(1, last);
    sink(1);
  }
  return top;
}

// h depends only on the cell, so it is kept. The new g must be smaller than the old one, because
// the item is only moved up.
void AStarHeap::relax(int i, int g, int fid) {
  AStarItem& item = items[static_cast<size_t>(i)];
  item.g = g;
  item.fid = fid;
  item.f = g + item.h;
  resetSort(i);
}

// ---- AStar ------------------------------------------------------------------------

AStar::AStar(const BoardModel& b) : board(b) {}

// From column 2, row 3 to column 5, row 0: dr is 3, dc is 3 and k is 4, so the three rows cover
// two columns and one step remains, giving 40. The other way round in columns, from 5 to 2, k is 2
// and the result is 50. k is even in either parity case, so halving it loses nothing.
int AStar::getH(int col, int row, int endCol, int endRow) {
  const int dr = std::abs(endRow - row);
  const int dc = endCol - col;
  if (row == endRow || col == endCol) return kStepCost * (dr + std::abs(dc));
  int k = dr;
  if ((row % 2 != 0) != (endRow % 2 != 0)) {
    const bool odd = row % 2 != 0;
    // Odd rows sit half a cell to the right: leaving one towards the left (or
    // an even row towards the right) gains the half column at once.
    k = ((odd && dc < 0) || (!odd && dc > 0)) ? dr - 1 : dr + 1;
  }
  return kStepCost * (dr + std::max(std::abs(dc) - k / 2, 0));
}

// h is measured to endCol and endRow, so findPath sets those before opening the start.
void AStar::addToOpen(int col, int row, int g, int fid) {
  AStarItem item;
  item.col = col;
  item.row = row;
  item.g = g;
  item.h = getH(col, row);
  item.fid = fid;
  item.f = item.g + item.h;
  open.push(item);
}

int AStar::checkOpen(int col, int row) const { return open.indexOf(col, row); }

bool AStar::checkClose(int col, int row) const {
  return IsValidPos(row, col) && closedCell[static_cast<size_t>(cellIndex(col, row))];
}

int AStar::addCloseFromOpen() {
  const AStarItem item = open.popTop();
  closed.push_back(item);
  if (IsValidPos(item.row, item.col)) closedCell[static_cast<size_t>(cellIndex(item.col, item.row))] = true;
  // Children store this index as fid; it stays valid because closed only grows during a search.
  return static_cast<int>(closed.size()) - 1;
}

void AStar::starSearch(int c) {
  const AStarItem item = closed[static_cast<size_t>(c)];
  around.clear();
  GetAround(item.row, item.col, around);
  for (RowCol n : around) {
    // Only neighbours are tested for bubbles; the start is opened without this check. Rows beyond
    // the goal's are never entered.
    if (board.occupied(n) || n.row > endRow) continue;
    const int g = item.g + kStepCost;
    if (int i = checkOpen(n.col, n.row); i != 0) {
      if (g < open.at(i).g) open.relax(i, g, c);
    } else if (!checkClose(n.col, n.row)) {
      addToOpen(n.col, n.row, g, c);
    }
  }
}

// The start is recognised by g, not fid: its direct children have fid 0 too, but each step adds 10
// to g.
void AStar::getPath() {
  // Walked from the goal's neighbour back to the start (g 0), then turned
  // round. Parents are closed before their children, so the walk ends.
  path.push_back(closed.back());
  while (path.back().g != 0) path.push_back(closed[static_cast<size_t>(path.back().fid)]);
  std::reverse(path.begin(), path.end());
}

std::vector<AStarItem> AStar::findPath(int sCol, int sRow, int eCol, int eRow) {
  startCol = sCol;
  startRow = sRow;
  endCol = eCol;
  endRow = eRow;
  path.clear();
  if (!IsValidPos(startRow, startCol)) return {};
  // A new heap also zeroes the slot table, so no cell of an earlier search counts as open.
  open = AStarHeap();
  closed.clear();
  closedCell.assign(static_cast<size_t>(BOARD_ROWS * BOARD_COLS), false);

  std::vector<RowCol> goalAround;
  GetAround(endRow, endCol, goalAround);  // empty when the goal is not a valid cell
  addToOpen(startCol, startRow, 0, 0);
  while (!open.empty()) {
    const int c = addCloseFromOpen();
    const AStarItem& item = closed[static_cast<size_t>(c)];
    if (std::find(goalAround.begin(), goalAround.end(), RowCol{item.row, item.col}) != goalAround.end()) {
      getPath();
      break;
    }
    starSearch(c);
  }
  open = AStarHeap();
  // path holds copies and survives this, but the fid values in it no longer index anything.
  closed.clear();

  if (path.empty()) return {};
  const AStarItem& last = path.back();
  if (last.col != endCol || last.row != endRow) {
    AStarItem goal;
    goal.col = endCol;
    goal.row = endRow;
    // After cells with g 0, 10 and 20 the goal gets 30; its h is 0, so f equals g.
    goal.g = last.g + kStepCost;
    goal.f = goal.g;
    path.push_back(goal);
  }
  return path;
}
