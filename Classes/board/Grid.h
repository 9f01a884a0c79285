#pragma once
// Geometry of the honeycomb: 160 rows of 9 cells hanging from a top line, odd
// rows shifted right by one radius. Free functions without state of their own;
// they read the screen-fitting globals and the board scroll fRise, so a cell's
// screen position follows the board as it moves.
//
// The neighbour lists come in a fixed order; the rules that walk the board
// break ties by that order, so it must not change.
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

struct RowCol {
  int32_t row = -1;
  int32_t col = -1;
  constexpr bool operator==(const RowCol&) const = default;
};

// (-1, -1): no cell.
inline constexpr RowCol NO_CELL{-1, -1};

inline constexpr int BOARD_ROWS = 160;
inline constexpr int BOARD_COLS = 9;
// Vertical pitch of the rows as a fraction of a diameter. Deliberately this
// single-precision value and not sqrt(3)/2: landing cells depend on it.
inline constexpr float ROW_PITCH_FACTOR = 0.86575985f;

bool IsValidPos(int32_t row, int32_t col);
// Centre of a cell, in design units (y up).
eng::Vec2 GetPosByRowAndCol(int32_t row, int32_t col);
// The cell containing a point. Callers truncate float positions towards zero.
// The row is not clamped (points above the top line give negative rows); the
// column is clamped to 0..8.
RowCol GetRowColByPos(int32_t x, int32_t y);
// Convenience for callers holding a float position: truncates, then looks up.
RowCol GetRowColByPos(eng::Vec2 p);
// Appends the valid touching cells: left, right, above, below, above-diagonal,
// below-diagonal. Nothing when (row, col) is not valid. Appends, never clears.
void GetAround(int32_t row, int32_t col, std::vector<RowCol>& out);
// Appends the valid cells within two steps (up to 18), touching cells first.
void GetAroundForTwoTier(int32_t row, int32_t col, std::vector<RowCol>& out);
