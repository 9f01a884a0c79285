#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "BoardTestSupport.h"

namespace {

using namespace BoardRules;
using Cells = std::vector<RowCol>;

constexpr eng::Vec2 LAUNCHER{240, 52.5f};  // where shots start on a 480 x 720 screen
constexpr eng::Vec2 UP{0, 1};

struct Flight {
  FlightStep last;
  Cells popped;
  int frames = 0;
};

Flight fly(BoardModel& board, Shot shot, const FlightContext& ctx = {}, const BoardGeometry& g = SCREEN) {
  Flight f;
  for (f.frames = 1; f.frames <= 200; ++f.frames) {
    f.last = flightStep(g, board, shot, ctx);
    for (const PoppedOnWay& p : f.last.popped) f.popped.push_back(p.cell);
    if (f.last.end != FlightEnd::Flying) break;
    shot.pos = f.last.pos;
    shot.dir = f.last.dir;
  }
  return f;
}

Shot shotOf(int kind, int color = RED, eng::Vec2 pos = LAUNCHER, eng::Vec2 dir = UP) {
  return Shot{kind, color, ExtraMark::None, pos, dir};
}

TEST(ShotFlight, AimIsLimitedToSixtyDegrees) {
  struct Case { float touchAngle; float angle; eng::Vec2 towards; };
  const Case cases[] = {
      {0, 0, LAUNCHER + UP},
      {-30, -30, LAUNCHER + eng::Vec2{-0.5f, 0.8660254f}},
      {75, 60, {468, 195.75f}},     // the fixed point low on the right, not 75 and not 60 degrees
      {-80, -60, {12, 195.75f}},
  };
  for (const Case& c : cases) {
    const float a = c.touchAngle * 3.14159265f / 180.0f;
    Aim aim = aimShot(SCREEN, LAUNCHER, LAUNCHER + eng::Vec2{std::sin(a), std::cos(a)} * 200.0f);
    EXPECT_NEAR(aim.angle, c.angle, 1e-3) << c.touchAngle;
    const eng::Vec2 d = c.towards - LAUNCHER;
    EXPECT_NEAR(aim.direction.x, d.x / d.length(), 1e-5) << c.touchAngle;
    EXPECT_NEAR(aim.direction.y, d.y / d.length(), 1e-5) << c.touchAngle;
  }
}

TEST(ShotFlight, AimLineFollowsTheShotPathToTheFirstBubble) {
  BoardModel empty;
  // Straight up towards a point 150 above: 11 dots to there (150 / 15 + 1), so
  // 150 / 11 apart, going on while the cells are on the grid.
  std::vector<eng::Vec2> up = aimLinePoints(SCREEN, empty, LAUNCHER, LAUNCHER + eng::Vec2{0, 150});
  ASSERT_FALSE(up.empty());
  EXPECT_FLOAT_EQ(up.front().y, 52.5f + 150.0f / 11);
  EXPECT_EQ(GetRowColByPos(SCREEN, up.back()).row, 0);
  EXPECT_EQ(GetRowColByPos(SCREEN, up.back() + eng::Vec2{0, 150.0f / 11}).row, -1);

  BoardModel board = makeBoard({{5, 4, P, BLUE}});
  std::vector<eng::Vec2> blocked = aimLinePoints(SCREEN, board, LAUNCHER, LAUNCHER + eng::Vec2{0, 150});
  ASSERT_FALSE(blocked.empty());
  EXPECT_LT(blocked.size(), up.size());
  EXPECT_EQ(GetRowColByPos(SCREEN, blocked.back() + eng::Vec2{0, 150.0f / 11}), (RowCol{5, 4}));

  // Aimed at the left wall, the dots come back off it.
  std::vector<eng::Vec2> side = aimLinePoints(SCREEN, empty, LAUNCHER, {12, 195.75f});
  float lowestX = 1000;
  for (eng::Vec2 p : side) lowestX = std::min(lowestX, p.x);
  EXPECT_LT(lowestX, 36 + 1);
  EXPECT_GT(side.back().x, 100);

  // Level with the launcher the line would bounce for ever; it is cut off.
  EXPECT_LE(aimLinePoints(SCREEN, empty, LAUNCHER, LAUNCHER + eng::Vec2{100, 0}).size(), 2000u);
  EXPECT_TRUE(aimLinePoints(SCREEN, empty, LAUNCHER, LAUNCHER).empty());
}

TEST(ShotFlight, WallLimits) {
  struct Case { int offsetX, width; float x; bool rebound; float clampedX; };
  const Case cases[] = {
      {0, 480, 22, true, 36},     {0, 480, 36, true, 36},  // at the limit already counts
      {0, 480, 36.5f, false, 36.5f}, {0, 480, 443.9f, false, 443.9f},
      {0, 480, 444, true, 444},   {0, 480, 470, true, 444},
      {80, 640, 100, true, 116},  {80, 640, 530, true, 524},
  };
  for (const Case& c : cases) {
    BoardGeometry g;
    g.offsetX = static_cast<float>(c.offsetX);
    g.width = static_cast<float>(c.width);
    eng::Vec2 pos{c.x, 300};
    eng::Vec2 dir{c.x < 200 ? -0.6f : 0.6f, 0.8f};
    const float dx = dir.x;
    EXPECT_EQ(isCollisionWithBorder(g, pos, dir), c.rebound) << c.x;
    EXPECT_EQ(pos.x, c.clampedX) << c.x;
    EXPECT_EQ(dir.x, c.rebound ? -dx : dx) << c.x;
  }
}

TEST(ShotFlight, LeftWallReboundStartsExactlyFromTheLimit) {
  BoardModel board;
  Shot shot = shotOf(P, RED, {40, 300}, {-0.6f, 0.8f});
  FlightStep first = flightStep(SCREEN, board, shot, {});
  EXPECT_EQ(first.wallHits, 0);
  EXPECT_FLOAT_EQ(first.pos.x, 22);
  shot.pos = first.pos;
  shot.dir = first.dir;
  FlightStep second = flightStep(SCREEN, board, shot, {});
  EXPECT_EQ(second.wallHits, 1);
  EXPECT_FLOAT_EQ(second.dir.x, 0.6f);
  EXPECT_EQ(second.pos.x, 36.0f + 0.6f * 30.0f);
  EXPECT_EQ(second.end, FlightEnd::Flying);
}

// Contact of a shot at s with the bubble of cell (5, 4) at b = (252, 368.22).
TEST(ShotFlight, BubbleContactPushesAndGrazes) {
  struct Case {
    std::string name;
    eng::Vec2 offset;  // s - b
    eng::Vec2 dir;
    bool steel, fragile;
    std::vector<Placed> others;
    bool contact;
    eng::Vec2 push;  // how far the shot was moved
  };
  const eng::Vec2 steep{0.866f, 0.5f};  // 60 degrees
  const Case cases[] = {
      {"side graze, nothing diagonal", {-40, -10}, UP, false, false, {}, false, {-21, 0}},
      {"side graze, bubble diagonally above", {-40, -10}, UP, false, false, {{4, 4, P, BLUE}}, true, {-21, 0}},
      {"side graze, only a fragile one above", {-40, -10}, UP, false, false,
       {{4, 4, BubbleKind::Fragile, FragileVariant::Air}}, false, {-21, 0}},
      {"side graze on a steep flight", {-40, -10}, steep, false, false, {}, true, {-21, 0}},
      {"bubble to the left", {40, -10}, steep, false, false, {}, true, {21, 0}},
      {"low touch pushes down", {-10, -15}, steep, false, false, {}, true, {0, -21}},
      {"from below, no push", {-12, -40}, UP, false, false, {}, true, {0, 0}},
      {"steel never pushed", {-40, -10}, UP, true, false, {}, true, {0, 0}},
      {"fragile never pushed", {-40, -10}, UP, false, true, {}, true, {0, 0}},
      {"exactly one diameter away", {-48, 0}, steep, false, false, {}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    BoardModel board;
    board.place({5, 4}, BoardCell{P, RED});
    for (const Placed& o : c.others) board.place({o.row, o.col}, BoardCell{o.kind, o.color});
    const eng::Vec2 b = GetPosByRowAndCol(SCREEN, 5, 4);
    eng::Vec2 s = b + c.offset;
    EXPECT_EQ(isCollisionWithBubble(SCREEN, board, b, s, c.dir, c.steel, c.fragile), c.contact) << c.name;
    EXPECT_NEAR(s.x - (b.x + c.offset.x), c.push.x, 1e-3) << c.name;
    EXPECT_NEAR(s.y - (b.y + c.offset.y), c.push.y, 1e-3) << c.name;
  }
}

TEST(ShotFlight, BevelEmptyIgnoresDiagonalsInTheSideColumns) {
  struct Case { std::vector<Placed> board; RowCol cell; bool empty; };
  const Case cases[] = {
      {{}, {5, 4}, true},
      {{{4, 4, P, RED}}, {5, 4}, false},
      {{{6, 5, P, RED}}, {5, 4}, false},                  // odd row: diagonal is col + 1
      {{{6, 3, P, RED}}, {5, 4}, true},
      {{{3, 3, P, RED}}, {4, 4}, false},                  // even row: diagonal is col - 1
      {{{2, 1, P, RED}}, {3, 0}, true},                   // side columns: diagonals not looked at
      {{{4, 1, P, RED}}, {3, 0}, true},
      {{{1, 7, P, RED}}, {2, 8}, true},
      {{{2, 0, P, RED}}, {3, 0}, false},
      {{{0, 8, BubbleKind::Fragile, FragileVariant::Coin}}, {1, 8}, true},
      {{}, {-1, 4}, false},                              // outside the grid
  };
  for (const Case& c : cases) {
    BoardModel board;
    for (const Placed& o : c.board) board.place({o.row, o.col}, BoardCell{o.kind, o.color});
    EXPECT_EQ(isBevelEmpty(board, c.cell.row, c.cell.col), c.empty) << c.cell.row << "," << c.cell.col;
  }
}

constexpr int WALL = BubbleKind::Wall;
constexpr int FRAG = BubbleKind::Fragile;

struct FlightCase {
  std::string name;
  std::vector<Placed> board;
  Shot shot;
  float banner;
  FlightEnd end;
  RowCol contact;  // the board bubble that stopped it
  Cells popped;    // in order
  RowCol landing;  // adjustBubble at the final position (ordinary shots that made contact)
};

TEST(ShotFlight, WholeFlights) {
  std::vector<Placed> sides;  // columns 0-2 and 6-8 of rows 0-9 filled, the middle empty
  for (int row = 0; row < 10; ++row)
    for (int col : {0, 1, 2, 6, 7, 8}) sides.push_back({row, col, P, BLUE});
  const FlightCase cases[] = {
      {"straight up an empty column lands in row 0", sides, shotOf(P), 0, FlightEnd::Contact, NO_CELL, {}, {0, 4}},
      {"a bubble grazed from the side is passed", {{5, 3, P, BLUE}}, shotOf(P), 0, FlightEnd::Contact, NO_CELL,
       {}, {0, 5}},
      {"stops below the bubble it meets", {{5, 4, P, BLUE}}, shotOf(P), 0, FlightEnd::Contact, {5, 4}, {}, {6, 4}},
      {"coin and box pop, the flight goes on",
       {{5, 4, P, BLUE}, {9, 4, FRAG, FragileVariant::Coin}, {8, 4, FRAG, FragileVariant::Box}},
       shotOf(P), 0, FlightEnd::Contact, {5, 4}, {{9, 4}, {8, 4}}, {6, 4}},
      {"a bomb passes air, coin and box and stops at the key",
       {{9, 4, FRAG, FragileVariant::Air}, {8, 4, FRAG, FragileVariant::Coin}, {7, 4, FRAG, FragileVariant::Box},
        {6, 4, FRAG, FragileVariant::Key}},
       shotOf(BubbleKind::Bomb), 0, FlightEnd::Contact, {6, 4}, {{9, 4}, {8, 4}, {7, 4}}, {7, 4}},
      {"a black hole swallows the shot", {{5, 4, BubbleKind::Device, DeviceVariant::BlackHole}}, shotOf(P), 0,
       FlightEnd::Contact, {5, 4}, {}, NO_CELL},
      {"a key hit from below is taken", {{5, 4, FRAG, FragileVariant::Key}}, shotOf(P), 0, FlightEnd::KeyTaken,
       NO_CELL, {{5, 4}}, NO_CELL},
      {"steel destroys all but diamond",
       {{9, 4, P, RED}, {8, 4, WALL, WallVariant::Wood}, {7, 4, WALL, WallVariant::Stone},
        {6, 4, WALL, WallVariant::Iron}, {5, 4, FRAG, FragileVariant::Air}, {4, 4, FRAG, FragileVariant::Coin},
        {2, 4, WALL, WallVariant::Diamond}},
       shotOf(BubbleKind::Steel), 0, FlightEnd::Contact, {2, 4}, {{9, 4}, {8, 4}, {7, 4}, {6, 4}, {5, 4}, {4, 4}},
       NO_CELL},
      {"steel stops at the top banner", {}, shotOf(BubbleKind::Steel), 200, FlightEnd::Contact, NO_CELL, {}, NO_CELL},
      {"steel stops at a side wall", {}, shotOf(BubbleKind::Steel, 0, LAUNCHER, {-0.6f, 0.8f}), 0,
       FlightEnd::Contact, NO_CELL, {}, NO_CELL},
      {"steel takes the key", {{5, 4, FRAG, FragileVariant::Key}, {3, 4, P, RED}}, shotOf(BubbleKind::Steel), 0,
       FlightEnd::KeyTaken, NO_CELL, {{5, 4}}, NO_CELL},
  };
  for (const FlightCase& c : cases) {
    BoardModel board;
    for (const Placed& o : c.board) board.place({o.row, o.col}, BoardCell{o.kind, o.color});
    FlightContext ctx;
    ctx.bannerHeight = c.banner;
    Flight f = fly(board, c.shot, ctx);
    ASSERT_EQ(f.last.end, c.end) << c.name;
    EXPECT_EQ(f.last.contactCell, c.contact) << c.name;
    EXPECT_EQ(f.popped, c.popped) << c.name;
    for (RowCol p : c.popped)  // gone, or (the key's cell) taken by the shot
      EXPECT_TRUE(!board.occupied(p) || board.at(p)->kind == c.shot.kind) << c.name;
    if (c.end == FlightEnd::Contact && c.shot.kind != BubbleKind::Steel) {
      EXPECT_EQ(adjustBubble(SCREEN, board, c.shot, f.last.pos), c.landing) << c.name;
    }
  }
}

TEST(ShotFlight, SteelEndsAtBannerOrWallWhereItIs) {
  BoardModel board;
  FlightContext ctx;
  ctx.bannerHeight = 200;
  Flight up = fly(board, shotOf(BubbleKind::Steel), ctx);
  EXPECT_FLOAT_EQ(up.last.pos.y, 532.5f);  // the first step at or above 720 - 200
  ctx.bannerHeight = 0;
  Flight side = fly(board, shotOf(BubbleKind::Steel, 0, LAUNCHER, {-0.6f, 0.8f}), ctx);
  EXPECT_EQ(side.last.wallHits, 1);
  EXPECT_EQ(side.last.pos.x, 36.0f);
}

TEST(ShotFlight, TakingTheKeyPutsTheShotInItsCell) {
  for (int kind : {P, BubbleKind::Steel}) {
    BoardModel board = makeBoard({{5, 4, FRAG, FragileVariant::Key}});
    Flight f = fly(board, shotOf(kind, BLUE));
    ASSERT_EQ(f.last.end, FlightEnd::KeyTaken);
    EXPECT_EQ(f.last.snapCell, (RowCol{5, 4}));
    EXPECT_EQ(board.at({5, 4})->kind, kind);
    EXPECT_EQ(board.bubbles, (Cells{{5, 4}}));
    EXPECT_EQ(f.last.pos, GetPosByRowAndCol(SCREEN, 5, 4));
  }
}

TEST(ShotFlight, FlightFollowsTheGeometryPassed) {
  // A larger screen (scale 1, 32-unit bubbles, shots of 40 a frame), shifted
  // right and up, its board scrolled down: the shot steps by the speed given,
  // rebounds from walls that moved with the offset and lands under the bubble
  // where that geometry puts it.
  BoardGeometry g;
  g.offsetX = 80;
  g.offsetY = 66;
  g.scale = 1;
  g.width = 800;
  g.height = 1092;
  g.radius = 32;
  g.speed = 40;
  g.rise = -250.5f;
  EXPECT_FLOAT_EQ(wallLimitLeft(g), 128);
  EXPECT_FLOAT_EQ(wallLimitRight(g), 672);

  BoardModel board = makeBoard({{5, 4, P, RED}});
  const eng::Vec2 b = GetPosByRowAndCol(g, 5, 4);
  EXPECT_NEAR(b.x, 80 + 16 + 9 * 32 + 32, 1e-3);
  EXPECT_NEAR(b.y, 800 + 66 - 250.5f - (10 * 32 * 0.86575985f + 32), 1e-3);

  const Shot start = shotOf(P, BLUE, {b.x, 100}, UP);
  const FlightStep first = flightStep(g, board, start, {});
  EXPECT_FLOAT_EQ(first.pos.y, 140);
  Flight f = fly(board, start, {}, g);
  ASSERT_EQ(f.last.end, FlightEnd::Contact);
  EXPECT_EQ(f.last.contactCell, (RowCol{5, 4}));
  // Straight up below an odd-row cell, midway between the two cells under it:
  // the column rounds to the right one.
  EXPECT_EQ(adjustBubble(g, board, start, f.last.pos), (RowCol{6, 5}));
  // The start-up geometry puts that point in another cell.
  EXPECT_NE(GetRowColByPos(SCREEN, f.last.pos), (RowCol{6, 5}));

  eng::Vec2 pos{124, 300};
  eng::Vec2 dir{-0.6f, 0.8f};
  EXPECT_TRUE(isCollisionWithBorder(g, pos, dir));
  EXPECT_FLOAT_EQ(pos.x, 128);
  const Aim wide = aimShot(g, {400, 136}, {0, 136});
  EXPECT_FLOAT_EQ(wide.angle, -60);
  const eng::Vec2 aimedAt = eng::Vec2{16 + 80, 261 + 66} - eng::Vec2{400, 136};
  EXPECT_NEAR(wide.direction.x, aimedAt.x / aimedAt.length(), 1e-5);
}

TEST(ShotFlight, KeyBesideInItsRowIsLeftForNow) {
  BoardModel board = makeBoard({{5, 4, FRAG, FragileVariant::Key}});
  const eng::Vec2 b = GetPosByRowAndCol(SCREEN, 5, 4);
  // After the step the shot is in cell (5, 3), within reach of the key.
  Shot shot = shotOf(P, RED, eng::Vec2{b.x - 40, b.y - 30}, UP);
  FlightStep step = flightStep(SCREEN, board, shot, {});
  EXPECT_EQ(GetRowColByPos(SCREEN, step.pos), (RowCol{5, 3}));
  EXPECT_EQ(step.end, FlightEnd::Flying);
  EXPECT_TRUE(step.popped.empty());
  EXPECT_TRUE(board.occupied({5, 4}));
}

TEST(ShotFlight, SwallowedShotSitsOnTheHoleAndLeavesTheBoardAlone) {
  BoardModel board = makeBoard({{5, 4, BubbleKind::Device, DeviceVariant::BlackHole}});
  Flight f = fly(board, shotOf(P));
  EXPECT_TRUE(f.last.swallowed);
  EXPECT_EQ(f.last.pos, GetPosByRowAndCol(SCREEN, 5, 4));
  EXPECT_EQ(adjustBubble(SCREEN, board, shotOf(P), f.last.pos), NO_CELL);
  EXPECT_EQ(board.bubbles.size(), 1u);
}

TEST(ShotFlight, SteelDestroysEveryBubbleInReachOfOneFrameNewestFirst) {
  // x = 276 lies midway between (5,4) and (5,5): both come into reach on the same frame.
  BoardModel board = makeBoard({{5, 4, P, RED}, {5, 5, WALL, WallVariant::Iron}});
  Flight f = fly(board, shotOf(BubbleKind::Steel, 0, {276, 52.5f}));
  EXPECT_EQ(f.popped, (Cells{{5, 5}, {5, 4}}));
  EXPECT_TRUE(board.bubbles.empty());
}

TEST(ShotFlight, ReachingIntoAnOccupiedCellStepsTheShotBack) {
  BoardModel board = makeBoard({{5, 4, FRAG, FragileVariant::Coin}});
  const eng::Vec2 b = GetPosByRowAndCol(SCREEN, 5, 4);
  // One step takes the shot from 49 below the coin to 19 below it, inside the coin's cell.
  FlightStep step = flightStep(SCREEN, board, shotOf(P, RED, {b.x, b.y - 49}), {});
  EXPECT_EQ(step.end, FlightEnd::Flying);
  ASSERT_EQ(step.popped.size(), 1u);
  EXPECT_FLOAT_EQ(step.pos.y, b.y - 49);
}

TEST(ShotFlight, ContactIsMeasuredWhereTheSpritesAre) {
  BoardModel board = makeBoard({{5, 4, P, BLUE}});
  FlightContext ctx;
  // The bubble's sprite is drawn 100 units to the right of its cell: the shot passes.
  ctx.positionOf = [](RowCol rc) { return GetPosByRowAndCol(SCREEN, rc.row, rc.col) + eng::Vec2{100, 0}; };
  Flight f = fly(board, shotOf(P), ctx);
  EXPECT_EQ(f.last.end, FlightEnd::Contact);
  EXPECT_EQ(f.last.contactCell, NO_CELL);
}

TEST(ShotFlight, BossAndFireball) {
  BoardModel board = makeBoard({{5, 4, P, BLUE}});
  const eng::Rect boss{200, 100, 80, 80};
  FlightContext ctx;
  ctx.bossBox = &boss;
  Flight f = fly(board, shotOf(P), ctx);
  EXPECT_EQ(f.last.end, FlightEnd::Boss);
  EXPECT_EQ(f.frames, 2);  // 52.5 -> 82.5 -> 112.5, inside the box

  // In fireball mode the ball is already at the end of its path: no step, no
  // bubble stops it, the flight ends where it is.
  FlightContext fire;
  fire.fireballMode = true;
  const eng::Vec2 target = GetPosByRowAndCol(SCREEN, 6, 4);
  FlightStep step = flightStep(SCREEN, board, shotOf(BubbleKind::Fireball, 0, target), fire);
  EXPECT_EQ(step.end, FlightEnd::Contact);
  EXPECT_EQ(step.pos, target);
  EXPECT_EQ(step.contactCell, NO_CELL);
}

}  // namespace

// The contact scan passes over rows out of reach when bubbles sit on the grid's
// own positions, and given the bubbles by row looks at the rows in reach only.
// The same flights told those positions through a function (which takes the
// full scan) must go exactly the same way, frame by frame: random boards of
// every kind the scan treats apart, shots of each kind at random aims and
// scrolls, from a fixed seed.
TEST(ShotFlight, PassingOverFarRowsChangesNoFlight) {
  std::mt19937 rng(20261224);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int kinds[] = {P, P, P, P, BubbleKind::Fragile, BubbleKind::Wall, BubbleKind::Timer, BubbleKind::Virus};
  const int shots[] = {P, BubbleKind::Steel, BubbleKind::Bomb, BubbleKind::Fireball};
  int contacts = 0, popped = 0;
  // After the first 300 rounds, tall boards scrolled up so their lower rows are in play.
  for (int round = 0; round < 450; ++round) {
    const bool tall = round >= 300;
    BoardGeometry g = SCREEN;
    g.rise = static_cast<float>(pick(0, 400));
    BoardModel board;
    const int rows = tall ? pick(25, 90) : pick(3, 24);
    if (tall) g.rise += static_cast<float>(rows - 14) * g.rowPitch();
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < (row % 2 ? BOARD_COLS - 1 : BOARD_COLS); ++col) {
        if (pick(0, 3) == 0) continue;
        BoardCell cell;
        cell.kind = kinds[pick(0, static_cast<int>(std::size(kinds)) - 1)];
        cell.color = pick(BubbleColor::FirstReal, BubbleColor::LastReal);
        board.place({row, col}, cell);
      }
    const float a = static_cast<float>(pick(-60, 60)) * 3.14159265f / 180.0f;
    const Shot shot = shotOf(shots[pick(0, static_cast<int>(std::size(shots)) - 1)], RED, LAUNCHER,
                             {std::sin(a), std::cos(a)});
    BoardModel fullBoard = board;
    FlightContext full;
    full.positionOf = [&g](RowCol rc) { return GetPosByRowAndCol(g, rc.row, rc.col); };
    // Every other round the scan is given the bubbles by row, made again after each pop.
    const bool byRow = round % 2 == 1;
    std::optional<BubblesByRow> bubblesByRow;
    FlightContext mineCtx;
    if (byRow) mineCtx.rows = &bubblesByRow.emplace(board);
    Shot s = shot, t = shot;
    for (int frame = 0; frame < 200; ++frame) {
      const FlightStep mine = flightStep(g, board, s, mineCtx);
      if (byRow && !mine.popped.empty()) mineCtx.rows = &bubblesByRow.emplace(board);
      const FlightStep ref = flightStep(g, fullBoard, t, full);
      SCOPED_TRACE("round " + std::to_string(round) + " frame " + std::to_string(frame));
      ASSERT_EQ(mine.pos.x, ref.pos.x);
      ASSERT_EQ(mine.pos.y, ref.pos.y);
      ASSERT_EQ(mine.dir.x, ref.dir.x);
      ASSERT_EQ(mine.wallHits, ref.wallHits);
      ASSERT_EQ(mine.end, ref.end);
      ASSERT_EQ(mine.contactCell, ref.contactCell);
      ASSERT_EQ(mine.contactBubble, ref.contactBubble);
      ASSERT_EQ(mine.swallowed, ref.swallowed);
      ASSERT_EQ(mine.snapCell, ref.snapCell);
      ASSERT_EQ(mine.popped.size(), ref.popped.size());
      for (size_t k = 0; k < mine.popped.size(); ++k) ASSERT_EQ(mine.popped[k].cell, ref.popped[k].cell);
      ASSERT_EQ(board.bubbles, fullBoard.bubbles);
      popped += static_cast<int>(mine.popped.size());
      if (mine.end != FlightEnd::Flying) {
        contacts += mine.contactCell != NO_CELL;
        break;
      }
      s.pos = t.pos = mine.pos;
      s.dir = t.dir = mine.dir;
    }
  }
  // The cases that matter were met: flights ending on a bubble, and bubbles taken on the way.
  EXPECT_GT(contacts, 100);
  EXPECT_GT(popped, 10);
}
