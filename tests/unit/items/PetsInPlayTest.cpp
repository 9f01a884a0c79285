// The pets' check and skills against a stand-in scene that records what is asked of it.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "play/PetsInPlay.h"
#include "play/ScoreRules.h"
#include "unit/items/ItemsTestSupport.h"
#include "unit/play/PlayFixture.h"

namespace {

using namespace PetRules;

// Stands in for the play scene behind PetHost. The calls that would change the scene are counted
// or stored, while the board and the run are open for a test to set up and read.
struct FakeScene : PetHost {
  RunModel run;
  BoardModel board;
  // Null until SetUp attaches a node. petLayer() dereferences it, so the pets may be built only
  // after that.
  eng::Node* layer = nullptr;
  // The answer of basicColor(); the Mark tests change it between checks to choose which bubbles
  // are looked for.
  int color = BubbleColor::Red;
  int aimShown = 0, aimHidden = 0, rises = 0;
  std::vector<std::pair<int, int>> handed;  // kind, colour
  std::vector<std::vector<RowCol>> removed;
  std::vector<bool> praised;
  int checksBegun = 0;

  const RunModel& runModel() const override { return run; }
  bool beginPetCheck() override {
    ++checksBegun;
    // Uses the real rule, not a fixed true, so that a check is refused or allowed by the run's
    // state as in play. endPetCheck likewise uses the real way back.
    return ScoreRules::beginPetCheck(run);
  }
  void endPetCheck() override { ScoreRules::endPetCheck(run); }
  eng::Node& petLayer() override { return *layer; }
  const BoardModel& boardModel() const override { return board; }
  eng::Vec2 cellPosition(RowCol rc) const override { return GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col); }
  int basicColor() override { return color; }
  void showAimLine() override { ++aimShown; }
  void hideAimLine() override { ++aimHidden; }
  void riseBoard() override { ++rises; }
  bool handOverBubble(eng::Node* carrier, int kind, int c, std::function<void(bool)> done) override {
    handed.push_back({kind, c});
    // Reports the bubble as loaded before returning, so a hand-over is finished within one
    // checkPets() and needs no steps.
    done(true);
    (void)carrier;
    return true;
  }
  // Stores the request and leaves the board as it was, so a later check still finds the same
  // bubbles.
  void removeWithPet(const std::vector<RowCol>& cells, bool praise) override {
    removed.push_back(cells);
    praised.push_back(praise);
  }
};

class PetsInPlayTest : public PlayScene {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and then the layer is put into a scene that the director
    // runs, because the timed tests move on with steps().
    PlayScene::SetUp();
    eng::Scene* scene = eng::Scene::create();
    host.layer = eng::Node::create();
    scene->addChild(host.layer);
    eng::Director::instance().runWithScene(scene);
    // Checks are taken up only in the ready state, so each test starts there.
    host.run.gameState = GameState::Ready;
  }
  void fill(int rows) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < BOARD_COLS; ++c) host.board.place({r, c}, BoardCell{BubbleKind::Plain, BubbleColor::Blue});
    // rowMax is the last filled row here: fill(3) gives rowMax 2 and, with nine columns, 27
    // bubbles.
    host.board.rowMax = rows - 1;
  }
  FakeScene host;
};

TEST_F(PetsInPlayTest, BombWithLimitTwoHandsOverTwoBombs) {
  PetsInPlay pets(host, {pet(PetId::Bomb, 2, 1.0f)});
  for (int i = 0; i < 4; ++i) {
    pets.checkPets();
    EXPECT_EQ(host.run.gameState, GameState::Ready) << "the check always ends in ready";
  }
  // Four checks at odds 1 would hand over four bombs; the limit stops them after the second.
  ASSERT_EQ(host.handed.size(), 2u);
  EXPECT_EQ(host.handed[0], (std::pair<int, int>{BubbleKind::Bomb, 1}));
  EXPECT_EQ(pets.petList()[0].usesLeft(), 0);
  EXPECT_EQ(pets.petList()[0].shown(), 0);
}

TEST_F(PetsInPlayTest, OnlyOnePetActsPerCheck) {
  PetsInPlay pets(host, {pet(PetId::Rise, -1, 1.0f, 0), pet(PetId::Steel, -1, 1.0f, 1), pet(PetId::Aim, -1, 1.0f, 2)});
  for (int i = 0; i < 30; ++i) pets.checkPets();
  // Every pet passes its roll and has no limit, so a total of 30 after 30 checks means one action
  // per check.
  EXPECT_EQ(host.rises + static_cast<int>(host.handed.size()) + host.aimShown, 30);
  // Each pet must also get its turn. The chance that a given pet never comes first in 30 fair
  // shuffles is about five in a million.
  EXPECT_GT(host.rises, 0);
  EXPECT_GT(host.aimShown, 0);
  EXPECT_FALSE(host.handed.empty());
}

TEST_F(PetsInPlayTest, NoCheckOutsideTheReadyState) {
  PetsInPlay pets(host, {pet(PetId::Rise, -1, 1.0f)});
  for (int state : {GameState::Flying, GameState::Fireball, GameState::Won, GameState::Failed}) {
    host.run.gameState = state;
    pets.checkPets();
    // A refused check must leave the state alone; ending it in ready anyway would, for instance,
    // cut off a flying shot.
    EXPECT_EQ(host.run.gameState, state);
  }
  EXPECT_EQ(host.rises, 0);
}

TEST_F(PetsInPlayTest, MarkWithNoBubbleOfTheColourKeepsItsUse) {
  fill(3);  // all blue
  PetsInPlay pets(host, {pet(PetId::Mark, 2, 1.0f)});
  host.color = BubbleColor::Red;
  pets.checkPets();
  EXPECT_TRUE(host.removed.empty());
  // A use is spent only when there is something to remove, so the failed try leaves both.
  EXPECT_EQ(pets.petList()[0].usesLeft(), 2);
  host.color = BubbleColor::Blue;
  pets.checkPets();
  ASSERT_EQ(host.removed.size(), 1u);
  // All three blue rows go in one request, which costs a single use however many bubbles it takes.
  EXPECT_EQ(host.removed[0].size(), 27u);
  EXPECT_TRUE(host.praised[0]);
  EXPECT_EQ(pets.petList()[0].usesLeft(), 1);
}

TEST_F(PetsInPlayTest, ClearOnASmallBoardRemovesNothing) {
  // Five bubbles against a count of eight, and in row 1, so the ceiling row is not what rules them
  // out.
  for (int c = 0; c < 5; ++c) host.board.place({1, c}, BoardCell{BubbleKind::Plain, BubbleColor::Blue});
  host.board.rowMax = 1;
  PetsInPlay pets(host, {pet(PetId::Clear, 8, 1.0f)});
  pets.checkPets();
  EXPECT_TRUE(host.removed.empty());
  fill(3);
  pets.checkPets();
  ASSERT_EQ(host.removed.size(), 1u);
  EXPECT_EQ(host.removed[0].size(), 8u);
  // The Clear pet asks for no praise, while the Mark pet does.
  EXPECT_FALSE(host.praised[0]);
  for (RowCol rc : host.removed[0]) EXPECT_GE(rc.row, 1) << "row 0, the ceiling, is not searched";
  EXPECT_EQ(pets.petList()[0].shown(), 8);  // the Clear pet's count is its bubbles
}

TEST_F(PetsInPlayTest, AimLineForTheRestOfTheRunOrForItsSeconds) {
  PetsInPlay forever(host, {pet(PetId::Aim, -1, 1.0f)});
  forever.checkPets();
  EXPECT_EQ(host.aimShown, 1);
  // Ninety seconds at 60 steps a second: with limit -1 no hide is ever due in that time.
  steps(60 * 90);
  EXPECT_EQ(host.aimHidden, 0);

  // For the Aim pet a positive limit is a time in seconds and not a number of uses, so it can act
  // again in the second check.
  PetsInPlay timed(host, {pet(PetId::Aim, 10, 1.0f)});
  timed.checkPets();
  steps(60 * 5);
  timed.checkPets();  // shown again: the hide waits 10 s from now
  steps(60 * 9);
  // 14 s after the first showing. Its own hide would have come at 10 s, so the second check must
  // have put it off to 15 s.
  EXPECT_EQ(host.aimHidden, 0);
  steps(60 * 2);
  // At 16 s there has been exactly one hide, so the earlier one was replaced and not merely
  // delayed.
  EXPECT_EQ(host.aimHidden, 1);
}

}  // namespace
