#pragma once
// Shared set-up for the board tests: the geometry of a 480 x 720 screen and a
// compact way to lay out a board.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "play/BoardRules.h"

struct Placed {
  int row, col, kind, color;
  int extra = ExtraMark::None;
};

inline BoardModel makeBoard(std::initializer_list<Placed> bubbles, int topRow = 0) {
  BoardModel board;
  board.topRow = topRow;
  for (const Placed& p : bubbles) {
    BoardCell cell;
    cell.kind = p.kind;
    cell.color = p.color;
    cell.extra = p.extra;
    EXPECT_TRUE(board.place({p.row, p.col}, cell)) << "cell " << p.row << "," << p.col;
  }
  return board;
}

// The start-up geometry of a 480 x 720 screen: no offsets, an unscrolled board.
inline constexpr BoardGeometry SCREEN{};

inline constexpr int P = BubbleKind::Plain;
inline constexpr int RED = BubbleColor::Red;
inline constexpr int BLUE = BubbleColor::Blue;
inline constexpr int GREEN = BubbleColor::Green;
