#include "play/ItemBar.h"

#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

// An item counter: a black number on a badge.
eng::BitmapLabel* itemCounter(eng::Node& parent, float x, int count) {
  if (eng::Sprite* badge = eng::Sprite::create(GAMEMAIN_COUNT)) {
    badge->setPosition(designPoint(x + 1, 35));
    parent.addChild(badge, 1);
  }
  auto* label = eng::BitmapLabel::create(Helper::integerToString(count), FONT_INFO, eng::TextAlign::Center);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(designPoint(x, 35));
  label->setColor({0, 0, 0});
  label->setScale((curLanguage == 3 ? 0.55f : 0.7f) * SCALE_FACTOR);
  parent.addChild(label, 2);
  return label;
}

}  // namespace

void ItemBar::initLayout() {
  eng::Node& layer = host_.itemLayer();
  const DataManager* dm = getDataManager();
  waveCount_ = dm->getWave();
  fireCount_ = dm->getFire();
  fireballPoint_ = designPoint(425, 50);
  menu_ = eng::Menu::create();
  layer.addChild(menu_, 0);
  waveButton_ = addPlayButton(menu_, GAMEMAIN_WAVE, designPoint(93, 58));
  fireballButton_ = addPlayButton(menu_, GAMEMAIN_FIREBALL, fireballPoint_);
  fireballIcon_ = addPlaySprite(&layer, GAMEMAIN_FIREBALL, fireballPoint_, 0);
}

void ItemBar::initTxt() {
  waveLabel_ = itemCounter(host_.itemLayer(), 115, waveCount_);
  fireLabel_ = itemCounter(host_.itemLayer(), 443, fireCount_);
}

void ItemBar::updateTxt() {
  const DataManager* dm = getDataManager();
  waveCount_ = dm->getWave();
  fireCount_ = dm->getFire();
  if (waveLabel_) waveLabel_->setString(Helper::integerToString(waveCount_));
  if (fireLabel_) fireLabel_->setString(Helper::integerToString(fireCount_));
}

void ItemBar::setMenuEnabled(bool on) {
  if (menu_) menu_->setEnabled(on);
}

void ItemBar::setTouchable(bool on) {
  if (fireballButton_) fireballButton_->setEnabled(on);
  if (waveButton_) waveButton_->setEnabled(on);
}

void ItemBar::fireballReady() {
  if (fireballButton_) fireballButton_->setEnabled(true);
}

void ItemBar::dump(eng::JsonObject& out) const { out.add("wave", waveCount_).add("fireball", fireCount_); }
