/*
 * Finds the cell under a screen point and lists the cells one or two steps from a given cell. Both
 * depend on odd rows lying one radius further right, so the parity of the row decides which
 * columns touch.
 */
#include "board/Grid.h"

namespace {

void appendIfValid(int32_t row, int32_t col, std::vector<RowCol>& out) {
  if (IsValidPos(row, col)) out.push_back({row, col});
}

}  // namespace

RowCol GetRowColByPos(const BoardGeometry& g, int32_t x, int32_t y) {
  const float r = g.radius;
  float d = g.topLine() - static_cast<float>(y);
  float t = static_cast<float>(static_cast<int32_t>(d)) - r;
  float q = t / g.rowPitch();
  // Adding 0.5 before the cut rounds to the nearest row. With the default geometry and y = 500, t
  // is 76 and q about 1.83, which gives row 2.
  int32_t row = static_cast<int32_t>(static_cast<double>(q) + 0.5);
  float e = static_cast<float>(x) - g.sideMargin() - g.offsetX - static_cast<float>(row % 2) * r - r;
  int32_t col = static_cast<int32_t>(static_cast<double>(e / (2.0f * r)) + 0.5);
  if (col > BOARD_COLS - 1) col = BOARD_COLS - 1;
  if (col < 0) col = 0;
  return {row, col};
}

RowCol GetRowColByPos(const BoardGeometry& g, eng::Vec2 p) {
  return GetRowColByPos(g, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

void GetAround(int32_t row, int32_t col, std::vector<RowCol>& out) {
  if (!IsValidPos(row, col)) return;
  // The second column touched in the rows above and below: cell (2, 4) meets columns 3 and 4
  // there, cell (3, 4) columns 4 and 5.
  const int32_t d = (row % 2 != 0) ? col + 1 : col - 1;
  appendIfValid(row, col - 1, out);
  appendIfValid(row, col + 1, out);
  appendIfValid(row - 1, col, out);
  appendIfValid(row + 1, col, out);
  appendIfValid(row - 1, d, out);
  appendIfValid(row + 1, d, out);
}

void GetAroundForTwoTier(int32_t row, int32_t col, std::vector<RowCol>& out) {
  if (!IsValidPos(row, col)) return;
  GetAround(row, col, out);
  appendIfValid(row, col - 2, out);
  appendIfValid(row, col + 2, out);
  const bool odd = row % 2 != 0;
  const int32_t c1 = odd ? col - 1 : col - 2;
  const int32_t c2 = odd ? col + 2 : col + 1;
  appendIfValid(row - 1, c1, out);
  appendIfValid(row - 1, c2, out);
  appendIfValid(row + 1, c1, out);
  appendIfValid(row + 1, c2, out);
  for (int32_t i = 0; i < 3; ++i) {
    appendIfValid(row - 2, col - 1 + i, out);
    appendIfValid(row + 2, col - 1 + i, out);
  }
}
