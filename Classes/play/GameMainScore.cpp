// Points, the count-up, combos, praise and progress. The combo display, the
// rewards, the limit bonus and the stars are completed with the scoring rules.
#include <algorithm>

#include "data/DataManager.h"
#include "engine/nodes/CharMapLabel.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {
constexpr const char* kCountUpTimer = "addScoreAnim";
}  // namespace

int GameMain::multiplier() const {
  const int m = 3 * trebleCount + 2 * doubleCount;
  return m > 0 ? m : 1;
}

void GameMain::addRate(const BoardCell& bubble) {
  if (bubble.kind != BubbleKind::Plain) return;
  if (bubble.extra == ExtraMark::Double) ++doubleCount;
  if (bubble.extra == ExtraMark::Treble) ++trebleCount;
}

void GameMain::addTime(const Bubble* b) {
  if (b->getBubbleType() == BubbleKind::Plain && b->getExtra() == ExtraMark::Five && limitType == 1)
    limitLeft += 5;
}

void GameMain::checkScore() {
  if (pendingScore < 1) {
    comboCount = 0;
    return;
  }
  ++comboCount;
  schedule(kCountUpTimer, 0.01f, [this](float) { addScoreAnim(); });
}

void GameMain::addScoreAnim() {
  if (scoreSteps == 20) scoreTarget = score + pendingScore;
  const bool last = scoreSteps <= 1;
  --scoreSteps;
  score += pendingScore / 20;
  if (last) {
    score = scoreTarget;
    unschedule(kCountUpTimer);
    if (targetNeed > 0 && score >= targetNeed && !limitRewardOn && gameState != GameState::Won) targetDone();
    if (gameState == GameState::Won) getDataManager()->setScore(score);
  }
  if (scoreLabel) scoreLabel->setString(Helper::getScore(score));
}

void GameMain::checkCountForOnce(int n) {
  struct Praise {
    int atLeast;
    const std::string* caption;
    const std::string* sound;
  };
  const Praise praise[] = {{25, &TXT_EXCELLENT, &AUDIOS_EXCELLENT},
                           {20, &TXT_GREAT, &AUDIOS_COOL},
                           {15, &TXT_NICE, &AUDIOS_NICE},
                           {10, &TXT_GOOD, &AUDIOS_GOOD}};
  for (const Praise& p : praise) {
    if (n < p.atLeast) continue;
    showTxt(*p.caption, false);
    playSound(*p.sound);
    return;
  }
}

void GameMain::checkLevel() {
  float progress = 0;
  if (targetNeed > 0) {
    progress = static_cast<float>(score) / static_cast<float>(targetNeed) * 100.0f;
  } else if (bubblesInPlay > 0) {
    progress = removedCount / static_cast<float>(bubblesInPlay) * 100.0f;
  }
  progress = std::min(progress, 100.0f);
  currProgress = static_cast<int>(progress);
  // The boss comes in at half the progress once boss battles exist.
}

void GameMain::getRewardAnim(int, eng::Vec2) {
  // Coins, boxes and the key fly to their counters with the rewards.
}

void GameMain::targetDone() {
  deadLine->stopAllActions();
  gameState = GameState::Won;
  unscheduleAllTimers();
  getDataManager()->setScore(score);
  // The stars, the limit bonus and the result dialog follow with the win rules.
  scheduleOnce("gameOver", 2.5f, [this](float) { gameOver(); });
}
