#pragma once
// Boards for the reactive and scrolling tests: cells with their activity flag
// and count, laid out in placement order (oldest first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/board/BoardTestSupport.h"

struct Laid {
  int row, col, kind, color;
  bool inactive = false;
  int time = TIMER_START_COUNT;
};

inline BoardModel layBoard(const std::vector<Laid>& bubbles, int topRow = 0) {
  BoardModel board;
  board.topRow = topRow;
  for (const Laid& l : bubbles) {
    BoardCell cell;
    cell.kind = l.kind;
    cell.color = l.color;
    cell.change = l.inactive;
    cell.time = l.time;
    EXPECT_TRUE(board.place({l.row, l.col}, cell)) << "cell " << l.row << "," << l.col;
  }
  return board;
}

inline std::string cellText(RowCol rc) { return std::to_string(rc.row) + "," + std::to_string(rc.col); }

inline constexpr int VIRUS = BubbleKind::Virus;
inline constexpr int TIMER = BubbleKind::Timer;
inline constexpr int WALL = BubbleKind::Wall;
inline constexpr int SIGN = BubbleKind::Sign;
inline constexpr int FRAG = BubbleKind::Fragile;
inline constexpr int NEST = BubbleKind::Nest;
inline constexpr int WOOD = WallVariant::Wood;
