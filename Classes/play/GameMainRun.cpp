// The run: its start, the "Ready"/"Go" animation, the clock, pause and resume,
// the loss, the hand-over to the result and leaving the scene. The numbers of
// the run (state, limit, counters) are kept by ScoreRules in `run`.
#include "data/DataManager.h"
#include "data/csvManager.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"

#include "screens/GameOver.h"
#include "screens/Pause.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"
#include "shell/Navigator.h"
#include "shell/PicturesAhead.h"
#include "shell/WordsContainer.h"

namespace {
constexpr const char* kClockTimer = "countDown";
constexpr const char* kLimitCheck = "limitCheck";
}  // namespace

void GameMain::restart() {
  // A new run: nothing holds it yet.
  bIsPause = false;
  dialogsHolding = 0;
  cleanAll();
  stopAllActions();
  // A shake cut short by the restart leaves the scene where it belongs.
  setPosition(0, 0);
  liveCaptions.clear();
  waitingCaptions.clear();
  if (keyPointer) keyPointer->setVisible(false);
  unscheduleAllTimers();
  unscheduleUpdate();
  // A retry from the pause dialog finds the scene paused.
  eng::Node::resume();
  for (eng::Sprite* s : {readyText, goText, deadLine}) {
    s->stopAllActions();
    s->resume();
  }
  outcome = -1;
  resetData();
  tutor.reset();
  // Level 1 opens under the tutorial's veil; its start button begins the run.
  if (getDataManager()->getLevel() == Tutorial::kVeilLevel) tutor.initCourse();
  else startGame();
  updateTxt();
  // The rising bubbles belong to a run: its end stops them with the scene's other timers.
  // The rising bubbles start with the scene and again with a retry after a run's end.
  holdRiseBubbles(false);
  if (!background->isScheduled(kDecorationTimer))
    background->scheduleOnce(kDecorationTimer, static_cast<float>(Helper::getRandomNumber(2, 3)),
                             [this](float) { addRiseBubble(); });
}

void GameMain::startGame() {
  DataManager* dm = getDataManager();
  const int level = dm->getLevel();
  currLevel = level;
  sendHostNotification(kHostLevelEvent, level, level_event::kStarted);
  setPlayButtons(true);
  if (keyListener) keyListener->setEnabled(true);

  // The run's numbers start from the level record before the board is laid
  // out, since laying it out counts the bubbles in play.
  const CsvLevel* record = CsvManager::GetInst()->getCsvLevel();
  LevelSetup setup;
  setup.level = level;
  setup.limitType = record->getLimitType();
  setup.limitLeft = dm->getTargetLimit(record->getTargetLimit());
  setup.targetNeed = record->getTargetNeed();
  setup.basicScore = record->getBasicScore();
  ScoreRules::startGame(run, setup);

  initLevel();
  initWait();
  riseUpForType(0);
}

void GameMain::setPlayButtons(bool enabled) {
  items.setMenuEnabled(enabled);
  pauseMenu->setEnabled(enabled);
}

void GameMain::readyGoAnim(float d) {
  playSound(AUDIOS_READYGO);
  const float w = static_cast<float>(winSize_Width);
  const eng::Vec2 home{w / 2, 810 * SCALE_FACTOR + static_cast<float>(OFFSET_Y)};
  const eng::Vec2 up{w / 2, static_cast<float>(winSize_Height / 5 * 3)};
  const eng::Vec2 centre{w / 2, static_cast<float>(winSize_Height / 2)};
  auto fly = [&](eng::Sprite* text, const std::string& name, float wait, std::function<void()> then) {
    // From the start it holds the strip it flies down, as wide as it grows, so
    // no caption is put in its way meanwhile.
    const eng::Size size = text->getContentSize();
    holdCaption(text, {up.x - size.width, centre.y, size.width * 2, home.y - centre.y}, name);
    text->runAction(eng::sequence(
        eng::delay(wait), eng::spawn(eng::scaleTo(0.5f, 2.0f), eng::moveTo(0.5f, up)),
        // It fades while it shrinks, so it is gone when the next one comes.
        eng::spawn(eng::scaleTo(0.5f, 0.0f), eng::moveTo(0.5f, centre), eng::fadeOut(0.25f)),
        eng::callFunc([this, text, home, then] {
          dropCaption(text);
          text->setPosition(home);
          text->setOpacity(255);
          if (then) then();
        })));
  };
  fly(readyText, TXT_READY, d, nullptr);
  fly(goText, TXT_GO, d + ScoreRules::kGoAfterReady, [this] { timeStart(); });
}

void GameMain::timeStart() {
  if (ScoreRules::timeStart(run)) schedule(kClockTimer, 1.0f, [this](float) { countDown(); });
}

void GameMain::countDown() {
  const ScoreRules::LimitTick t = ScoreRules::countDown(run);
  if (t.changed) showLimit(t.limitLeft);
  if (t.stopClock) unschedule(kClockTimer);
  if (!t.failCheck) return;
  scheduleOnce(kLimitCheck, ScoreRules::kLimitFailDelay, [this](float) {
    // Won meanwhile: nothing. A count-up still running decides at its end.
    if (ScoreRules::limitCheck(run) != ScoreRules::LimitVerdict::Fail) return;
    hitTheDead();
    showFail();
  });
}

void GameMain::hitTheDead() {
  if (!ScoreRules::hitTheDead(run)) return;
  stopRiseBubbles();
  if (keyListener) keyListener->setEnabled(false);
  items.setMenuEnabled(false);
  pauseMenu->setEnabled(false);
  deadLine->stopAllActions();
  unscheduleAllTimers();
  unscheduleUpdate();
  // In the order they came onto the board.
  const std::vector<RowCol> all = board.bubbles;
  fallBubbles(all, false);
  if (currentBubble) {
    currentBubble->stopAnim();
    removeBubble(currentBubble);
    currentBubble = nullptr;
  }
}

void GameMain::showFail() {
  if (run.gameState != GameState::Failed) return;
  playSound(AUDIOS_TIMEUP);
  showTxt(TXT_FAIL, true);
}

void GameMain::gameOver() {
  eng::Audio::instance().stopAllEffects();
  // The result dialog reads the outcome from here.
  outcome = run.gameState;
  eng::log("GameMain: level %d %s, score %d", run.level, outcome == GameState::Won ? "won" : "failed", run.score);
  GameOver::create(this, outcome);
  lookAhead(picturesAheadOfLeavingPlay);
}

// ---- pause ---------------------------------------------------------------------------

void GameMain::menuPause() {
  if (bIsPause) return;
  playSound(AUDIOS_CLICK);
  Pause::create(this);
  lookAhead(picturesAheadOfLeavingPlay);
}

void GameMain::pauseOnReturn() {
  // Only where the back key would pause: not over a dialog, the tutorial or a finished run.
  if (isRunning() && !bIsPause && keyListener && keyListener->isEnabled()) menuPause();
}

void GameMain::dialogOpened(Dialog&) {
  // Two dialogs may hold the run at once (two hints due in one check): it goes
  // on when the last has gone.
  if (dialogsHolding++ > 0) return;
  if (keyListener) keyListener->setEnabled(false);
  bIsPause = true;
  pause();
  for (eng::Sprite* s : {deadLine, readyText, goText}) s->pause();
  if (currentBubble) currentBubble->stopAnim();
  pauseAir(true);
  boss.pause(true);
  holdRiseBubbles(true);
}

void GameMain::dialogClosed(Dialog&) {
  if (dialogsHolding > 0 && --dialogsHolding > 0) return;
  resume();
}

void GameMain::resume() {
  if (!bIsPause) return;
  bIsPause = false;
  pauseAir(false);
  boss.pause(false);
  holdRiseBubbles(false);
  eng::Node::resume();
  for (eng::Sprite* s : {deadLine, readyText, goText}) s->resume();
  if (currentBubble) currentBubble->startAnim();
  // The back key comes back to the run (a dialog holding it has gone by now).
  if (keyListener && run.gameState > GameState::Failed) keyListener->setEnabled(true);
  updateTxt();
}

void GameMain::pauseAir(bool pausing) {
  for (RowCol rc : boardModel().bubbles) {
    Bubble* b = bubbleAt(rc);
    if (!b) continue;
    const int kind = b->getBubbleType();
    const int variant = b->getBubbleColor();
    const bool animated = kind == BubbleKind::Nest ||
                          (kind == BubbleKind::Fragile && (variant == FragileVariant::Coin || variant == FragileVariant::Box));
    if (!animated) continue;
    if (pausing) b->pauseAnim();
    else b->resumeAnim();
  }
}

// ---- touches -------------------------------------------------------------------------

void GameMain::setUntouchable() {
  touchable = false;
  if (touchListener) touchListener->setEnabled(false);
  items.setTouchable(false);
}

void GameMain::setAllTouchable() {
  touchable = true;
  if (touchListener) touchListener->setEnabled(true);
  items.setTouchable(true);
}

// ---- leaving -------------------------------------------------------------------------

void GameMain::cleanAll() {
  if (currentBubble) removeBubble(currentBubble);
  if (nextBubble) removeBubble(nextBubble);
  currentBubble = nullptr;
  nextBubble = nullptr;
  for (RowCol rc : std::vector<RowCol>(board.bubbles)) {
    if (Bubble* b = takeBubble(rc)) removeBubble(b);
  }
  board = BoardModel{};
  grid.fill(nullptr);
  removeChildByTag(kTagAimLine);
  cancelHandOver();
  items.cleanAll();
  boss.cleanAll();
}

void GameMain::onExit() {
  setUntouchable();
  if (keyListener) keyListener->setEnabled(false);
  stopAllActions();
  unscheduleAllTimers();
  unscheduleUpdate();
  boss.onExit();
  handOver = nullptr;
  handOverDone = nullptr;
  currentBubble = nextBubble = nullptr;
  grid.fill(nullptr);
  removeAllChildren();
  eng::TextureCache::instance().removeUnused();
}

void GameMain::exitGame() {
  cleanAll();
  nav::enter(Screen::Play);
  // The loading scene takes over, on to the level map.
  nav::go(Screen::Loading);
}

void GameMain::nextLevel() {
  nLevelState = LevelState::Next;
  exitGame();
}

// ---- the dump ------------------------------------------------------------------------

void GameMain::dumpRun(eng::JsonObject& out) const {
  const DataManager* dm = getDataManager();
  eng::JsonValue verdict = outcome < 0 ? eng::JsonValue(nullptr) : outcome == GameState::Won ? "won" : "failed";
  out.add("coinCount", run.coinCount)
      .add("waveCount", items.waveCount())
      .add("fireCount", items.fireCount())
      .add("currProgress", currProgress)
      .add("currStar", currStar)
      .add("bIsPause", bIsPause)
      .add("outcome", verdict)
      .add("bestScore", dm->getScoreByLevel(run.level))
      .add("bestStars", dm->getStarByLevel(run.level))
      .add("unlockLevel", dm->getUnlockLevel())
      .add("storedScore", dm->getScore());
}
