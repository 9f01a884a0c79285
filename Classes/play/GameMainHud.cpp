// The labels on the top banner and the centred captions. The item counters,
// the start display of target and limit and the decorations join them later.
#include "data/DataManager.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

eng::CharMapLabel* bannerLabel(eng::Node* banner, float x, const std::string& text) {
  auto* label = eng::CharMapLabel::create(text, "scoreFnt.png", 59, 92, 44);
  label->setPosition(x * SCALE_FACTOR, 45 * SCALE_FACTOR);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setScale(0.23f * SCALE_FACTOR);
  banner->addChild(label, 14);
  return label;
}

}  // namespace

void GameMain::initTxt() {
  levelLabel = bannerLabel(banner, 110, Helper::integerToString(getDataManager()->getLevel()));
  coinLabel = bannerLabel(banner, 210, Helper::integerToString(coinCount));
  scoreLabel = bannerLabel(banner, 542, Helper::getScore(score));
}

void GameMain::updateTxt() {
  DataManager* dm = getDataManager();
  waveCount = dm->getWave();
  fireCount = dm->getFire();
  coinCount = dm->getCoin();
  coinLabel->setString(Helper::integerToString(coinCount));
}

void GameMain::showTarget() {
  // The animated start display of target and limit comes with the head-up display.
}

void GameMain::showTxt(const std::string& image, bool stay) {
  eng::Sprite* caption = eng::Sprite::create(image);
  if (!caption) return;
  caption->setPosition(static_cast<float>(winSize_Width) / 2, static_cast<float>(winSize_Height) / 2);
  caption->setScale(0);
  addChild(caption, 14);
  caption->runAction(eng::sequence(eng::scaleTo(0.25f, 2.0f), eng::scaleTo(0.25f, stay ? 1.5f : 1.0f),
                                   eng::delay(stay ? 1.0f : 0.0f), eng::fadeOut(1.0f), eng::removeSelf()));
}

void GameMain::playAlarm() { playSound(AUDIOS_ALARM); }
