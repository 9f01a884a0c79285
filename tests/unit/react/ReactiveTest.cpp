/*
 * Runs the rules for timers, viruses, nests, fading bubbles, signs, splits and dyes on small
 * hand-laid boards, then compares the returned outcome and the changed board with expected values.
 * Most tests walk a table of cases, building a fresh board for each row so that no state leaks
 * between cases. The order of the laid bubbles matters: the board remembers placement order, and
 * the timer and virus walk starts at the newest bubble, the last one listed. Random choices are
 * passed in as functions, which lets a case fix the draw or assert that nothing is drawn. Expected
 * lists are compared in order, so a rule that visits neighbours differently fails here even if it
 * finds the same cells.
 */
#include <deque>

#include "ReactTestSupport.h"
#include "play/ReactiveRules.h"

namespace {

using namespace ReactiveRules;
using Cells = std::vector<RowCol>;

// Identity draws leave the neighbours in GetAround order.
int keepOrder(int n) { return n - 1; }
// Stands in where a rule must not ask for a random number. A call marks the test as failed but
// still returns 0, a valid index, so the rule under test can run on to its end.
int noDraw(int) {
  ADD_FAILURE() << "nothing should be drawn";
  return 0;
}

// ---- Timers ----------------------------------------------------------------------

struct TimerCase {
  std::string name;
  std::vector<Laid> board;
  int gameState;
  // Expected counts after the walk, newest timer first. A timer that explodes is listed too, with
  // time 0.
  std::vector<TimerCount> counted;
  // NO_CELL when no timer goes off.
  RowCol exploded;
};

// A board laid as (2,2) then (2,3) is walked from (2,3) back to (2,2). With counts 1 and 7, the
// newer one drops to 6, then the older reaches 0 and explodes. With 1 and 1, the newer explodes
// first and the older is not counted at all, so only one entry comes back. In game state 1 the
// same board counts both down to 0 and neither leaves.
TEST(ReactTimers, CountdownAndExplosion) {
  const TimerCase cases[] = {
      {"a timer at 1 explodes", {{2, 2, TIMER, RED, false, 1}, {2, 3, TIMER, BLUE, false, 7}}, 3,
       {{{2, 3}, 6}, {{2, 2}, 0}}, {2, 2}},
      {"two timers at 1: the newest explodes and the walk stops there",
       {{2, 2, TIMER, RED, false, 1}, {2, 3, TIMER, BLUE, false, 1}}, 3, {{{2, 3}, 0}}, {2, 3}},
      {"an inactive timer keeps its count", {{2, 2, TIMER, RED, true, 1}, {2, 3, TIMER, BLUE, false, 5}}, 3,
       {{{2, 3}, 4}}, NO_CELL},
      {"once the level is lost timers count on without exploding",
       {{2, 2, TIMER, RED, false, 1}, {2, 3, TIMER, BLUE, false, 1}}, 1, {{{2, 3}, 0}, {{2, 2}, 0}}, NO_CELL},
  };
  for (const TimerCase& c : cases) {
    BoardModel board = layBoard(c.board);
    // The combo count of 0 would allow viruses to spread, but these boards hold none, so noDraw
    // must stay uncalled.
    TimerVirusOutcome out = checkTimerAndVirus(board, c.gameState, 0, noDraw);
    ASSERT_EQ(out.counted.size(), c.counted.size()) << c.name;
    for (size_t i = 0; i < c.counted.size(); ++i) {
      const RowCol rc = c.counted[i].cell;
      EXPECT_EQ(out.counted[i].cell, rc) << c.name;
      EXPECT_EQ(out.counted[i].time, c.counted[i].time) << c.name;
      // An exploded timer's cell is already empty, so its count can be read only from the outcome,
      // not from the board.
      if (rc != c.exploded) {
        EXPECT_EQ(board.at(rc)->time, c.counted[i].time) << c.name;
      }
    }
    EXPECT_EQ(out.exploded, c.exploded) << c.name;
    if (c.exploded != NO_CELL) {
      EXPECT_FALSE(board.occupied(c.exploded)) << c.name << ": the exploded timer leaves the board";
      // Exactly one bubble is gone from the placement list as well, which keeps the list in step
      // with the cells.
      EXPECT_EQ(board.bubbles.size(), c.board.size() - 1) << c.name;
      EXPECT_EQ(out.explodedBubble.kind, TIMER) << c.name;
    }
  }
}

TEST(ReactTimers, ExplodingTimerStopsTheVirusesBehindIt) {
  // The virus is older than the timer, so the walk never reaches it.
  BoardModel board = layBoard({{5, 4, VIRUS, GREEN}, {5, 5, P, RED}, {2, 2, TIMER, RED, false, 1}});
  // The draw works and the combo count is 0, so the virus at (5,4) could infect the plain bubble
  // at (5,5) if the walk got that far. The timer at (2,2) was laid last, drops from 1 to 0 and
  // ends the walk before that.
  TimerVirusOutcome out = checkTimerAndVirus(board, 3, 0, keepOrder);
  EXPECT_EQ(out.exploded, (RowCol{2, 2}));
  EXPECT_TRUE(out.infections.empty());
  EXPECT_EQ(board.at({5, 5})->kind, P);
}

// ---- Viruses ---------------------------------------------------------------------

struct VirusCase {
  std::string name;
  std::vector<Laid> board;
  // Above 0 the shot scored, and viruses hold still for that shot.
  int comboCount;
  RowCol infected;  // NO_CELL: nothing spreads
  // The virus that spreads; it gives the victim its colour.
  RowCol by = NO_CELL;
};

// Spreading needs a combo count of 0, an active virus and a plain neighbour, and the newest virus
// that meets this does it. In the fourth case (8,0) is newest, but its neighbours are walls, so
// the older (0,0) infects (0,1). In the fifth (8,0) has a plain neighbour, so (0,0) gets no turn.
// The last victim is of the Mystery colour, which counts as plain too.
TEST(ReactViruses, WhoSpreadsAndWhere) {
  const VirusCase cases[] = {
      {"no plain bubble beside any virus: nothing spreads",
       {{4, 4, VIRUS, RED}, {4, 3, WALL, WOOD}, {4, 5, VIRUS, BLUE}, {3, 4, WALL, WallVariant::Diamond},
        {5, 4, VIRUS, RED}, {3, 3, BubbleKind::Device, DeviceVariant::Swap}, {5, 3, SIGN, SignVariant::Rise}, {4, 6, WALL, WOOD},
        {5, 5, WALL, WOOD}, {3, 5, WALL, WOOD}, {6, 4, WALL, WOOD}, {6, 5, WALL, WOOD}},
       0, NO_CELL},
      {"no spreading after a shot that scored", {{4, 4, VIRUS, RED}, {4, 3, P, BLUE}}, 1, NO_CELL},
      {"an inactive virus does not spread", {{4, 4, VIRUS, RED, true}, {4, 3, P, BLUE}}, 0, NO_CELL},
      {"a walled-in newer virus leaves the spreading to an older one",
       {{0, 0, VIRUS, GREEN}, {0, 1, P, BLUE}, {8, 0, VIRUS, RED}, {8, 1, WALL, WOOD}, {7, 0, WALL, WOOD},
        {9, 0, WALL, WOOD}},
       0, {0, 1}, {0, 0}},
      {"one infection per shot, by the newest virus",
       {{0, 0, VIRUS, GREEN}, {0, 1, P, BLUE}, {8, 0, VIRUS, RED}, {8, 1, P, BubbleColor::Mystery}}, 0, {8, 1},
       {8, 0}},
  };
  for (const VirusCase& c : cases) {
    BoardModel board = layBoard(c.board);
    const BoardModel before = board;
    // After a scoring shot the draw itself is forbidden, which proves the viruses are skipped
    // before any neighbours are shuffled.
    TimerVirusOutcome out = checkTimerAndVirus(board, 3, c.comboCount, c.comboCount == 0 ? keepOrder : noDraw);
    // Only the last entry is asked whether it happened, because a virus without a victim may also
    // be listed. The walk goes on past such a virus and ends with the one that succeeds.
    const bool spread = !out.infections.empty() && out.infections.back().happened();
    EXPECT_EQ(spread, c.infected != NO_CELL) << c.name;
    if (c.infected == NO_CELL) {
      // All cells must match the copy taken before the walk, so a failed attempt may not leave a
      // changed kind, colour or flag behind.
      EXPECT_EQ(board.cells, before.cells) << c.name;
      continue;
    }
    EXPECT_EQ(out.infections.back().cell, c.infected) << c.name;
    EXPECT_EQ(out.infections.back().virus, c.by) << c.name;
    const BoardCell& now = *board.at(c.infected);
    EXPECT_EQ(now.kind, VIRUS) << c.name;
    EXPECT_EQ(now.color, board.at(c.by)->color) << c.name;
    EXPECT_FALSE(now.change) << c.name << ": active at once";
    // Counting over the placement list before and after shows that exactly one bubble turned. It
    // also shows that the victim kept its place in the list instead of being dropped from it.
    int viruses = 0;
    for (RowCol rc : board.bubbles) viruses += board.at(rc)->kind == VIRUS;
    int beforeViruses = 0;
    for (RowCol rc : before.bubbles) beforeViruses += before.at(rc)->kind == VIRUS;
    EXPECT_EQ(viruses, beforeViruses + 1) << c.name;
  }
}

TEST(ReactViruses, ShuffledNeighboursDecideTheVictim) {
  // Around (4,4): (4,3) (4,5) (3,4) (5,4) (3,3) (5,3). Always drawing 0 turns
  // that into (5,3) (4,3) (4,5) (3,4) (5,4) (3,3).
  struct Case { std::string name; int (*draw)(int); RowCol cell; int index; };
  // The index is the victim's place, counted from 1, in the shuffled order. Plain bubbles are at
  // (4,5) and (3,3), and the wall at (5,3) cannot be infected. Unshuffled, (4,5) is second. With
  // draws of 0 the order begins (5,3), (4,3), (4,5): a wall, an empty cell, then the victim in
  // third place.
  const Case cases[] = {
      {"unshuffled", keepOrder, {4, 5}, 2},
      {"every swap with the first", [](int) { return 0; }, {4, 5}, 3},
  };
  for (const Case& c : cases) {
    BoardModel board = layBoard({{4, 4, VIRUS, BubbleColor::Purple}, {4, 5, P, RED}, {3, 3, P, BLUE},
                                 {5, 3, WALL, WOOD}});
    std::vector<int> asked;
    Infection in = infectBubble(board, {4, 4}, [&](int n) {
      asked.push_back(n);
      return c.draw(n);
    });
    // Six neighbours need five swaps, with ranges growing from 2 to 6. For a range n the entry at
    // n - 1 changes places with the drawn one, so keepOrder swaps each entry with itself. Fewer
    // draws, or ranges in another order, would change which neighbour a given sequence picks.
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 4, 5, 6})) << c.name;
    EXPECT_EQ(in.cell, c.cell) << c.name;
    EXPECT_EQ(in.index, c.index) << c.name;
    EXPECT_EQ(in.color, BubbleColor::Purple) << c.name;
  }
}

// Colour plays no part: the blue virus at (3,3) goes along with the red one at (4,3) when the red
// bubble at (4,4) pops. The virus at (4,6) is two columns away and stays. The popped bubble itself
// also stays in the list, since this rule takes off viruses only. The survivors keep their
// placement order.
TEST(ReactViruses, RemovedWithAPoppedPlainNeighbourOnly) {
  BoardModel board = layBoard({{4, 4, P, RED}, {4, 3, VIRUS, RED}, {3, 3, VIRUS, BLUE}, {4, 6, VIRUS, RED},
                               {2, 2, TIMER, RED}, {2, 1, VIRUS, RED}});
  std::vector<BoardRules::Removal> gone = removeVirus(board, {4, 4});
  ASSERT_EQ(gone.size(), 2u);
  EXPECT_EQ(gone[0].cell, (RowCol{4, 3}));
  EXPECT_EQ(gone[1].cell, (RowCol{3, 3}));
  EXPECT_EQ(gone[1].way, BoardRules::RemovalWay::Virus);
  EXPECT_TRUE(removeVirus(board, {2, 2}).empty());  // a timer beside a virus takes nothing
  EXPECT_EQ(board.bubbles, (Cells{{4, 4}, {4, 6}, {2, 2}, {2, 1}}));
}

// ---- Nests -----------------------------------------------------------------------

TEST(ReactNests, BreedIntoEveryEmptyNeighbour) {
  // The born cells are listed in neighbour order, which is also the order in which colours are
  // drawn.
  struct Case { std::string name; std::vector<Laid> board; RowCol nest; Cells born; };
  const Case cases[] = {
      {"open on most sides", {{4, 4, NEST, RED}, {4, 3, WALL, WOOD}, {3, 3, P, GREEN}}, {4, 4},
       {{4, 5}, {3, 4}, {5, 4}, {5, 3}}},
      {"in the corner", {{0, 0, NEST, RED}}, {0, 0}, {{0, 1}, {1, 0}}},
      {"full all round", {{1, 1, NEST, RED}, {1, 0, P, RED}, {1, 2, P, RED}, {0, 1, P, RED}, {2, 1, P, RED},
                          {0, 2, P, RED}, {2, 2, P, RED}}, {1, 1}, {}},
  };
  for (const Case& c : cases) {
    BoardModel board = layBoard(c.board);
    // Holds one colour for each of the six possible neighbours. Taking from the front ties the
    // first birth to Cyan, the second to Yellow and so on, so a colour drawn for an occupied cell
    // would shift the later ones and show up below.
    std::deque<int> colours{BubbleColor::Cyan, BubbleColor::Yellow, BubbleColor::Orange, BLUE, RED, GREEN};
    std::vector<NestBirth> births = addBubbleFromMatrix(board, c.nest, [&] {
      int k = colours.front();
      colours.pop_front();
      return k;
    });
    ASSERT_EQ(births.size(), c.born.size()) << c.name;
    // Four entries are enough because no case has more than four births; a case with more needs a
    // longer list here.
    const int drawn[] = {BubbleColor::Cyan, BubbleColor::Yellow, BubbleColor::Orange, BLUE};
    for (size_t i = 0; i < births.size(); ++i) {
      EXPECT_EQ(births[i].cell, c.born[i]) << c.name;
      EXPECT_EQ(births[i].color, drawn[i]) << c.name;
      EXPECT_EQ(*board.at(c.born[i]), (BoardCell{P, drawn[i]})) << c.name;
    }
    // Newborn bubbles must join the placement list too. In the corner case one nest and two births
    // make three.
    EXPECT_EQ(board.bubbles.size(), c.board.size() + c.born.size()) << c.name;
  }
}

// ---- Fragile bubbles, the key, the dead board ------------------------------------

TEST(ReactFragile, ACoinFadesInNineSeconds) {
  int opacity = 255;
  int steps = 0;
  // The starting value only gets the loop going, and the bound of 1000 ends the test if the burst
  // never comes. Each step takes 2 off: after 89 steps the opacity is 77 and the coin is still
  // there, after 90 it is 255 - 180 = 75 and it bursts.
  for (FadeStep s{255, false}; !s.burst && steps < 1000; ++steps) {
    s = fadeToBurst(opacity);
    EXPECT_EQ(s.opacity, opacity - 2);
    opacity = s.opacity;
  }
  EXPECT_EQ(steps, 90);  // every 0.1 s: 9 s
  EXPECT_EQ(opacity, 75);
}

// In the first case (2,4) touches only the coin above it, so it loses its hold together with the
// wall at (3,4) below. In the second it also touches (1,3), which hangs from the ceiling row, so
// nothing falls.
TEST(ReactFragile, AFadedCoinTakesWhatHungFromIt) {
  struct Case { std::string name; std::vector<Laid> board; Cells falls; };
  // The coin sits at (1,4) below the ceiling bubble (0,4).
  const Case cases[] = {
      {"a cluster held only by the coin falls", {{0, 4, P, RED}, {2, 4, P, BLUE}, {3, 4, WALL, WOOD}},
       {{2, 4}, {3, 4}}},
      {"a cluster held elsewhere stays", {{0, 4, P, RED}, {2, 4, P, BLUE}, {0, 3, P, RED}, {1, 3, P, RED}}, {}},
  };
  for (const Case& c : cases) {
    BoardModel board = layBoard(c.board);
    // The coin goes on last, after the rest of the board, and its variant is stored in the colour
    // field. That is why the removed bubble is recognised by its colour further down.
    board.place({1, 4}, BoardCell{FRAG, FragileVariant::Coin});
    FadedAway out = removeFadedBubble(board, {1, 4});
    EXPECT_EQ(out.bubble.color, FragileVariant::Coin) << c.name;
    // Only the coin leaves the board here. The cells in the falls list are still occupied when the
    // rule returns, and the caller takes them off.
    EXPECT_FALSE(board.occupied({1, 4})) << c.name;
    EXPECT_EQ(out.falls, c.falls) << c.name;
    for (RowCol rc : c.falls) EXPECT_TRUE(board.occupied(rc)) << c.name << ": the scene drops them";
  }
}

TEST(ReactFragile, KeyAndDeadBoardDropLists) {
  BoardModel board = layBoard({{0, 4, P, RED}, {2, 1, P, BLUE}, {2, 0, WALL, WOOD}, {1, 8, P, RED}});
  // The key lists the lowest row first and goes from left to right within a row, whereas the dead
  // board keeps placement order. The two orders differ on this board because it was laid out of
  // row order.
  EXPECT_EQ(hitTheKey(board), (Cells{{2, 0}, {2, 1}, {1, 8}, {0, 4}}));
  EXPECT_EQ(hitTheDead(board), (Cells{{0, 4}, {2, 1}, {2, 0}, {1, 8}}));
  // Both rules only list cells. The first call must leave the board whole, or the second would
  // return fewer than four.
  EXPECT_EQ(board.bubbles.size(), 4u);
}

TEST(ReactFragile, InactiveKinds) {
  struct Case { int kind, variant; bool inactive; };
  // For fragile bubbles the variant decides: Coin and Box wait for activation, Air and Key do not.
  // The nest, virus and timer rows expect true, while the plain, sign and laser rows expect false.
  const Case cases[] = {
      {NEST, 3, true}, {VIRUS, 2, true}, {TIMER, 1, true}, {FRAG, FragileVariant::Coin, true},
      {FRAG, FragileVariant::Box, true}, {FRAG, FragileVariant::Air, false}, {FRAG, FragileVariant::Key, false},
      {P, RED, false}, {SIGN, SignVariant::Death, false}, {BubbleKind::Laser, LaserVariant::Rotating, false},
  };
  for (const Case& c : cases) EXPECT_EQ(startsInactive(c.kind, c.variant), c.inactive) << c.kind << "/" << c.variant;
}

// ---- Signs -----------------------------------------------------------------------

TEST(ReactSigns, WhatATouchedSignDoes) {
  struct Case { int sign, clearCount, gameState; MarkAction action; };
  // A sign value of -1 means that none was touched. The group limit lies between the rows with
  // counts 2 and 3: a Fall sign still acts at 2, a Rise sign no longer does at 3. Death also needs
  // the level to be undecided, so it does nothing in state 1.
  const Case cases[] = {
      {-1, 0, 3, MarkAction::None},
      {SignVariant::Rise, 1, 3, MarkAction::Rise},
      {SignVariant::Fall, 2, 3, MarkAction::Drop},
      {SignVariant::Death, 1, 3, MarkAction::Death},
      {SignVariant::Death, 1, 1, MarkAction::None},  // already lost
      {SignVariant::Rise, 3, 3, MarkAction::None},   // the shot made a group
      {SignVariant::Death, 4, 3, MarkAction::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkMark(c.sign, c.clearCount, c.gameState), c.action) << c.sign << " " << c.clearCount;
}

// The shot lands at (4,4) beside the sign at (3,4). With (4,3) and (4,2) it makes three reds, so
// the clear list is long enough to silence the sign. With (4,3) alone there are only two reds and
// the sign acts.
TEST(ReactSigns, ADeathMarkInsideAGroupGoesWithoutLosing) {
  struct Case { std::string name; std::vector<Laid> board; MarkAction action; };
  const Case cases[] = {
      {"with a group", {{4, 3, P, RED}, {4, 2, P, RED}, {3, 4, SIGN, SignVariant::Death}}, MarkAction::None},
      {"without a group", {{4, 3, P, RED}, {3, 4, SIGN, SignVariant::Death}}, MarkAction::Death},
  };
  for (const Case& c : cases) {
    BoardModel board = layBoard(c.board);
    board.place({4, 4}, BoardCell{P, RED});
    board.allUnlink();
    BoardRules::MatchOutcome m = BoardRules::getClearList(board, {4, 4}, [] { return 0; });
    EXPECT_EQ(m.touchedSign, SignVariant::Death) << c.name;
    // The sign is read from the outcome, not from the board, so checkMark still works after the
    // clearing has emptied the sign's cell.
    BoardRules::clearUpBubbles(board, m.clearList);
    EXPECT_FALSE(board.occupied({3, 4})) << c.name << ": the sign is taken off either way";
    EXPECT_EQ(checkMark(m.touchedSign, static_cast<int>(m.clearList.size()), 3), c.action) << c.name;
  }
}

// ---- Split and dye, all round ----------------------------------------------------

TEST(ReactSplitDye, FullAndEmptySurroundings) {
  struct Case { std::string name; std::vector<Laid> around; size_t bumped, created; };
  const Case cases[] = {
      {"all six occupied: only bumps",
       {{4, 3, P, RED}, {4, 5, WALL, WOOD}, {3, 4, VIRUS, RED}, {5, 4, P, GREEN}, {3, 3, SIGN, 1}, {5, 3, FRAG, 1}},
       6, 0},
      {"all six empty: six new bubbles", {}, 0, 6},
  };
  for (const Case& c : cases) {
    BoardModel board = layBoard(c.around);
    board.place({4, 4}, BoardCell{BubbleKind::Split, BLUE});
    BoardRules::SplitOutcome s = BoardRules::splitBubble(board, {4, 4});
    EXPECT_EQ(s.bumped.size(), c.bumped) << c.name;
    EXPECT_EQ(s.created.size(), c.created) << c.name;
    // The split itself always ends as a plain bubble of its own colour, whether or not there was
    // room for new ones.
    EXPECT_EQ(*board.at({4, 4}), (BoardCell{P, BLUE})) << c.name;
    for (RowCol rc : s.created) EXPECT_EQ(*board.at(rc), (BoardCell{P, BLUE})) << c.name;
    // Neighbours that are bumped keep their kind, even the sign and the virus.
    for (const Laid& l : c.around) EXPECT_EQ(board.at({l.row, l.col})->kind, l.kind) << c.name;
  }
}

// The split need not match the shot to react. Of its six neighbours, (4,4) and (3,5) are occupied
// and get bumped, and the other four are filled with plain blue. The two reds do not touch each
// other, so the clear list stays empty and the shot remains where it landed.
TEST(ReactSplitDye, ASplitOfAnotherColourReactsToTheShot) {
  // A red shot at (4,4) beside a blue split at (4,5), with no red group.
  BoardModel board = layBoard({{4, 5, BubbleKind::Split, BLUE}, {3, 5, P, RED}});
  board.place({4, 4}, BoardCell{P, RED});
  board.allUnlink();
  BoardRules::MatchOutcome m = BoardRules::getClearList(board, {4, 4}, [] { return 0; });
  EXPECT_TRUE(m.clearList.empty());
  ASSERT_EQ(m.splits.size(), 1u);
  EXPECT_EQ(m.splits[0].bumped, (Cells{{4, 4}, {3, 5}}));
  EXPECT_EQ(m.splits[0].created, (Cells{{4, 6}, {5, 5}, {3, 4}, {5, 4}}));
  EXPECT_EQ(*board.at({4, 5}), (BoardCell{P, BLUE}));
  for (RowCol rc : m.splits[0].created) EXPECT_EQ(*board.at(rc), (BoardCell{P, BLUE})) << cellText(rc);
  EXPECT_EQ(*board.at({4, 4}), (BoardCell{P, RED}));
}

TEST(ReactSplitDye, DyeTakesEveryPlainColourAndNoOtherKind) {
  BoardModel board = layBoard({{4, 3, P, BubbleColor::Mystery}, {4, 5, TIMER, RED}, {3, 4, P, BubbleColor::Rainbow},
                               {5, 4, VIRUS, RED}, {3, 3, BubbleKind::Dual, RED}, {5, 3, P, RED}});
  board.place({4, 4}, BoardCell{BubbleKind::Dye, GREEN});
  BoardRules::DyeOutcome d = BoardRules::dyeBubble(board, {4, 4}, [] { return 0; });
  ASSERT_EQ(d.dyed.size(), 3u);
  // Places of the plain neighbours, counted from 1 in GetAround order: (4,3), (3,4) and (5,3).
  // Numbers 2, 4 and 5 are the timer, the virus and the dual bubble, which are passed over without
  // closing the gaps.
  const int indexes[] = {1, 3, 6};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d.dyed[i].index, indexes[i]);
    EXPECT_EQ(*board.at(d.dyed[i].cell), (BoardCell{P, GREEN})) << cellText(d.dyed[i].cell);
  }
  EXPECT_EQ(board.at({4, 5})->color, RED);
  EXPECT_EQ(board.at({5, 4})->color, RED);
  EXPECT_EQ(*board.at({4, 4}), (BoardCell{P, GREEN}));
  EXPECT_TRUE(d.beams.empty());  // a dye bubble fires no laser of its own
}

}  // namespace
