#pragma once
// Geometry of the honeycomb: 160 rows of 9 cells hanging from a top line, odd
// rows shifted right by one radius. Free functions without state of their own;
// where a cell lies on screen comes from the BoardGeometry passed in, so a
// cell's position follows the board as it moves.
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

// Where the board lies on the screen: the fit of the play area, the size of a
// bubble, the shot's speed and the board's scroll. The play scene builds one
// from its screen settings; rules and tests can pass any other.
struct BoardGeometry {
  float offsetX = 0;    // the centred 480 x 720 play area, in design pixels
  float offsetY = 0;
  float scale = 0.75f;  // reference (640 x 960) to design pixels
  float width = 480;    // visible design size
  float height = 720;
  float radius = 24;    // of a bubble
  float speed = 30;     // of a shot, per frame
  float rise = 0;       // the board's vertical scroll, up positive

  // y of the top edge of row 0 on an unscrolled board: the top of the field.
  float fieldTop() const { return 800.0f * scale + offsetY; }
  // y of the top edge of row 0 as the board stands.
  float topLine() const { return fieldTop() + rise; }
  // Vertical distance between the centres of neighbouring rows.
  float rowPitch() const { return 2.0f * radius * ROW_PITCH_FACTOR; }
  // How far the centre of row `rows` lies below that of row 0, rounded the way
  // cell positions are (a different float order would move landing cells).
  float rowsDown(int32_t rows) const { return static_cast<float>(2 * rows) * radius * ROW_PITCH_FACTOR; }
  // Gap between the play area's left edge and the first column.
  float sideMargin() const { return 16.0f * scale; }
  // A point given on the reference screen, in design pixels.
  eng::Vec2 designPoint(float x, float y) const { return {x * scale + offsetX, y * scale + offsetY}; }
  constexpr bool operator==(const BoardGeometry&) const = default;
};

constexpr bool IsValidPos(int32_t row, int32_t col) {
  return row >= 0 && row < BOARD_ROWS && col >= 0 && col < BOARD_COLS;
}
// Centre of a cell, in design units (y up).
inline eng::Vec2 GetPosByRowAndCol(const BoardGeometry& g, int32_t row, int32_t col) {
  const float r = g.radius;
  // The remainder keeps the sign of the row: a negative odd row shifts left.
  float x = static_cast<float>(2 * col) * r + r;
  x += static_cast<float>(row % 2) * r;
  x += g.sideMargin();
  x += g.offsetX;
  float y = g.topLine() - (g.rowsDown(row) + r);
  return {x, y};
}

// The cell containing a point. Callers truncate float positions towards zero.
// The row is not clamped (points above the top line give negative rows); the
// column is clamped to 0..8.
RowCol GetRowColByPos(const BoardGeometry& g, int32_t x, int32_t y);
// Convenience for callers holding a float position: truncates, then looks up.
RowCol GetRowColByPos(const BoardGeometry& g, eng::Vec2 p);
// Appends the valid touching cells: left, right, above, below, above-diagonal,
// below-diagonal. Nothing when (row, col) is not valid. Appends, never clears.
void GetAround(int32_t row, int32_t col, std::vector<RowCol>& out);
// Appends the valid cells within two steps (up to 18), touching cells first.
void GetAroundForTwoTier(int32_t row, int32_t col, std::vector<RowCol>& out);
