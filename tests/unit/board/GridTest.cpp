#include <algorithm>
#include <set>
#include <utility>

#include "BoardTestSupport.h"
#include "board/Grid.h"

namespace {

using Cells = std::vector<RowCol>;

TEST(GridValidity, OnlyTheRectangleOfRowsAndColumnsIsValid) {
  struct Case { int row, col; bool valid; };
  const Case cases[] = {
      {159, 8, true}, {0, 0, true}, {1, 8, true},  // the ninth cell of an odd row exists
      {160, 0, false}, {-1, 4, false}, {3, 9, false}, {3, -1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
}

TEST(GridGeometry, CellCentres) {
  struct Case { int row, col; float x, y; };
  const Case cases[] = {
      {0, 0, 36, 576},
      {1, 0, 60, 534.44354f},
      {1, 8, 444, 534.44354f},
      {0, 8, 420, 576},
      // Far down the pitch factor shows: with sqrt(3)/2 this would be -3580.92.
      {100, 0, 36, -3579.6475f},
      // A negative odd row shifts left, the remainder keeping the row's sign.
      {-1, 0, 12, 617.55646f},
  };
  for (const Case& c : cases) {
    eng::Vec2 p = GetPosByRowAndCol(SCREEN, c.row, c.col);
    EXPECT_NEAR(p.x, c.x, 1e-3) << c.row << "," << c.col;
    EXPECT_NEAR(p.y, c.y, 1e-3) << c.row << "," << c.col;
  }
}

TEST(GridGeometry, CentresFollowOffsetsAndScroll) {
  BoardGeometry g;
  g.offsetX = 80;
  g.offsetY = 40;
  g.rise = -123.5f;
  eng::Vec2 p = GetPosByRowAndCol(g, 3, 2);
  EXPECT_NEAR(p.x, 60 + 96 + 80, 1e-3);
  EXPECT_NEAR(p.y, 640 - 123.5f - (6 * 24 * 0.86575985f + 24), 1e-3);
}

TEST(GridGeometry, ARisenBoardShiftsCellsAndTheirLookupTogether) {
  // Raised by exactly three row pitches, row 3 sits where row 0 sat; a point
  // keeps its cell under the geometry it was found with and not under another.
  BoardGeometry risen;
  risen.rise = risen.rowsDown(3);
  const eng::Vec2 top = GetPosByRowAndCol(SCREEN, 0, 0);
  const eng::Vec2 third = GetPosByRowAndCol(risen, 3, 0);
  EXPECT_FLOAT_EQ(third.y, top.y);
  EXPECT_EQ(third.x, top.x + 24);  // row 3 is odd: half a cell to the right
  EXPECT_EQ(GetRowColByPos(risen, top), (RowCol{3, 0}));
  EXPECT_EQ(GetRowColByPos(SCREEN, top), (RowCol{0, 0}));
  EXPECT_FLOAT_EQ(risen.topLine(), 600 + 3 * 48 * 0.86575985f);
}

TEST(GridGeometry, EveryCellCentreMapsBackToItsCell) {
  struct Setting { int offset; float rise; float scale; };
  // The last two: a 640 x 960 screen (32-unit bubbles) and a small one.
  const Setting settings[] = {{0, 0.0f, 0.75f}, {0, 333.25f, 0.75f}, {56, -71.3f, 0.75f}, {13, 4000.0f, 0.75f},
                              {80, -517.75f, 1.0f}, {7, 91.5f, 0.5f}};
  for (auto [offset, rise, scale] : settings) {
    BoardGeometry g;
    g.offsetX = static_cast<float>(offset);
    g.offsetY = static_cast<float>(offset / 2);
    g.rise = rise;
    g.scale = scale;
    g.radius = 32 * scale;
    for (int row = 0; row < BOARD_ROWS; ++row) {
      for (int col = 0; col < BOARD_COLS; ++col) {
        eng::Vec2 p = GetPosByRowAndCol(g, row, col);
        ASSERT_EQ(GetRowColByPos(g, p), (RowCol{row, col})) << "offset " << offset << " rise " << rise
                                                             << " scale " << scale;
      }
    }
  }
}

TEST(GridGeometry, PointsOutsideTheBoardAndDeepDown) {
  struct Case { int x, y; RowCol cell; };
  const Case cases[] = {
      {-200, 576, {0, 0}}, {900, 576, {0, 8}},          // beyond the sides, even row
      {-5, 534, {1, 0}},   {479, 534, {1, 8}},          // beyond the sides, odd row
      {-100, -1800, {57, 0}}, {2000, -1800, {57, 8}},
      {200, 620, {0, 3}},                                // 20 above the top line
      {200, 660, {-1, 4}},                               // 60 above it: not clamped
  };
  for (const Case& c : cases) EXPECT_EQ(GetRowColByPos(SCREEN, c.x, c.y), c.cell) << c.x << "," << c.y;
  // Deep down the pitch factor decides the row: 6255 / 41.55647 = 150.52 rounds to
  // row 151, where sqrt(3)/2 would give 150.47 and row 150.
  EXPECT_EQ(GetRowColByPos(SCREEN, 60, 600 - 6279), (RowCol{151, 0}));
  // Far below the board the row is not clamped either.
  EXPECT_GT(GetRowColByPos(SCREEN, 200, -10000).row, 159);
}

TEST(GridGeometry, DistanceBelowTheTopLineIsTruncatedFirst) {
  // 44.9 below the top line would be just past the row boundary at 44.78, but
  // the distance is truncated to 44 before it is divided.
  BoardGeometry g;
  g.rise = 0.9f;
  EXPECT_EQ(GetRowColByPos(g, 36, 556).row, 0);
  EXPECT_EQ(GetRowColByPos(g, 36, 555).row, 1);
}

TEST(GridNeighbours, TouchingCellsInOrder) {
  struct Case { int row, col; Cells expected; };
  const Case cases[] = {
      {0, 0, {{0, 1}, {1, 0}}},
      {0, 8, {{0, 7}, {1, 8}, {1, 7}}},
      {1, 8, {{1, 7}, {0, 8}, {2, 8}}},  // its diagonal column 9 does not exist
      {5, 4, {{5, 3}, {5, 5}, {4, 4}, {6, 4}, {4, 5}, {6, 5}}},
      {4, 4, {{4, 3}, {4, 5}, {3, 4}, {5, 4}, {3, 3}, {5, 3}}},
      {159, 0, {{159, 1}, {158, 0}, {158, 1}}},
      {160, 0, {}},
      {3, -1, {}},
  };
  for (const Case& c : cases) {
    Cells got;
    GetAround(c.row, c.col, got);
    EXPECT_EQ(got, c.expected) << c.row << "," << c.col;
  }
}

TEST(GridNeighbours, TwoStepRing) {
  Cells corner;
  GetAroundForTwoTier(0, 0, corner);
  EXPECT_EQ(corner, (Cells{{0, 1}, {1, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 1}}));

  for (RowCol centre : {RowCol{4, 4}, RowCol{5, 4}}) {
    Cells ring;
    GetAroundForTwoTier(centre.row, centre.col, ring);
    ASSERT_EQ(ring.size(), 18u);
    Cells touching;
    GetAround(centre.row, centre.col, touching);
    EXPECT_TRUE(std::equal(touching.begin(), touching.end(), ring.begin())) << "touching cells first";
    std::set<std::pair<int, int>> distinct;
    for (RowCol rc : ring) distinct.insert({rc.row, rc.col});
    EXPECT_EQ(distinct.size(), 18u);
    EXPECT_EQ(distinct.count({centre.row, centre.col}), 0u);
    // Every cell of the ring is a neighbour of a touching cell (two steps away).
    for (size_t i = 6; i < ring.size(); ++i) {
      bool reached = false;
      for (RowCol t : touching) {
        Cells second;
        GetAround(t.row, t.col, second);
        reached = reached || std::find(second.begin(), second.end(), ring[i]) != second.end();
      }
      EXPECT_TRUE(reached) << ring[i].row << "," << ring[i].col;
    }
  }
  Cells odd;
  GetAroundForTwoTier(5, 4, odd);
  EXPECT_EQ(Cells(odd.begin() + 6, odd.end()),
            (Cells{{5, 2}, {5, 6}, {4, 3}, {4, 6}, {6, 3}, {6, 6},
                   {3, 3}, {7, 3}, {3, 4}, {7, 4}, {3, 5}, {7, 5}}));

  Cells invalid;
  GetAroundForTwoTier(-1, 0, invalid);
  EXPECT_TRUE(invalid.empty());
}

TEST(GridNeighbours, BothListsAppend) {
  Cells list{{7, 7}};
  GetAround(0, 0, list);
  EXPECT_EQ(list, (Cells{{7, 7}, {0, 1}, {1, 0}}));
  GetAroundForTwoTier(0, 0, list);
  EXPECT_EQ(list.size(), 9u);
  EXPECT_EQ(list.front(), (RowCol{7, 7}));
}

}  // namespace
