/*
 * Checks the pets' rules without a scene, from choosing the pets to what their skills pick on a
 * board. Picks come from the saved active flags and levels or from a text, and petList turns them
 * into records with a slot, a limit and odds. pickActor shuffles those records and rolls for them
 * in turn, and hasUse and spendUse keep the count for the pet that acts. For the board skills,
 * removeRandBubble and removeSameBubbles choose cells and clearUpWithPet takes cells off the
 * board. Draws are scripted where an exact order matters and seeded where a frequency is measured.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "play/PetRules.h"
#include "unit/board/BoardTestSupport.h"
#include "unit/items/ItemsTestSupport.h"

namespace {

using namespace PetRules;

TEST(PetList, SlotsLimitsAndOddsFromThePicks) {
  const std::vector<PetRecord> list = petList({{PetId::Bomb, 1}, {PetId::Clear, 5}, {PetId::Aim, 5}, {PetId::Mark, 2}});
  ASSERT_EQ(list.size(), 3u);  // a fourth pet is not taken
  EXPECT_EQ(list[0].id, PetId::Bomb);
  EXPECT_EQ(list[0].limit, 2);
  EXPECT_FLOAT_EQ(list[0].odds, 0.01f);
  EXPECT_EQ(list[1].limit, 32);
  EXPECT_EQ(list[2].limit, -1);
  EXPECT_FLOAT_EQ(list[2].odds, 0.08f);
  // The slot is the place in the list of picks, not the pet's id: Clear was picked second and gets
  // slot 1.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(list[static_cast<size_t>(k)].slot, k);
    EXPECT_EQ(list[static_cast<size_t>(k)].used, 0);
  }
}

TEST(PetList, ActiveAwakePetsInIdOrder) {
  const std::vector<bool> active{true, false, true, true, false, true, true};
  const std::vector<int> levels{2, 3, 0, 4, 1, 5, 1};  // pet 2 is asleep
  const std::vector<PetPick> picks = activePets(active, levels);
  // Pets 0, 3, 5 and 6 are both active and awake, but the list stops at three, so pet 6 is left
  // out even at level 1.
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[0].id, 0);
  EXPECT_EQ(picks[0].level, 2);
  EXPECT_EQ(picks[1].id, 3);
  EXPECT_EQ(picks[2].id, 5);
  EXPECT_TRUE(activePets({}, {}).empty());
}

TEST(PetChoiceText, Parsing) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::pair<int, int>> picks;
  };
  // Level 0 in a parsed pick means that the text gave none, which is why a written \"1:0\" is
  // refused. Accepted ids run from 0 to 6 and levels from 1 to 5, with at most three different
  // pets. One bad part refuses the whole text.
  const Case cases[] = {
      {"1,3,6", true, {{1, 0}, {3, 0}, {6, 0}}},
      {"2:5", true, {{2, 5}}},
      {"0:1,4", true, {{0, 1}, {4, 0}}},
      {"", false, {}},
      {"1,1", false, {}},
      {"7", false, {}},
      {"1,2,3,4", false, {}},
      {"1:6", false, {}},
      {"1:0", false, {}},
      {"1:", false, {}},
      {"a", false, {}},
      {"1,", false, {}},
      {"-1", false, {}},
      {" 1", false, {}},
      {"001", false, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = parsePets(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok) << "\"" << c.text << "\"";
    // A refused text has no value to look into, and the check above has already confirmed that the
    // refusal was expected.
    if (!parsed) continue;
    ASSERT_EQ(parsed->size(), c.picks.size()) << c.text;
    for (size_t i = 0; i < c.picks.size(); ++i) {
      EXPECT_EQ((*parsed)[i].id, c.picks[i].first) << c.text;
      EXPECT_EQ((*parsed)[i].level, c.picks[i].second) << c.text;
    }
  }
  // A level in the pick wins over the second argument. Without one the second argument is used,
  // and anything below 1 there, such as 0 or -1, becomes level 1.
  EXPECT_EQ(pickLevel({1, 4}, 2), 4);
  EXPECT_EQ(pickLevel({1, 0}, 2), 2);
  EXPECT_EQ(pickLevel({1, 0}, -1), 1);
  EXPECT_EQ(pickLevel({1, 0}, 0), 1);
}

TEST(PetCheck, FirstPetInTheShuffledOrderThatPassesActsAlone) {
  std::vector<PetRecord> pets{pet(PetId::Aim, 10, 0.0f, 0), pet(PetId::Bomb, 2, 1.0f, 1), pet(PetId::Rise, 2, 1.0f, 2)};
  Draws d;
  // The result is an index into pets after the shuffle, which reorders the vector itself. Here the
  // scripted draws keep the order: Aim fails at odds 0, then Bomb passes at odds 1 even with the
  // highest roll.
  EXPECT_EQ(pickActor(pets, d.draw()), 1);
  EXPECT_EQ(pets[1].id, PetId::Bomb);
  EXPECT_EQ(d.rollsTaken, 2);  // the third pet never rolls
}

TEST(PetCheck, RollAtTheOddsPasses) {
  std::vector<PetRecord> pets{pet(PetId::Bomb, 2, 0.08f)};
  Draws d;
  // Odds of 0.08 let rolls 1 to 8 pass, so 9 fails and 8 acts. The float 0.08f lies slightly below
  // 0.08, so comparing in double precision could lose the 8.
  d.rolls = {9, 8};
  EXPECT_EQ(pickActor(pets, d.draw()), -1);
  EXPECT_EQ(pickActor(pets, d.draw()), 0);
}

TEST(PetCheck, NoPetsNothingActs) {
  std::vector<PetRecord> pets;
  Draws d;
  EXPECT_EQ(pickActor(pets, d.draw()), -1);
}

TEST(PetCheck, OddsOf8PercentActAbout8In100) {
  eng::Random::seed(2024);
  auto draw = [](int n) { return eng::Random::below(n); };
  std::vector<PetRecord> pets{pet(PetId::Rise, -1, 0.08f)};
  int acted = 0;
  const int checks = 5000;
  for (int i = 0; i < checks; ++i)
    if (pickActor(pets, draw) == 0) ++acted;
  // Between 300 and 500 of the 5000 checks must act, around the 400 that eight percent gives.
  EXPECT_GT(acted, checks * 6 / 100);
  EXPECT_LT(acted, checks * 10 / 100);
}

TEST(PetCheck, ShuffleReachesEveryOrder) {
  eng::Random::seed(5);
  auto draw = [](int n) { return eng::Random::below(n); };
  std::vector<PetRecord> pets{pet(0, 1, 1.0f, 0), pet(1, 1, 1.0f, 1), pet(2, 1, 1.0f, 2)};
  int firstSlotSeen[3] = {0, 0, 0};
  for (int i = 0; i < 300; ++i) {
    const int actor = pickActor(pets, draw);
    ASSERT_EQ(actor, 0);  // odds 1: the first in the shuffled order
    // The vector stays shuffled from one check to the next, so the position says nothing about
    // which pet it is; the slot travels with the record. A fair shuffle puts each pet first about
    // 100 times in 300.
    ++firstSlotSeen[pets[0].slot];
  }
  for (int seen : firstSlotSeen) EXPECT_GT(seen, 50);
}

TEST(PetUses, BombWithLimitTwo) {
  PetRecord bomb = pet(PetId::Bomb, 2, 0.01f);
  EXPECT_EQ(bomb.shown(), 2);
  for (int left : {1, 0}) {
    // hasUse is asked before each spendUse, the order a caller needs to keep the count from going
    // below zero.
    ASSERT_TRUE(hasUse(bomb));
    spendUse(bomb);
    EXPECT_EQ(bomb.shown(), left);
    EXPECT_EQ(bomb.usesLeft(), left);
  }
  EXPECT_FALSE(hasUse(bomb));
}

TEST(PetUses, UnlimitedAndCountedByLimit) {
  // A limit of -1 means no limit, and shown() passes the -1 on instead of counting down.
  PetRecord aim = pet(PetId::Aim, -1, 0.08f);
  PetRecord steel = pet(PetId::Steel, -1, 0.08f);
  PetRecord clear = pet(PetId::Clear, 8, 0.01f);
  for (int i = 0; i < 5; ++i) {
    spendUse(steel);
    EXPECT_TRUE(hasUse(steel));
  }
  EXPECT_EQ(aim.shown(), -1);
  EXPECT_EQ(steel.shown(), -1);
  EXPECT_EQ(clear.shown(), 8);
  spendUse(clear);
  EXPECT_EQ(clear.shown(), 8);  // the Clear pet's limit is its bubbles, not its uses
  EXPECT_EQ(clear.usesLeft(), -1);
}

TEST(PetSkills, ByIdAndHandedBubbles) {
  EXPECT_EQ(skillOf(PetId::Aim), PetSkill::AimLine);
  EXPECT_EQ(skillOf(PetId::Clear), PetSkill::Clear);
  EXPECT_EQ(skillOf(PetId::Rise), PetSkill::Rise);
  EXPECT_EQ(skillOf(PetId::Mark), PetSkill::Mark);
  for (int id : {PetId::Bomb, PetId::Rainbow, PetId::Steel}) EXPECT_EQ(skillOf(id), PetSkill::HandOver);
  EXPECT_EQ(petBubble(PetId::Bomb).kind, BubbleKind::Bomb);
  EXPECT_EQ(petBubble(PetId::Bomb).color, 1);
  EXPECT_EQ(petBubble(PetId::Steel).kind, BubbleKind::Steel);
  // The rainbow bubble is a plain one with a special colour, unlike the bomb and the steel bubble,
  // which have kinds of their own.
  EXPECT_EQ(petBubble(PetId::Rainbow).kind, BubbleKind::Plain);
  EXPECT_EQ(petBubble(PetId::Rainbow).color, BubbleColor::Rainbow);
}

// Seven bubbles, five of them below topRow. The tests count on these cells, so a bubble added here
// changes their expected lists.
BoardModel smallBoard() {
  // topRow 2: its bubbles are never taken by the Clear pet.
  BoardModel board = makeBoard({{2, 0, P, RED}, {2, 1, P, RED}, {3, 0, P, BLUE}, {3, 4, P, RED},
                                {4, 2, P, GREEN}, {4, 3, BubbleKind::Fragile, FragileVariant::Key}, {5, 6, P, RED}},
                               2);
  board.rowMax = 6;
  return board;
}

TEST(PetClear, FewerBubblesThanTheCountRemovesNothing) {
  BoardModel board = smallBoard();
  Draws d;
  EXPECT_TRUE(removeRandBubble(board, 8, d.draw()).empty());
  EXPECT_TRUE(removeRandBubble(board, 6, d.draw()).empty());  // six bubbles, but two are in topRow
  // Asking for exactly the five bubbles below row 2 takes them all; asking for more gives an empty
  // list, not a shorter one.
  EXPECT_EQ(removeRandBubble(board, 5, d.draw()).size(), 5u);
}

TEST(PetClear, LowestRowsFirst) {
  BoardModel board = smallBoard();
  Draws d;
  EXPECT_EQ(removeRandBubble(board, 3, d.draw()), (std::vector<RowCol>{{5, 6}, {4, 2}, {4, 3}}));
  eng::Random::seed(3);
  // The cell (5, 6) comes up again because the first call only chose cells and left the bubbles in
  // place. The draw decides between the two bubbles of row 4, so only the row is checked.
  const std::vector<RowCol> cells = removeRandBubble(board, 2, [](int n) { return eng::Random::below(n); });
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], (RowCol{5, 6}));
  EXPECT_EQ(cells[1].row, 4);
}

TEST(PetMark, VisiblePlainBubblesOfTheColour) {
  BoardModel board = smallBoard();
  board.place({5, 7}, BoardCell{BubbleKind::Split, RED});  // not plain
  BoardGeometry g;
  // Rows run from the lowest up, and columns from left to right within a row. Row 2 counts here,
  // although the Clear pet leaves it alone.
  EXPECT_EQ(removeSameBubbles(board, RED, g), (std::vector<RowCol>{{5, 6}, {3, 4}, {2, 0}, {2, 1}}));
  EXPECT_TRUE(removeSameBubbles(board, BubbleColor::Yellow, g).empty());
  // Scrolled up so that row 3's centre lies just above two radii over the field's top.
  g.rise = g.fieldTop() + 2 * g.radius - GetPosByRowAndCol(BoardGeometry{}, 3, 0).y + 1;
  // Row 3 is now one unit past the limit and row 2 is higher still, so only the red bubble in row
  // 5 remains. The one blue bubble is in row 3, which empties the blue list.
  EXPECT_EQ(removeSameBubbles(board, RED, g), (std::vector<RowCol>{{5, 6}}));
  EXPECT_TRUE(removeSameBubbles(board, BLUE, g).empty());
}

TEST(PetRemoval, TakesTheCellsAndTheKey) {
  BoardModel board = smallBoard();
  // The repeated (4, 2), the empty (8, 8) and the cell outside the grid are passed over without a
  // removal, and the removals keep the order of the request.
  const PetClearOutcome out = clearUpWithPet(board, {{4, 3}, {4, 2}, {4, 2}, {8, 8}, {-1, 0}});
  ASSERT_EQ(out.removals.size(), 2u);
  EXPECT_TRUE(out.removals[0].fragile());
  EXPECT_FALSE(out.removals[1].fragile());
  EXPECT_TRUE(out.keyHit);
  EXPECT_FALSE(board.occupied({4, 3}));
  EXPECT_FALSE(board.occupied({4, 2}));
  // Seven less the two taken. The bubble at (5, 6) touches no other and still stays, so falling
  // bubbles are not worked out by this call.
  EXPECT_EQ(board.bubbles.size(), 5u);
}

}  // namespace
