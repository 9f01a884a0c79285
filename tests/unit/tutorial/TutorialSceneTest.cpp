// The level-1 veil, the first-show explanations and the overlay, in a real play scene.
#include <vector>

#include "../play/PlayFixture.h"
#include "board/BubbleKinds.h"
#include "screens/Course.h"
#include "screens/GameHelp.h"
#include "shell/Helper.h"

namespace {

class TutorialScene : public PlayScene {
 protected:
  // The overlays up over the run, bottom first.
  static std::vector<Course*> courses(GameMain* g) {
    std::vector<Course*> out;
    for (eng::Node* n : g->getChildren())
      if (auto* c = dynamic_cast<Course*>(n); c && c->state() != Dialog::State::Closing) out.push_back(c);
    return out;
  }
  // Plays level n until its launcher is ready or an explanation holds the run.
  GameMain* untilHeld(int n) {
    GameMain* g = play(n);
    for (int i = 0; i < 600 && !g->tutorial().hintShown(); ++i) steps(1);
    return g;
  }
  static std::vector<bool> flags() { return getDataManager()->getFirstShow(); }
};

TEST_F(TutorialScene, LevelOneOpensUnderTheVeilOnEveryRunAndTheBoardWaitsForStart) {
  writeLevel(1, "0,0,1000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(1);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    steps(30);
    EXPECT_TRUE(g->tutorial().veilShown());
    EXPECT_TRUE(g->boardModel().bubbles.empty());
    EXPECT_EQ(in(g).currentBubble(), nullptr);
    // A touch on the board beneath the veil is the veil's: nothing is aimed or fired.
    tap({240, 400});
    steps(5);
    EXPECT_TRUE(g->boardModel().bubbles.empty());
    tapTutorialAway(g);
    EXPECT_FALSE(g->tutorial().veilShown());
    EXPECT_FALSE(g->boardModel().bubbles.empty());
    g->restart();
  }
}

TEST_F(TutorialScene, OtherLevelsStartAtOnce) {
  writeLevel(2, "0,0,1000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(2);
  EXPECT_FALSE(g->tutorial().veilShown());
  EXPECT_FALSE(g->boardModel().bubbles.empty());
}

TEST_F(TutorialScene, TheVeilsHelpHoldsTheRunAndLeavingItComesBackToTheVeil) {
  writeLevel(1, "0,0,1000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(1);
  steps(10);
  // The veil's help button.
  tap(Helper::getPos(230, 300));
  steps(20);
  GameHelp* help = GameHelp::sharedGameHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(bIsPause);
  eng::InputDispatcher::instance().backKey();
  steps(30);
  EXPECT_EQ(GameHelp::sharedGameHelp(), nullptr);
  EXPECT_FALSE(bIsPause);
  EXPECT_TRUE(g->tutorial().veilShown());
}

TEST_F(TutorialScene, ATimerIsExplainedOnceInAPlayersLife) {
  writeLevel(6, "0,0,90000,1,1000", {"16|2,0|2,0|2,0|0,0|0,0|0,0|0,0|4,0|4"});
  GameMain* g = untilHeld(6);
  ASSERT_TRUE(g->tutorial().hintShown());
  ASSERT_EQ(courses(g).size(), 1u);
  EXPECT_EQ(courses(g)[0]->mode(), Course::Mode::Bubble);
  EXPECT_TRUE(bIsPause);
  // The back key closes it as a tap on the bubble would, and stores flag 1 only.
  eng::InputDispatcher::instance().backKey();
  steps(2);
  EXPECT_TRUE(courses(g).empty());
  EXPECT_FALSE(bIsPause);
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, true}));

  // Stored: a later run, even after a restart of the store, shows no hint.
  getDataManager()->loadData();
  GameMain* again = untilHeld(6);
  EXPECT_FALSE(again->tutorial().hintShown());
  EXPECT_EQ(again->runModel().gameState, GameState::Ready);
}

TEST_F(TutorialScene, ARiseSignIsNeverExplainedAndADeathSignIs) {
  struct Case {
    const char* sign;
    bool explained;
  };
  for (const Case& c : {Case{"7|1", false}, Case{"7|2", false}, Case{"7|3", true}}) {
    SCOPED_TRACE(c.sign);
    writeLevel(6, "0,0,90000,1,1000", {std::string(c.sign) + ",0|2,0|2,0|0,0|0,0|0,0|0,0|4,0|4"});
    GameMain* g = untilHeld(6);
    EXPECT_EQ(g->tutorial().hintShown(), c.explained);
    EXPECT_EQ(flags()[0], true);
  }
}

TEST_F(TutorialScene, TwoHintsDueTogetherAreShownOneAfterTheOther) {
  writeLevel(6, "0,0,90000,1,1000", {"16|2,15|1,0|2,0|0,0|0,0|0,0|0,0|4,15|1"});
  GameMain* g = untilHeld(6);
  ASSERT_EQ(courses(g).size(), 1u);  // never two at once
  eng::InputDispatcher::instance().backKey();
  steps(2);
  ASSERT_EQ(courses(g).size(), 1u);  // the second, once the first has gone
  EXPECT_TRUE(bIsPause);
  eng::InputDispatcher::instance().backKey();
  steps(2);
  EXPECT_TRUE(courses(g).empty());
  EXPECT_FALSE(bIsPause);
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(TutorialScene, ATapJustOutsideTheTapAreaLeavesTheOverlayOpen) {
  writeLevel(6, "0,0,90000,1,1000", {"16|2,0|2,0|2,0|0,0|0,0|0,0|0,0|4,0|4"});
  GameMain* g = untilHeld(6);
  ASSERT_EQ(courses(g).size(), 1u);
  const eng::Rect area = courses(g)[0]->tapArea();
  const float bubbleWidth = g->bubbleAt({0, 0})->getBoundingBox().size.width;
  EXPECT_NEAR(area.size.width, 5 * bubbleWidth, 1e-3);
  const float midY = area.minY() + area.size.height / 2;
  for (eng::Vec2 outside : {eng::Vec2{area.maxX() + 1, midY}, eng::Vec2{area.minX() + 1, area.maxY() + 1}}) {
    tap(outside);
    steps(2);
    EXPECT_EQ(courses(g).size(), 1u);
  }
  EXPECT_TRUE(flags()[1]);
  tap({area.maxX() - 1, midY});
  steps(2);
  EXPECT_TRUE(courses(g).empty());
  EXPECT_FALSE(flags()[1]);
}

}  // namespace
