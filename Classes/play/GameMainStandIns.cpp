// Stand-ins for the pause and result dialogs while those screens are not part of
// the game: the run can always be resumed and always goes on after it ends.
#include "play/GameMain.h"
#include "play/RunStore.h"

#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "screens/Dialog.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {

// The drawing orders the real dialogs take over the play scene.
constexpr int kPauseOrder = 16;
constexpr int kResultOrder = 19;
constexpr int kResultTag = 7101;
constexpr float kResultPause = 3.0f;  // seconds the outcome stays on screen

// The title and a pulsing resume button; a tap anywhere or the back key resumes
// (closing lets the run beneath go on).
class PauseStandIn : public Dialog {
 public:
  const char* className() const override { return "PauseStandIn"; }

  static void openOver(GameMain* game) {
    auto* d = Node::make<PauseStandIn>();
    const eng::Size vis = eng::Director::instance().visibleSize();
    if (auto* title = eng::Sprite::create(TXT_TITLE_PAUSE)) {
      title->setPosition(vis.width / 2, vis.height * 0.62f);
      d->addChild(title);
    }
    if (auto* play = eng::Sprite::create(BTN_RESUME)) {
      play->setPosition(vis.width / 2, vis.height * 0.45f);
      play->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.5f, 1.06f), eng::scaleTo(0.5f, 1.0f))));
      d->addChild(play);
    }
    d->open(game, kPauseOrder, game);
  }

 protected:
  void onBack() override { close(Closing::AtOnce, nullptr); }
  void onTap(eng::Vec2) override { close(Closing::AtOnce, nullptr); }
};

// Shows nothing over the outcome's caption (its veil is clear) and, a moment
// later, goes on: to the next level after a win, back to the same one after a
// loss, both through the loading scene. Touches and the back key wait meanwhile.
class ResultStandIn : public Dialog {
 public:
  ResultStandIn() : Dialog(Style{.veil = {0, 0, 0, 0}}) {}
  const char* className() const override { return "ResultStandIn"; }

  static void openOver(GameMain* game, bool won) {
    auto* d = Node::make<ResultStandIn>();
    d->won_ = won;
    d->setTag(kResultTag);
    // The run is over: nothing beneath to hold.
    d->open(game, kResultOrder, nullptr);
    // The scene keeps the clock, so the wait counts from the next frame wherever
    // in a frame the run ended.
    eng::Node* clock = game->getParent() ? game->getParent() : game;
    clock->scheduleOnce("resultStandIn", kResultPause, [game](float) {
      if (auto* self = dynamic_cast<ResultStandIn*>(game->getChildByTag(kResultTag))) self->goOn(game);
    });
  }

 protected:
  void onBack() override {}
  void dumpShows(eng::JsonObject& out) const override { out.add("result", won_ ? "won" : "failed"); }

 private:
  void goOn(GameMain* game) {
    close(Closing::AtOnce, [game, won = won_] {
      if (won) game->nextLevel();
      else game->exitGame();
    });
  }

  bool won_ = false;
};

}  // namespace

void GameMain::showPauseStandIn() { PauseStandIn::openOver(this); }

void GameMain::showResultStandIn() {
  const bool won = outcome == GameState::Won;
  // What the result dialog of a win pays and keeps: the stars' coins, the best score.
  if (won) RunStore::storeWinReward(run.level, currStar, run.score);
  ResultStandIn::openOver(this, won);
}
