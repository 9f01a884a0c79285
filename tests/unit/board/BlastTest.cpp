/*
 * Checks the board rules that act on many cells at once: the area of a blast or ripple, the path
 * of a laser beam, and the nudges a ripple gives to bubbles. Each test lays out its own board and
 * compares the result with a table or a computed value, so no state passes between tests. For
 * ripples the work has two stages: getShockList picks the cells around a centre, and shockBubbles
 * turns that list and a shot direction into offsets. The centre comes first in the list, and the
 * tests rely on that order.
 */
#include <cmath>
#include <set>
#include <string>

#include "BoardTestSupport.h"

namespace {

using namespace BoardRules;
using Cells = std::vector<RowCol>;

constexpr int WALL = BubbleKind::Wall;
constexpr int LASER = BubbleKind::Laser;
constexpr int DIAMOND = WallVariant::Diamond;
constexpr float R = 24;

TEST(BoardBlast, AreaSparesTheWallsABlastCannotBreak) {
  struct Case { std::string name; int centreKind; Cells expected; };
  // Wood left, stone right, iron above, diamond below, a plain bubble two rows up.
  const Case cases[] = {
      {"bomb breaks wood only", BubbleKind::Bomb, {{4, 4}, {4, 3}, {2, 4}}},
      {"fireball breaks wood and stone", BubbleKind::Fireball, {{4, 4}, {4, 3}, {4, 5}, {2, 4}}},
      {"any other bubble: the whole ripple area", P, {{4, 4}, {4, 3}, {4, 5}, {3, 4}, {5, 4}, {2, 4}}},
  };
  for (const Case& c : cases) {
    // The surroundings are the same in every case, so only the kind of the centre bubble can
    // change the result.
    BoardModel board = makeBoard({{4, 3, WALL, WallVariant::Wood}, {4, 5, WALL, WallVariant::Stone},
                                  {3, 4, WALL, WallVariant::Iron}, {5, 4, WALL, DIAMOND}, {2, 4, P, RED},
                                  {4, 4, c.centreKind, 0}});
    // This compares vectors, so the order counts too: the centre, its left and right neighbours,
    // the rows above and below, then the outer ring.
    EXPECT_EQ(getShockList(board, {4, 4}), c.expected) << c.name;
  }
  // The other bubbles are out of reach, the nearer one three columns away, so only the centre can
  // be in the list.
  BoardModel lone = makeBoard({{4, 4, BubbleKind::Bomb, 0}, {4, 7, P, RED}, {0, 0, P, RED}});
  EXPECT_EQ(getShockList(lone, {4, 4}), (Cells{{4, 4}}));  // a lone bomb still goes itself
  BoardModel quiet = makeBoard({{4, 4, P, RED}, {4, 7, P, RED}});
  EXPECT_TRUE(getShockList(quiet, {4, 4}).empty());        // a lone landing makes no ripple
  // There is no bubble at (9, 9), and asking about such a cell must give an empty list.
  EXPECT_TRUE(getShockList(quiet, {9, 9}).empty());
}

struct LaserCase {
  std::string name;
  // The color member of the laser holds its variant, just as it holds the wall variant for walls.
  Placed laser;
  int draw;  // for the rotating laser
  std::vector<Placed> others;
  // The cells cleared, in beam order and starting with the laser's own. A diamond that stops the
  // beam is not among them, nor is anything behind it, while iron is cleared.
  Cells cells;
  // In units of R. In the two beams along a row that a diamond stops, this is twice the column
  // distance plus one: from column 5 to 1 it is 2 * 4 + 1 = 9, or 216 units.
  float lengthInRadii;
  // 0 is left, 1 up-left, 2 up-right, 3 right, 4 down-right and 5 down-left. For a rotating laser
  // it equals the number drawn.
  int direction;
};

TEST(BoardLaser, BeamPaths) {
  const int LEFT = LaserVariant::Left, RIGHT = LaserVariant::Right, ROT = LaserVariant::Rotating;
  const LaserCase cases[] = {
      {"left laser in column 0", {4, 0, LASER, LEFT}, 0, {{4, 1, P, RED}}, {{4, 0}}, 22, 0},
      {"left laser clears its row", {4, 5, LASER, LEFT}, 0, {{4, 2, P, RED}, {4, 0, WALL, WallVariant::Iron}},
       {{4, 5}, {4, 2}, {4, 0}}, 22, 0},
      {"left laser stopped by diamond", {4, 5, LASER, LEFT}, 0,
       {{4, 3, P, RED}, {4, 1, WALL, DIAMOND}, {4, 0, P, RED}}, {{4, 5}, {4, 3}}, 9, 0},
      {"right laser stopped three columns on", {4, 2, LASER, RIGHT}, 0,
       {{4, 3, P, RED}, {4, 4, P, BLUE}, {4, 5, WALL, DIAMOND}, {4, 7, P, RED}}, {{4, 2}, {4, 3}, {4, 4}}, 7, 3},
      {"right laser reaching the edge", {4, 2, LASER, RIGHT}, 0, {{4, 7, P, RED}}, {{4, 2}, {4, 7}}, 15, 3},
      {"right laser with nothing in the way", {4, 2, LASER, RIGHT}, 0, {{3, 4, P, RED}}, {{4, 2}}, 22, 3},
      {"right laser in column 8", {4, 8, LASER, RIGHT}, 0, {}, {{4, 8}}, 22, 3},
      {"rotating laser up-left in row 0", {0, 4, LASER, ROT}, 1, {{0, 3, P, RED}, {1, 3, P, RED}}, {{0, 4}}, 1, 1},
      {"rotating laser down-left in row 0 does not walk", {0, 4, LASER, ROT}, 5, {{1, 3, P, RED}}, {{0, 4}}, 1, 5},
      {"rotating laser as a left laser", {4, 5, LASER, ROT}, 0, {{4, 2, P, RED}}, {{4, 5}, {4, 2}}, 22, 0},
      {"up-left diagonal to row 0", {5, 4, LASER, ROT}, 1,
       {{4, 4, P, RED}, {2, 3, P, RED}, {0, 2, P, BLUE}, {4, 3, P, RED}, {3, 4, P, RED}},
       {{5, 4}, {4, 4}, {2, 3}, {0, 2}}, 15, 1},
      {"down-left diagonal, one more step down column 0", {4, 2, LASER, ROT}, 5,
       {{6, 1, P, RED}, {8, 0, P, BLUE}, {9, 0, P, RED}}, {{4, 2}, {6, 1}, {8, 0}}, 13, 5},
      {"up-right diagonal stopped by diamond", {6, 4, LASER, ROT}, 2,
       {{5, 4, P, RED}, {4, 5, WALL, DIAMOND}, {2, 6, P, RED}}, {{6, 4}, {5, 4}}, 7, 2},
      {"down-right diagonal, one more step down column 8", {5, 7, LASER, ROT}, 4, {{7, 8, P, RED}},
       {{5, 7}, {7, 8}}, 7, 4},
      {"diagonal with nothing on it", {6, 4, LASER, ROT}, 4, {{6, 5, P, RED}}, {{6, 4}}, 1, 4},
      {"down-left walk ends at the last row", {157, 8, LASER, ROT}, 5, {{159, 7, P, RED}}, {{157, 8}, {159, 7}}, 7,
       5},
  };
  for (const LaserCase& c : cases) {
    BoardModel board;
    board.place({c.laser.row, c.laser.col}, BoardCell{c.laser.kind, c.laser.color});
    for (const Placed& p : c.others) board.place({p.row, p.col}, BoardCell{p.kind, p.color});
    int draws = 0;
    // The callback stands in for the random draw, which makes the rotating laser repeatable and
    // lets the test count how often it is asked.
    LaserShot shot = getLaserList(board, {c.laser.row, c.laser.col}, [&] {
      ++draws;
      return c.draw;
    });
    EXPECT_EQ(shot.cells, c.cells) << c.name;
    EXPECT_FLOAT_EQ(shot.length(SCREEN), c.lengthInRadii * R) << c.name;
    EXPECT_EQ(shot.direction, c.direction) << c.name;
    // A rotating laser must draw exactly once, and a fixed one must not draw at all.
    EXPECT_EQ(draws, c.laser.color == ROT ? 1 : 0) << c.name;
  }
}

// Unit vector for an angle measured clockwise from straight up: 0 gives (0, 1), 90 gives (1, 0),
// and negative angles point left.
eng::Vec2 heading(float degreesFromUp) {
  const float a = degreesFromUp * 3.14159265f / 180.0f;
  return {std::sin(a), std::cos(a)};
}

TEST(BoardRipple, DirectionClassFromTheShotAngle) {
  struct Case { float angle; int cls; };
  // The angles sit closely on both sides of the two limits, near 12 and 36 degrees. Going right
  // the classes are 0, 4, 2, and going left 0, 3, 1.
  const Case cases[] = {{0, 0},   {11.9f, 0}, {-11.9f, 0}, {12.5f, 4}, {35.9f, 4}, {36.5f, 2},
                        {59, 2},  {-12.5f, 3}, {-35.9f, 3}, {-36.5f, 1}, {-59, 1}};
  for (const Case& c : cases) EXPECT_EQ(shockDirectionClass(true, heading(c.angle)), c.cls) << c.angle;
  // Without a shot the class is 5, even for a heading that would otherwise give 0.
  EXPECT_EQ(shockDirectionClass(false, heading(0)), 5);
  EXPECT_NEAR(directionAngle({0, 1}), 0, 1e-4);
  EXPECT_NEAR(directionAngle({1, 0}), 90, 1e-4);
  EXPECT_NEAR(directionAngle({-1, 0}), -90, 1e-4);
  EXPECT_NEAR(directionAngle({0, -1}), -180, 1e-4);
}

// A centre with its full two-step ring occupied.
BoardModel fullRing(RowCol centre) {
  BoardModel board;
  board.place(centre, BoardCell{P, RED});
  Cells ring;
  // The centre must be far enough from the edges for all 18 cells, 6 touching and 12 beyond them,
  // to exist on the grid.
  GetAroundForTwoTier(centre.row, centre.col, ring);
  for (RowCol rc : ring) board.place(rc, BoardCell{P, BLUE});
  return board;
}

TEST(BoardRippleFull, DistanceClassesAndPushes) {
  // One centre is in an even row and one in an odd row, because the diagonal neighbours are
  // shifted by a column between the two.
  for (RowCol centre : {RowCol{4, 4}, RowCol{5, 4}}) {
    BoardModel board = fullRing(centre);
    std::vector<RowCol> list = getShockList(board, centre);
    ASSERT_EQ(list.size(), 19u);
    Cells touching;
    GetAround(centre.row, centre.col, touching);
    const eng::Vec2 dir = heading(20);
    std::vector<ShockNudge> idle = shockBubbles(SCREEN, board, list, false, dir);
    ASSERT_EQ(idle.size(), 19u);  // the idle ripple nudges all
    for (const ShockNudge& n : idle) {
      const bool isTouching = std::find(touching.begin(), touching.end(), n.cell) != touching.end();
      const int expected = n.cell == centre ? 0 : isTouching ? 1 : 2;
      EXPECT_EQ(n.distanceClass, expected) << n.cell.row << "," << n.cell.col;
      // The push shrinks with distance: 15 / 2 * 0.75 = 5.625 for a touching bubble and 15 / 3 *
      // 0.75 = 3.75 for the outer ring.
      const float push = 15.0f / (expected + 1) * 0.75f;
      if (n.cell == centre) {
        EXPECT_EQ(n.offset, (eng::Vec2{0, 0}));
      } else {
        EXPECT_NEAR(n.offset.length(), push, 1e-4);
        const eng::Vec2 away = GetPosByRowAndCol(SCREEN, n.cell.row, n.cell.col) - GetPosByRowAndCol(SCREEN, centre.row, centre.col);
        // A positive dot product means the nudge points away from the centre, without demanding
        // the exact angle.
        EXPECT_GT(away.x * n.direction.x + away.y * n.direction.y, 0) << "pushed away from the centre";
      }
    }
    std::vector<ShockNudge> shot = shockBubbles(SCREEN, board, list, true, dir);
    // The centre's push is 15 * 0.75 = 11.25 along the shot. This needs a heading that nudges the
    // centre at all: 20 degrees does, while straight up leaves it out, as the table in the next
    // test shows.
    EXPECT_NEAR(shot.front().offset.x, dir.x * 11.25f, 1e-4);  // the centre follows the shot
  }
}

TEST(BoardRippleFull, WhichSideIsNudged) {
  struct Case { std::string name; RowCol centre; float angle; Cells nudged; };
  const Case cases[] = {
      {"straight up: the rows above", {4, 4}, 0,
       {{3, 4}, {3, 3}, {3, 2}, {3, 5}, {2, 3}, {2, 4}, {2, 5}}},
      {"steep left, even centre", {4, 4}, -60, {{4, 3}, {3, 3}, {5, 3}, {4, 2}, {3, 2}, {5, 2}}},
      {"steep left, odd centre", {5, 4}, -60, {{5, 4}, {5, 3}, {4, 4}, {6, 4}, {5, 2}, {4, 3}, {6, 3}}},
      {"slight left, odd centre", {5, 4}, -20,
       {{5, 4}, {5, 3}, {5, 5}, {4, 4}, {4, 5}, {5, 2}, {4, 3}, {3, 3}, {3, 4}, {3, 5}}},
      {"slight right, even centre", {4, 4}, 20,
       {{4, 4}, {4, 3}, {4, 5}, {3, 4}, {3, 3}, {4, 6}, {3, 5}, {2, 3}, {2, 4}, {2, 5}}},
  };
  for (const Case& c : cases) {
    BoardModel board = fullRing(c.centre);
    std::vector<RowCol> list = getShockList(board, c.centre);
    // Sets, because only which cells move matters here, not their order. Pairs bring the ordering
    // that std::set needs.
    std::set<std::pair<int, int>> got, expected;
    for (const ShockNudge& n : shockBubbles(SCREEN, board, list, true, heading(c.angle))) got.insert({n.cell.row, n.cell.col});
    for (RowCol rc : c.nudged) expected.insert({rc.row, rc.col});
    EXPECT_EQ(got, expected) << c.name;
  }
  BoardModel empty;
  // Listed cells that hold no bubble must be skipped, so an empty board yields no nudges.
  EXPECT_TRUE(shockBubbles(SCREEN, empty, {{4, 4}, {4, 5}}, true, heading(0)).empty());
}

}  // namespace
