// The pause and result stand-ins over a real play scene, on the dialog base:
// what they hold, what they swallow, and what the dump says of them.
#include "../play/PlayFixture.h"
#include "engine/core/Json.h"
#include "engine/nodes/Menu.h"

namespace {

using PlayDialogs = PlayScene;

std::string dialogsOf(GameMain* g) { return dumpDialogs(*g).str(); }

TEST_F(PlayDialogs, PauseHoldsTheRunAndATapLetsItGoOn) {
  writeLevel(6, "0,0,90000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  g->menuPause();
  EXPECT_TRUE(bIsPause);
  EXPECT_TRUE(g->isPaused());
  EXPECT_EQ(dialogsOf(g), "[{\"name\":\"PauseStandIn\",\"state\":\"open\",\"shows\":{}}]");
  // A second pause (the button beneath) opens nothing more: the veil took the tap.
  auto* pauseButton = dynamic_cast<eng::MenuItem*>(in(g).pauseMenu()->getChildren().at(0));
  ASSERT_NE(pauseButton, nullptr);
  tap(pauseButton->convertToWorldSpace({pauseButton->getContentSize().width / 2,
                                        pauseButton->getContentSize().height / 2}));
  // That tap lifted the veil; nothing was shot.
  EXPECT_FALSE(bIsPause);
  EXPECT_FALSE(g->isPaused());
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
  steps(1);
  EXPECT_EQ(dialogsOf(g), "[]");
  // The back key is the run's again: it pauses.
  eng::InputDispatcher::instance().backKey();
  EXPECT_TRUE(bIsPause);
  eng::InputDispatcher::instance().backKey();
  EXPECT_FALSE(bIsPause);
}

TEST_F(PlayDialogs, ResultWaitsOverTheBoardThenGoesOn) {
  writeLevel(12, "0,0,500,1,400", {kBlueRow});
  GameMain* g = play(12);
  untilReady(g);
  ASSERT_TRUE(ScoreRules::shotBubble(in(g).run(), false));
  in(g).run().pendingScore = 600;
  g->checkScore();
  ScoreRules::readyToShot(in(g).run());
  for (int i = 0; i < 400 && in(g).outcome() == -1; ++i) steps(1);
  ASSERT_EQ(in(g).outcome(), GameState::Won);
  EXPECT_EQ(dialogsOf(g), "[{\"name\":\"ResultStandIn\",\"state\":\"open\",\"shows\":{\"result\":\"won\"}}]");
  // The pause button beneath takes nothing while the result is up.
  auto* pauseButton = dynamic_cast<eng::MenuItem*>(in(g).pauseMenu()->getChildren().at(0));
  ASSERT_NE(pauseButton, nullptr);
  tap(pauseButton->convertToWorldSpace({pauseButton->getContentSize().width / 2,
                                        pauseButton->getContentSize().height / 2}));
  eng::InputDispatcher::instance().backKey();
  EXPECT_FALSE(bIsPause);
  // Three seconds later the run goes on, to the next level (the loading scene
  // forwards at once, and with no level map to show, straight into play).
  steps(170);
  EXPECT_EQ(GameMain::sharedGameMain(), g);
  steps(20);
  EXPECT_NE(GameMain::sharedGameMain(), g);
  EXPECT_EQ(currLevel, 13);
}

// A bare dialog held over the run, as the tutorial overlay will be.
class Holder : public Dialog {
 public:
  void openOver(GameMain* g) { open(g, 19, g); }
  void leave() { close(Closing::AtOnce, nullptr); }

 protected:
  void onBack() override {}
};

TEST_F(PlayDialogs, TwoDialogsHoldingTheRunLetItGoWhenBothHaveGone) {
  writeLevel(41, "30,1,90000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(41);
  untilReady(g);
  // The clock runs.
  for (int i = 0; i < 300 && g->runModel().limitLeft == 30; ++i) steps(1);
  ASSERT_EQ(g->runModel().limitLeft, 29);
  auto* first = eng::Node::make<Holder>();
  auto* second = eng::Node::make<Holder>();
  first->openOver(g);
  second->openOver(g);
  EXPECT_TRUE(g->isPaused());
  const int left = g->runModel().limitLeft;
  first->leave();
  EXPECT_TRUE(bIsPause);
  EXPECT_TRUE(g->isPaused());
  steps(120);
  EXPECT_EQ(g->runModel().limitLeft, left);  // the clock still stands
  second->leave();
  EXPECT_FALSE(bIsPause);
  EXPECT_FALSE(g->isPaused());
  steps(120);
  EXPECT_LT(g->runModel().limitLeft, left);
}

}  // namespace
