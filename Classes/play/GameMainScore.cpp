// Points, the count-up, combos, praise, rewards and progress. The limit
// bonus and the stars are completed with the scoring rules.
#include <algorithm>

#include "data/DataManager.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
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
  if (comboCount >= 2) showCombo();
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

void GameMain::showCombo() {
  const float s = SCALE_FACTOR;
  eng::Sprite* caption = eng::Sprite::create(TXT_COMBO);
  if (!caption) return;
  const eng::Vec2 at = landingPoint - eng::Vec2{0, caption->getContentSize().height / 2};
  auto* count = eng::CharMapLabel::create("/" + Helper::integerToString(comboCount), "comboFnt.png", 75, 103, '/');
  auto* points = eng::CharMapLabel::create(Helper::integerToString(std::min(comboCount * 300 - 100, 2000)),
                                           "scoreFnt.png", 59, 92, ',');
  caption->setAnchorPoint({1.0f, 0.5f});
  count->setAnchorPoint({0.0f, 0.5f});
  points->setAnchorPoint({0.5f, 1.7f});
  const std::pair<eng::Node*, std::pair<float, float>> parts[] = {
      {caption, {1.5f * s, 1.2f * s}}, {count, {0.69f * s, 0.552f * s}}, {points, {0.414f * s, 0.322f * s}}};
  for (const auto& [node, sizes] : parts) {
    node->setPosition(at);
    node->setScale(0);
    addChild(node, 14);
    node->runAction(eng::sequence(eng::scaleTo(0.25f, sizes.first), eng::scaleTo(0.25f, sizes.second),
                                  eng::spawn(eng::fadeOut(1.0f), eng::moveBy(1.0f, {0, 20 * s})),
                                  eng::removeSelf()));
  }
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

void GameMain::getRewardAnim(int variant, eng::Vec2 at) {
  const float s = SCALE_FACTOR;
  if (variant == FragileVariant::Coin || variant == FragileVariant::Box) {
    playSound(AUDIOS_HIT_COIN);
    const int coins = variant == FragileVariant::Coin ? 1 : 3;
    eng::Sprite* reward = eng::Sprite::create(variant == FragileVariant::Coin ? GAMEMAIN_COIN : GAMEMAIN_BOX);
    if (!reward) return;
    reward->setPosition(at);
    addChild(reward, 9);
    const eng::Vec2 counter{160 * s + static_cast<float>(OFFSET_X), static_cast<float>(winSize_Height) - 60 * s};
    const eng::Vec2 d = counter - at;
    const float r = static_cast<float>(Helper::getRandomNumber(2, 3));
    reward->runAction(eng::sequence(eng::bezierBy(0.75f, {d.x / 2, d.y / r}, {d.x, 2 * d.y / r}, d),
                                    eng::fadeOut(0.25f), eng::callFunc([this, reward, coins] {
                                      addCoinAnim(reward, coins);
                                    })));
  } else if (variant == FragileVariant::Key) {
    if (auto* sparks = eng::ParticleSystem::create(KEY_EXPLOSION_PLIST)) {
      sparks->setPosition(at);
      sparks->setScale(s);
      sparks->setAutoRemoveOnFinish(true);
      addChild(sparks, 4);
    }
    if (eng::Sprite* key = eng::Sprite::create(GAMEMAIN_KEY)) {
      key->setPosition(at);
      addChild(key, 9);
      key->runAction(eng::sequence(
          eng::spawn(eng::scaleTo(1.0f, 5.0f), eng::rotateTo(1.0f, 270.0f), eng::fadeOut(1.0f)), eng::removeSelf()));
    }
  }
}

void GameMain::addCoinAnim(eng::Node* reward, int coins) {
  removeBubble(reward);
  playSound(AUDIOS_GET_COIN);
  coinCount += coins;
  if (coinLabel) coinLabel->setString(Helper::integerToString(coinCount));
  getDataManager()->setCoin(coinCount);
}

void GameMain::targetDone() {
  deadLine->stopAllActions();
  gameState = GameState::Won;
  unscheduleAllTimers();
  getDataManager()->setScore(score);
  // The stars, the limit bonus and the result dialog follow with the win rules.
  scheduleOnce("gameOver", 2.5f, [this](float) { gameOver(); });
}
