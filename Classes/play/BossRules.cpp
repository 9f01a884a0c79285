/*
 * Picks a boss's creature and the cells its throws aim at and land in. It keeps no state: the
 * board comes in read-only and chance through the draw callbacks. bossAttack chooses the target at
 * the start of a throw, and placeThrown checks it again on arrival, since the board may have
 * changed.
 */
#include "play/BossRules.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "data/DataManager.h"

namespace BossRules {

namespace {

// Rows searched by a throw, counted down from rowMax.
constexpr int kCandidateRows = 8;

// draw(n) must return 0 to n - 1, because its result is used as an index.
template <class T>
void shuffle(std::vector<T>& items, const IndexDraw& draw) {
  for (size_t i = 1; i < items.size(); ++i)
    std::swap(items[i], items[static_cast<size_t>(draw(static_cast<int>(i + 1)))]);
}

bool touchesBubble(const BoardModel& board, RowCol cell) {
  std::vector<RowCol> around;
  GetAround(cell.row, cell.col, around);
  return std::any_of(around.begin(), around.end(), [&](RowCol n) { return board.occupied(n); });
}

bool freeAndHanging(const BoardModel& board, RowCol cell) {
  // Validity is checked first because the row below the lowest bubble can lie off the board.
  return IsValidPos(cell.row, cell.col) && !board.occupied(cell) && touchesBubble(board, cell);
}

}  // namespace

BossLook bossLook(int level) {
  // Areas 1 to 6 cycle through three creatures.
  switch ((DataManager::getAreaByLevel(level) - 1) % 3) {
    case 1: return {4, 4};
    case 2: return {6, 3};
    default: return {1, 5};
  }
}

std::string bossStem(int level) { return "Anim/Boss_" + std::to_string(bossLook(level).number); }

std::optional<BossThrow> bossAttack(const BoardModel& board, int level, const IndexDraw& draw,
                                    const ColorDraw& color) {
  int lowest = -1;
  for (RowCol rc : board.bubbles) lowest = std::max(lowest, rc.row);
  if (lowest < 0) return std::nullopt;
  std::vector<int> rows;
  const int below = lowest + 1;
  // With the lowest bubble in row 10 this takes rows 11 down to 4; with it in row 2, just 3 down
  // to 0.
  for (int r = below; r >= std::max(below - (kCandidateRows - 1), 0); --r) rows.push_back(r);
  shuffle(rows, draw);
  for (int row : rows) {
    std::vector<int> cols(BOARD_COLS);
    std::iota(cols.begin(), cols.end(), 0);
    shuffle(cols, draw);
    for (int col : cols) {
      if (!freeAndHanging(board, {row, col})) continue;
      BossThrow t;
      t.cell = {row, col};
      t.color = color();
      // A draw of 8 rolls 9 and gives a mystery bubble; a draw of 9 rolls 10 and keeps the colour.
      if (level >= kMysteryFromLevel && draw(100) + 1 <= kMysteryChance) t.color = BubbleColor::Mystery;
      return t;
    }
  }
  return std::nullopt;
}

RowCol placeThrown(const BoardModel& board, RowCol target) {
  if (!IsValidPos(target.row, target.col)) return NO_CELL;
  // An empty target may have lost its neighbours during the flight; the bubble is then dropped.
  if (!board.occupied(target)) return touchesBubble(board, target) ? target : NO_CELL;
  std::vector<RowCol> around;
  GetAround(target.row, target.col, around);
  for (RowCol n : around)
    if (!board.occupied(n)) return n;
  return NO_CELL;
}

}  // namespace BossRules
