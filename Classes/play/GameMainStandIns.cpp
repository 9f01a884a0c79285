// Stand-ins for the pause and result dialogs while those screens are not part of
// the game: the run can always be resumed and always goes on after it ends.
#include "play/GameMain.h"
#include "play/RunStore.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/input/Input.h"
#include "engine/nodes/Sprite.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {
constexpr int kPauseVeilTag = 7100;
constexpr float kResultPause = 3.0f;  // seconds the outcome stays on screen
}  // namespace

void GameMain::showPauseStandIn() {
  if (getChildByTag(kPauseVeilTag)) return;
  eng::Size vis = eng::Director::instance().visibleSize();
  auto* veil = eng::LayerColor::create({0, 0, 0, 160});
  addChild(veil, 100, kPauseVeilTag);
  if (auto* title = eng::Sprite::create(TXT_TITLE_PAUSE)) {
    title->setPosition(vis.width / 2, vis.height * 0.62f);
    veil->addChild(title);
  }
  if (auto* play = eng::Sprite::create(BTN_RESUME)) {
    play->setPosition(vis.width / 2, vis.height * 0.45f);
    play->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.5f, 1.06f), eng::scaleTo(0.5f, 1.0f))));
    veil->addChild(play);
  }
  // A tap anywhere or the back key resumes.
  auto leave = [this] { resume(); };
  auto touch = std::make_unique<eng::TouchListener>(-200, true);
  touch->onBegan = [](const eng::Touch&) { return true; };
  touch->onEnded = [leave](const eng::Touch&) { leave(); };
  veil->addTouchListener(std::move(touch));
  auto key = std::make_unique<eng::KeyListener>();
  key->onBack = leave;
  veil->addKeyListener(std::move(key));
}

void GameMain::closePauseStandIn() { removeChildByTag(kPauseVeilTag); }

void GameMain::showResultStandIn() {
  // The outcome's caption stays up a moment; then a win goes on to the next level
  // and a loss back to the same one, both through the loading scene.
  eng::Node* host = getParent() ? getParent() : this;
  const bool won = outcome == GameState::Won;
  // What the result dialog of a win pays and keeps: the stars' coins, the best score.
  if (won) RunStore::storeWinReward(run.level, currStar, score);
  host->scheduleOnce("resultStandIn", kResultPause, [this, won](float) {
    if (won) nextLevel();
    else exitGame();
  });
}
