/*
 * Drives the scrolling rules tick by tick: descent, rise, the check of which rows are in view, and
 * the dead line. A mode is first set on a ScrollState, then the tick function is called until it
 * reports the end, and the caller adds up the returned steps. The row and dead line checks work on
 * a board plus a geometry, and take an optional position function that replaces the computed cell
 * centres. Both can change the board they are given: one updates its row bounds, the other wakes
 * sleeping bubbles. Expected distances follow from the start-up geometry, where a bubble has a
 * radius of 24 and a diameter of 48.
 */
#include <map>

#include "ReactTestSupport.h"
#include "play/ReactiveRules.h"
#include "play/ScrollRules.h"

namespace {

using namespace ScrollRules;
using Cells = std::vector<RowCol>;

// ---- Descent ---------------------------------------------------------------------

TEST(ScrollDrop, CreepSpeedsByLevel) {
  // The faster step holds from level 3 to 39, with both borders covered: 2 and 40 are slow, 3 and
  // 39 fast.
  const std::pair<int, float> cases[] = {{1, 0.15f}, {2, 0.15f}, {3, 0.165f}, {5, 0.165f},
                                         {39, 0.165f}, {40, 0.15f}, {45, 0.15f}, {110, 0.15f}};
  for (auto [level, step] : cases) {
    ScrollState s;
    // An amount left over from another mode must neither end the creep nor be used up by it. At
    // 0.15 a tick, 2000 ticks cover 300 units, far more than these 7.
    s.dropRemaining = 7;
    dropForType(SCREEN, s, DropMode::Creep, level);
    EXPECT_FLOAT_EQ(s.dropStep, step) << "level " << level;
    for (int i = 0; i < 2000; ++i) {
      DropTick t = dropBubbles(s);
      ASSERT_FLOAT_EQ(t.step, step);
      ASSERT_FALSE(t.finished) << "the creep never ends by itself";
    }
    EXPECT_EQ(s.dropRemaining, 7);
  }
}

TEST(ScrollDrop, QuickDropsTakeTwentyFiveTicks) {
  struct Case { const char* name; int mode; float remaining; float total; };
  // The step is the total divided by 25, for instance 216 / 25 = 8.64, so long and short drops
  // take equally long. Quick fills in its own distance, 2 x 48 = 96, and ignores the 0 passed in,
  // while PullDown uses the amount that the caller stored beforehand.
  const Case cases[] = {
      {"fall sign: two diameters", DropMode::Quick, 0, 96},
      {"pull-down", DropMode::PullDown, 216, 216},
      {"pull-down by an odd amount", DropMode::PullDown, 100.5f, 100.5f},
      {"pull-down by a little", DropMode::PullDown, 1, 1},
  };
  for (const Case& c : cases) {
    ScrollState s;
    s.dropRemaining = c.remaining;
    dropForType(SCREEN, s, c.mode, 5);
    float moved = 0;
    int ticks = 0;
    // The counter still goes up after the tick that reports the end, so it equals the number of
    // calls. The bound of 100 stops a drop that never finishes.
    for (bool done = false; !done && ticks < 100; ++ticks) {
      DropTick t = dropBubbles(s);
      moved += t.step;
      done = t.finished;
    }
    EXPECT_EQ(ticks, 25) << c.name;
    EXPECT_NEAR(moved, c.total, 1e-3) << c.name;
    dropForType(SCREEN, s, DropMode::Creep, 5);  // what the scene does when a quick drop is over
    EXPECT_EQ(s.dropMode, DropMode::Creep) << c.name;
  }
}

TEST(ScrollDrop, UnknownModeCreeps) {
  ScrollState s;
  // Mode 7 is not defined, and the rule falls back to creeping at the speed of the given level,
  // here 10.
  dropForType(SCREEN, s, 7, 10);
  EXPECT_EQ(s.dropMode, DropMode::Creep);
  EXPECT_FLOAT_EQ(s.dropStep, 0.165f);
}

// ---- Rise ------------------------------------------------------------------------

struct RiseCase {
  const char* name;
  int mode;
  int rowMax;
  // Set after the rise has begun, so it stands for a descent that is already under way.
  int dropMode;  // the descent mode when the rise ends
  int ticks;
  float moved;
  // Flags of the last tick. They tell the caller what follows the rise: start the descent, go back
  // to creeping, or check the rows in view.
  bool readyToDrop, restartCreep, checkRows;
};

TEST(ScrollRise, ModesTotalsAndWhatFollows) {
  // The last step is not shortened to fit, so a rise can overshoot. Four diameters are 192, and 43
  // steps of 4.5 make 193.5. Three diameters are 144, which 32 steps meet exactly, yet 33 are
  // taken because the sum has to pass the total. Sixty rows give the same result as forty. Only
  // the opening reports readyToDrop, and a pull-down under way suppresses the return to creeping.
  const RiseCase cases[] = {
      {"opening, 40 rows: half the height a second", RiseMode::Opening, 40, 0, 134, 1419.99f, true, false, false},
      {"opening counts at most 40 rows", RiseMode::Opening, 60, 0, 134, 1419.99f, true, false, false},
      {"opening, 10 rows: the least step", RiseMode::Opening, 10, 0, 37, 166.5f, true, false, false},
      {"opening of a tiny level ends at once", RiseMode::Opening, 3, 0, 1, 4.5f, true, false, false},
      {"four diameters", RiseMode::Big, 40, 0, 43, 193.5f, false, true, true},
      {"rise sign: three diameters", RiseMode::Sign, 40, 0, 33, 148.5f, false, true, true},
      {"small rise after a match", RiseMode::Small, 40, 0, 16, 12, false, true, false},
      {"a pull-down under way keeps its mode", RiseMode::Small, 40, DropMode::PullDown, 16, 12, false, false, false},
      {"big rise during a pull-down", RiseMode::Big, 40, DropMode::PullDown, 43, 193.5f, false, false, true},
  };
  for (const RiseCase& c : cases) {
    ScrollState s;
    riseUpForType(SCREEN, s, c.mode, c.rowMax);
    s.dropMode = c.dropMode;
    float moved = 0;
    int ticks = 0;
    RiseTick t;
    while (!t.finished && ticks < 1000) {
      t = riseUpBubbles(s);
      moved += t.step;
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks) << c.name;
    EXPECT_NEAR(moved, c.moved, 0.01) << c.name;
    EXPECT_EQ(t.readyToDrop, c.readyToDrop) << c.name;
    EXPECT_EQ(t.restartCreep, c.restartCreep) << c.name;
    EXPECT_EQ(t.checkRows, c.checkRows) << c.name;
  }
}

// Small rises add 0.75 a tick to their own sum, while sign rises add 4.5 to the big one. Changing
// the mode must not disturb the other sum, so 1.5 is still there after the sign rise has started.
// An unknown mode is ignored and the current one stays, unlike a descent, where it turns into
// creeping.
TEST(ScrollRise, EachModeKeepsItsOwnSum) {
  ScrollState s;
  riseUpForType(SCREEN, s, RiseMode::Small, 40);
  riseUpBubbles(s);
  riseUpBubbles(s);
  EXPECT_FLOAT_EQ(s.smallRisen, 1.5f);
  riseUpForType(SCREEN, s, RiseMode::Sign, 40);
  riseUpBubbles(s);
  EXPECT_FLOAT_EQ(s.bigRisen, 4.5f);
  EXPECT_FLOAT_EQ(s.smallRisen, 1.5f);
  riseUpForType(SCREEN, s, 9, 40);  // ignored
  EXPECT_EQ(s.riseMode, RiseMode::Sign);
}

TEST(ScrollRise, ReadyGoDuration) {
  // From 10 to 18 rows the time grows by about 0.0887 a row. Carried on, that would give roughly
  // 1.68 for 24 rows and less than 0 for 3, so the expected 1.5 and 0 show a limit at both ends.
  const std::pair<int, float> cases[] = {{40, 1.5f}, {60, 1.5f}, {24, 1.5f}, {18, 1.15250f}, {10, 0.44327f}, {3, 0}};
  for (auto [rows, duration] : cases) EXPECT_NEAR(readyGoDuration(SCREEN, rows), duration, 1e-4) << rows << " rows";
}

// ---- Row check -------------------------------------------------------------------

TEST(ScrollRows, PullDownToFiveDiametersBelowTheTopLine) {
  struct Case { const char* name; int gameState; float rise; bool pulls; };
  const Case cases[] = {
      {"a shrunk board is pulled down", 3, 0, true},
      {"also while pets act", 5, 30, true},
      {"not once the level is lost", 1, 0, false},
      {"not once it is won", 0, 0, false},
      {"a board already low enough stays", 3, -140, false},
  };
  for (const Case& c : cases) {
    BoardGeometry g;
    g.rise = c.rise;
    BoardModel board = layBoard({{0, 0, P, RED}, {2, 5, P, BLUE}, {1, 4, P, RED}});
    RowCheck r = checkRowsInView(g, board, c.gameState);
    // The lowest occupied row is reported in every case, including lost and won games. It is row 2
    // although the newest bubble is in row 1, so placement order does not decide it.
    EXPECT_EQ(r.rowMax, 2) << c.name;
    EXPECT_EQ(r.pullDown > 0, c.pulls) << c.name;
    if (!c.pulls) continue;
    ScrollState s;
    s.dropRemaining = r.pullDown;
    dropForType(g, s, DropMode::PullDown, 5);
    // The rules only hand out steps; moving the board is up to the caller, which here lowers the
    // rise by each one.
    for (int tick = 0; tick < 100;) {
      DropTick t = dropBubbles(s);
      g.rise -= t.step;
      if (t.finished || ++tick == 100) break;
    }
    // Five diameters are 5 x 48 = 240, measured from the field's top at 600 down to the centre of
    // the lowest row.
    EXPECT_NEAR(GetPosByRowAndCol(g, 2, 5).y, 600.0f - 240.0f, 1e-3) << c.name;
  }
}

TEST(ScrollRows, TallLevelLaysOutRowsAsItComesDown) {
  struct Case { int lowest; std::vector<int> layOut; };
  // A 60-row level starts with rows 20 to 59 (topRow 20).
  const Case cases[] = {
      {59, {}},
      {40, {}},
      {39, {19}},
      {38, {19, 18}},
      {25, {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}},
      {20, {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    BoardModel board = layBoard({{20, 3, P, RED}, {c.lowest, 5, P, RED}}, 20);
    board.rowMax = 60;
    RowCheck r = checkRowsInView(SCREEN, board, 3);
    EXPECT_EQ(r.layOut, c.layOut) << "lowest row " << c.lowest;
    // The check moves the board's top row along with the list, so a second check would not ask for
    // the same rows again.
    EXPECT_EQ(board.topRow, c.layOut.empty() ? 20 : c.layOut.back()) << "lowest row " << c.lowest;
    EXPECT_EQ(board.rowMax, c.lowest);
  }
}

TEST(ScrollRows, ColourListOfTheLowerBoard) {
  struct Case {
    const char* name;
    std::vector<Laid> board;
    float rise;
    std::vector<int> colours;
  };
  const int YELLOW = BubbleColor::Yellow;
  // The first list does not follow placement order and the second does not follow the walk from
  // newest to oldest, so the colours come out by value. The walk stops at a bubble below row 19:
  // laid last, (25,0) blocks all marking, while laid first it comes after the red one has been
  // marked.
  const Case cases[] = {
      {"blue bubbles and wood walls make red and blue",
       {{0, 0, P, BLUE}, {0, 1, WALL, WOOD}, {1, 0, P, BLUE}, {2, 4, WALL, WOOD}}, 0, {RED, BLUE}},
      {"the value counts whatever the kind; mystery and rainbow mark nothing",
       {{0, 0, FRAG, FragileVariant::Key}, {0, 1, P, BubbleColor::Mystery}, {0, 2, P, BubbleColor::Rainbow},
        {0, 3, TIMER, YELLOW}},
       0, {GREEN, YELLOW}},
      {"a newest bubble below row 19 stops the marking", {{0, 0, P, RED}, {25, 0, P, BLUE}}, 0, {}},
      {"an older one does not", {{25, 0, P, BLUE}, {0, 0, P, RED}}, 0, {RED}},
      {"rows high above the field do not mark", {{0, 0, P, RED}, {2, 0, P, BLUE}}, 200, {BLUE}},
  };
  for (const Case& c : cases) {
    BoardGeometry g;
    g.rise = c.rise;
    BoardModel board = layBoard(c.board);
    // State 0 rules out a pull-down, but the colours are still collected.
    RowCheck r = checkRowsInView(g, board, 0);
    ASSERT_EQ(r.colorCount, static_cast<int>(c.colours.size())) << c.name;
    for (size_t i = 0; i < 7; ++i)
      EXPECT_EQ(r.colorList[i], i < c.colours.size() ? c.colours[i] : -1) << c.name << " entry " << i;
  }
}

TEST(ScrollRows, ColoursAreMarkedWhereTheSpritesAre) {
  BoardModel board = layBoard({{0, 0, P, RED}, {1, 0, P, BLUE}});
  // Row 0 is reported 150 higher than its cell, as if its sprites were still above the field. Its
  // red bubble is therefore not counted, although the computed centre would have been.
  RowCheck r = checkRowsInView(SCREEN, board, 0, [](RowCol rc) {
    return GetPosByRowAndCol(SCREEN, rc.row, rc.col) + eng::Vec2{0, rc.row == 0 ? 150.0f : 0.0f};
  });
  EXPECT_EQ(r.colorCount, 1);
  EXPECT_EQ(r.colorList[0], BLUE);
}

// ---- Dead line -------------------------------------------------------------------

TEST(ScrollDeadLine, ReachedWithinARadiusWarnedWithinFour) {
  // The marker's line is at y 120; a bubble centre below 144 reaches it, the
  // lowest centre below 216 sets off the warning.
  struct Case { const char* name; std::vector<float> ys; bool warningOn; bool reached; Warning warning; };
  // Both limits are strict. At 144 = 120 + 24 the line is not yet reached, at 143.9 it is. At 216
  // = 120 + 4 x 24 a running warning stops, at 215.9 it starts. Start and Stop are reported only
  // when the state changes, and reaching the line leaves the marker as it was.
  const Case cases[] = {
      {"well clear", {300, 500}, false, false, Warning::Keep},
      {"the lowest within four radii starts the blinking", {500, 215.9f}, false, false, Warning::Start},
      {"still near while blinking", {150}, true, false, Warning::Keep},
      {"four radii away again stops it", {216, 400}, true, false, Warning::Stop},
      {"an empty board calms the marker", {}, true, false, Warning::Stop},
      {"exactly one radius away is not reached", {144}, false, false, Warning::Start},
      {"within one radius the line is reached", {300, 143.9f}, false, true, Warning::Keep},
  };
  EXPECT_FLOAT_EQ(deadLineY(SCREEN), 120);
  for (const Case& c : cases) {
    std::vector<Laid> laid;
    std::map<int, float> yOfRow;
    for (size_t i = 0; i < c.ys.size(); ++i) {
      laid.push_back({static_cast<int>(i) + 3, 0, P, RED});
      yOfRow[static_cast<int>(i) + 3] = c.ys[i];
    }
    BoardModel board = layBoard(laid);
    auto where = [&](RowCol rc) { return eng::Vec2{36, yOfRow.at(rc.row)}; };
    // A touched Death sign takes away only the loss; reached and warning do not depend on the
    // sign.
    for (int sign : {-1, SignVariant::Rise, SignVariant::Death}) {
      DeadLineCheck d = checkDeadLine(SCREEN, board, c.warningOn, sign, where);
      EXPECT_EQ(d.reached, c.reached) << c.name;
      EXPECT_EQ(d.warning, c.warning) << c.name;
      EXPECT_EQ(d.lose, c.reached && sign != SignVariant::Death) << c.name << ", sign " << sign;
    }
  }
}

TEST(ScrollDeadLine, LineAndCellsFollowTheGeometryPassed) {
  // Shifted up by 66: the line is at 186. The board is scrolled so that the
  // centre of row 9 lies one unit inside a radius of it, then one unit outside.
  BoardGeometry g;
  g.offsetY = 66;
  EXPECT_FLOAT_EQ(deadLineY(g), 186);
  const float unscrolled = GetPosByRowAndCol(g, 9, 0).y;
  for (auto [margin, reached] : {std::pair{-1.0f, true}, std::pair{1.0f, false}}) {
    // Solves for the rise that puts row 9 at the wanted height: 186 + 24 - 1 = 209 is inside the
    // radius, 211 is outside.
    g.rise = deadLineY(g) + g.radius + margin - unscrolled;
    BoardModel board = layBoard({{0, 0, P, RED}, {9, 0, P, BLUE}});
    EXPECT_EQ(checkDeadLine(g, board, false, -1).lose, reached) << margin;
    // The start-up geometry, unscrolled, keeps that board far from its line.
    EXPECT_FALSE(checkDeadLine(SCREEN, board, false, -1).reached) << margin;
  }
  // A larger scale creeps and drops further per tick.
  BoardGeometry large;
  // The radius grows from 24 to 32, and the level 3 creep grows in the same ratio, from 0.165 to
  // 0.22.
  large.scale = 1;
  large.radius = 32;
  EXPECT_FLOAT_EQ(startingDropStep(large), 0.25f);
  ScrollState s;
  dropForType(large, s, DropMode::Creep, 3);
  EXPECT_FLOAT_EQ(s.dropStep, 0.22f);
  dropForType(large, s, DropMode::Quick, 3);
  EXPECT_FLOAT_EQ(s.dropRemaining, 2 * 64);  // two diameters
}

TEST(ScrollDeadLine, BubblesComingIntoTheFieldWakeUpOnce) {
  // Raised by 100, rows 0 and 1 are above the field's top (600), rows 2 on inside it.
  BoardGeometry g;
  g.rise = 100;
  BoardModel board = layBoard({{0, 0, TIMER, RED, true}, {2, 0, TIMER, RED, true}, {2, 1, NEST, RED, true},
                               {2, 2, FRAG, FragileVariant::Coin, true}, {2, 3, FRAG, FragileVariant::Air},
                               {3, 0, VIRUS, GREEN, true}, {3, 1, SIGN, SignVariant::Death},
                               {3, 2, SIGN, SignVariant::Rise}, {2, 4, P, RED}});
  // The combo count of 1 keeps the viruses from spreading, so the empty draw function is never
  // called.
  ReactiveRules::TimerVirusOutcome before = ReactiveRules::checkTimerAndVirus(board, 3, 1, {});
  EXPECT_TRUE(before.counted.empty()) << "a timer out of view does not count";

  DeadLineCheck d = checkDeadLine(g, board, false, -1);
  // Both lists run from newest to oldest. The coin wakes up without a hint, the Death sign gives a
  // hint without having slept, and the Rise sign does neither. The timer at (0,0) is above the
  // field and sleeps on.
  EXPECT_EQ(d.activated, (Cells{{3, 0}, {2, 2}, {2, 1}, {2, 0}}));
  EXPECT_EQ(d.hints, (Cells{{3, 1}, {3, 0}, {2, 1}, {2, 0}}));
  EXPECT_TRUE(board.at({0, 0})->change);
  // Waking up does not use up a count; the first one is taken by the next timer check.
  EXPECT_EQ(board.at({2, 0})->time, TIMER_START_COUNT);

  DeadLineCheck again = checkDeadLine(g, board, false, -1);
  EXPECT_TRUE(again.activated.empty());
  // Hints depend on what is in view, not on what has just woken, so they come back on each check.
  // Keeping a hint from being shown twice is left to the caller.
  EXPECT_EQ(again.hints, d.hints);

  ReactiveRules::TimerVirusOutcome after = ReactiveRules::checkTimerAndVirus(board, 3, 1, {});
  ASSERT_EQ(after.counted.size(), 1u);
  EXPECT_EQ(after.counted[0].cell, (RowCol{2, 0}));
  EXPECT_EQ(after.counted[0].time, TIMER_START_COUNT - 1);
}

// Row 9 was laid last and is looked at first. At y 100 it is below 144, so the walk ends there,
// and the timer, though inside the field at y 500, is left asleep.
TEST(ScrollDeadLine, ReachingStopsTheWalk) {
  BoardModel board = layBoard({{2, 0, TIMER, RED, true}, {9, 0, P, RED}});
  DeadLineCheck d = checkDeadLine(SCREEN, board, false, -1, [](RowCol rc) {
    return eng::Vec2{36, rc.row == 9 ? 100.0f : 500.0f};
  });
  EXPECT_TRUE(d.lose);
  EXPECT_TRUE(d.activated.empty());
  EXPECT_TRUE(board.at({2, 0})->change);
}

}  // namespace
