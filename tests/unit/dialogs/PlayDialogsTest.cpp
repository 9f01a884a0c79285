// The pause and result dialogs over a real play scene: what they hold, what they
// swallow, what they report to the host, and where their buttons lead.
#include <algorithm>
#include <set>
#include <vector>

#include "../play/PlayFixture.h"
#include "engine/core/Json.h"
#include "engine/nodes/Menu.h"
#include "screens/GameOver.h"
#include "screens/Pause.h"
#include "screens/Shop.h"
#include "shell/AppShell.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"

namespace {

using PlayDialogs = PlayScene;

std::string dialogsOf(GameMain* g) { return dumpDialogs(*g).str(); }

// The centre of a dialog's button on screen (each sits in a menu of its own).
eng::Vec2 centreOf(const eng::Node* n) {
  return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
}

int notices(int b) {
  int k = 0;
  for (const HostNotification& n : takeHostNotifications()) k += n.code == 80 && n.b == b;
  return k;
}

void winNow(GameMain* g) {
  ASSERT_TRUE(ScoreRules::shotBubble(in(g).run(), false));
  in(g).run().pendingScore = 600;
  g->checkScore();
  ScoreRules::readyToShot(in(g).run());
}

// The item wearing the ring among a dialog's menus, if any.
eng::MenuItem* focusedIn(const eng::Node* dialog) {
  for (const eng::Node* c : dialog->getChildren())
    if (auto* m = dynamic_cast<const eng::Menu*>(c); m && m->focusedItem()) return m->focusedItem();
  return nullptr;
}

// The dialog's shown, enabled buttons.
std::set<eng::MenuItem*> buttonsOf(const eng::Node* dialog) {
  std::set<eng::MenuItem*> out;
  for (const eng::Node* c : dialog->getChildren())
    if (auto* m = dynamic_cast<const eng::Menu*>(c))
      for (eng::Node* n : m->getChildren())
        if (auto* item = dynamic_cast<eng::MenuItem*>(n); item && item->isVisible() && item->isEnabled())
          out.insert(item);
  return out;
}

// Where the keys go in a dialog: the first key's button, and every button some run
// of up to four moves reaches from it (a touch on the veil hides the ring between runs).
struct KeyReach {
  eng::MenuItem* first = nullptr;
  std::set<eng::MenuItem*> reached;
};
KeyReach keyReach(const eng::Node* dialog) {
  using M = eng::FocusMove;
  KeyReach r;
  std::vector<std::vector<M>> runs{{}};
  for (size_t i = 0; i < runs.size(); ++i) {
    auto& in = eng::InputDispatcher::instance();
    in.touchBegan({1, 1});
    in.touchEnded({1, 1});
    eng::MenuFocus::move(M::Down);
    if (!r.first) r.first = focusedIn(dialog);
    for (M m : runs[i]) eng::MenuFocus::move(m);
    if (eng::MenuItem* at = focusedIn(dialog); at && r.reached.insert(at).second && runs[i].size() < 4)
      for (M m : {M::Left, M::Right, M::Up, M::Down}) {
        runs.push_back(runs[i]);
        runs.back().push_back(m);
      }
  }
  return r;
}

TEST_F(PlayDialogs, PauseHoldsTheRunReportsItAndResumesByButtonOrBackKey) {
  writeLevel(6, "0,0,90000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  takeHostNotifications();
  g->menuPause();
  EXPECT_TRUE(bIsPause);
  EXPECT_TRUE(g->isPaused());
  EXPECT_EQ(notices(10), 1);
  Pause* p = Pause::sharedPause();
  ASSERT_NE(p, nullptr);
  steps(50);
  EXPECT_NE(dialogsOf(g).find("\"name\":\"Pause\",\"state\":\"open\""), std::string::npos) << dialogsOf(g);
  // A tap on the veil or the pause button beneath does nothing.
  auto* pauseButton = dynamic_cast<eng::MenuItem*>(in(g).pauseMenu()->getChildren().at(0));
  ASSERT_NE(pauseButton, nullptr);
  tap(centreOf(pauseButton));
  steps(60);
  EXPECT_TRUE(bIsPause);
  // Keys reach every button, the first key lands on resume; none is pressed meanwhile.
  const KeyReach keys = keyReach(p);
  ASSERT_NE(keys.first, nullptr);
  EXPECT_EQ(keys.first->getTag(), Pause::kTagResume);
  EXPECT_EQ(keys.reached, buttonsOf(p));
  EXPECT_TRUE(bIsPause);
  // The back key presses resume: press delay, slide-out, then the run goes on,
  // and resuming reports nothing.
  eng::InputDispatcher::instance().backKey();
  steps(70);
  EXPECT_FALSE(bIsPause);
  EXPECT_FALSE(g->isPaused());
  EXPECT_EQ(dialogsOf(g), "[]");
  EXPECT_EQ(notices(3), 0);
  // The back key is the run's again: it pauses.
  eng::InputDispatcher::instance().backKey();
  EXPECT_TRUE(bIsPause);
}

TEST_F(PlayDialogs, ComingBackFromTheBackgroundDuringARunOpensThePauseOnlyThen) {
  writeLevel(6, "0,0,90000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  appEnterBackground();
  appEnterForeground();
  EXPECT_TRUE(bIsPause);
  ASSERT_NE(Pause::sharedPause(), nullptr);
  steps(50);
  // Already paused: a second return opens no second dialog.
  appEnterBackground();
  appEnterForeground();
  const std::string up = dialogsOf(g);
  EXPECT_EQ(std::count(up.begin(), up.end(), '{'), 2) << up;  // one dialog and its "shows"
  // A finished run is not paused: its result is what the player comes back to.
  eng::InputDispatcher::instance().backKey();
  steps(70);
  ASSERT_FALSE(bIsPause);
  g->hitTheDead();
  appEnterBackground();
  appEnterForeground();
  EXPECT_FALSE(bIsPause);
}

TEST_F(PlayDialogs, RestartFromThePauseCreditsTimeFirstAndCostsOneLifeForTwoTaps) {
  writeLevel(6, "0,0,90000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  // One life left, with a snapshot old enough to have earned another.
  // Static: the clock is read again when the scene goes at the end of the test.
  static long long now;
  now = 5'000'000;
  Helper::setClock([] { return now; });
  currLife = 0;
  currTime = 30;
  Helper::saveTime();
  now += 31;
  g->menuPause();
  steps(50);
  Pause* p = Pause::sharedPause();
  ASSERT_NE(p, nullptr);
  takeHostNotifications();
  p->menuRestart(nullptr);
  p->menuRestart(nullptr);  // the heart still flies: ignored
  EXPECT_EQ(currLife, 0);   // 1 credited, 1 spent
  EXPECT_EQ(getDataManager()->getLife(), 0);
  steps(30 + 18 + 45 + 5);
  EXPECT_EQ(notices(3), 1);  // the abandoned run
  EXPECT_FALSE(bIsPause);
  EXPECT_EQ(dialogsOf(g), "[]");
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
  // With no life left (and none earned), restart only clicks.
  untilReady(g);
  g->menuPause();
  steps(50);
  Pause::sharedPause()->menuRestart(nullptr);
  steps(120);
  EXPECT_TRUE(bIsPause);
  EXPECT_NE(Pause::sharedPause(), nullptr);
  Helper::setClock(nullptr);
}

TEST_F(PlayDialogs, AWonResultCountsUpLightsTheStarsAndReportsOnce) {
  writeLevel(12, "0,0,500,1,400", {kBlueRow});
  GameMain* g = play(12);
  untilReady(g);
  takeHostNotifications();
  currLife = 5;
  Helper::saveTime();
  winNow(g);
  for (int i = 0; i < 400 && in(g).outcome() == -1; ++i) steps(1);
  ASSERT_EQ(in(g).outcome(), GameState::Won);
  ASSERT_EQ(currStar, 3);
  GameOver* r = GameOver::sharedGameOver();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getResult(), GameOver::kWon);
  steps(120);
  EXPECT_EQ(notices(1), 1);
  EXPECT_EQ(r->getStarsLit(), currStar);
  EXPECT_EQ(r->getScoreShown(), getDataManager()->getScore());
  EXPECT_EQ(r->getBestShown(), getDataManager()->getScoreByLevel(12));
  // The reward counter ends on the coins the stars are worth.
  EXPECT_EQ(r->getRewardShown(), DataManager::getCoinByStar(currStar, 12)[3]);
  // Keys reach every button, the first key offering the next level.
  const KeyReach keys = keyReach(r);
  ASSERT_NE(keys.first, nullptr);
  EXPECT_EQ(keys.first->getTag(), GameOver::kTagRight);
  EXPECT_EQ(keys.reached, buttonsOf(r));
  EXPECT_EQ(buttonsOf(r).size(), 3u);
  // The pause button beneath takes nothing while the result is up.
  auto* pauseButton = dynamic_cast<eng::MenuItem*>(in(g).pauseMenu()->getChildren().at(0));
  tap(centreOf(pauseButton));
  EXPECT_FALSE(bIsPause);
  steps(60);
  EXPECT_EQ(notices(1), 0);
  // Three stars: the bonus life has flown to the counter, past five.
  EXPECT_EQ(currLife, 6);
  // The back key presses back: to the map through the loading scene.
  eng::InputDispatcher::instance().backKey();
  steps(30 + 45 + 3);
  EXPECT_NE(GameMain::sharedGameMain(), g);
  EXPECT_EQ(nLevelState, LevelState::Stay);
}

TEST_F(PlayDialogs, TheShopOverAFailedResultSlidesItBackAndReportsTheLossAgain) {
  writeLevel(12, "0,0,500,1,400", {kBlueRow});
  GameMain* g = play(12);
  untilReady(g);
  takeHostNotifications();
  g->hitTheDead();
  for (int i = 0; i < 600 && in(g).outcome() == -1; ++i) steps(1);
  ASSERT_EQ(in(g).outcome(), GameState::Failed);
  steps(50);
  EXPECT_EQ(notices(2), 1);
  GameOver* r = GameOver::sharedGameOver();
  ASSERT_NE(r, nullptr);
  // Keys reach every button; after a loss the first key offers another try.
  const KeyReach keys = keyReach(r);
  ASSERT_NE(keys.first, nullptr);
  EXPECT_EQ(keys.first->getTag(), GameOver::kTagRestart);
  EXPECT_EQ(keys.reached, buttonsOf(r));
  // The shop button, then the shop over the slid-out dialog.
  eng::Node* shopButton = nullptr;
  for (eng::Node* c : r->getChildren())
    if (auto* m = dynamic_cast<eng::Menu*>(c))
      if (eng::Node* item = m->getChildByTag(GameOver::kTagRight)) shopButton = item;
  ASSERT_NE(shopButton, nullptr);
  tap(centreOf(shopButton));
  steps(30 + 45 + 2);
  ASSERT_NE(Shop::sharedGameShop(), nullptr);
  EXPECT_NE(dialogsOf(g).find("\"name\":\"GameOver\",\"state\":\"covered\""), std::string::npos) << dialogsOf(g);
  // The back key closes the shop, and the result slides back in and reports again.
  eng::InputDispatcher::instance().backKey();
  steps(60);
  EXPECT_EQ(Shop::sharedGameShop(), nullptr);
  EXPECT_EQ(notices(2), 1);
  EXPECT_NE(dialogsOf(g).find("\"name\":\"GameOver\",\"state\":\"open\""), std::string::npos) << dialogsOf(g);
  // And its back key works again.
  eng::InputDispatcher::instance().backKey();
  steps(30 + 45 + 3);
  EXPECT_NE(GameMain::sharedGameMain(), g);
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
