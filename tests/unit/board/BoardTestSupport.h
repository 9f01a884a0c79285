#pragma once
// Shared set-up for the board tests: the screen globals at their start-up
// values for a 480 x 720 screen, restored afterwards, and a compact way to lay
// out a board.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "play/BoardRules.h"
#include "shell/Globals.h"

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

class ScreenGlobals : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {OFFSET_X, OFFSET_Y, fRise, winSize_Width, winSize_Height};
    OFFSET_X = 0;
    OFFSET_Y = 0;
    fRise = 0;
    winSize_Width = 480;
    winSize_Height = 720;
  }
  void TearDown() override {
    OFFSET_X = saved_.ox;
    OFFSET_Y = saved_.oy;
    fRise = saved_.rise;
    winSize_Width = saved_.w;
    winSize_Height = saved_.h;
  }

 private:
  struct Saved {
    int ox, oy;
    float rise;
    int w, h;
  } saved_{};
};

inline constexpr int P = BubbleKind::Plain;
inline constexpr int RED = BubbleColor::Red;
inline constexpr int BLUE = BubbleColor::Blue;
inline constexpr int GREEN = BubbleColor::Green;
