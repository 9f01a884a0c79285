/*
 * Builds a pet's dialog once from the stored level, then carries at most one purchase through it.
 * menuUpgrade pays and starts a timer, fillStep moves the bar until the next level is reached, and
 * a delayed step returns the pet to the pets screen and closes the dialog. The paying_ flag spans
 * that whole stretch and is not cleared again, so neither a second purchase nor closing by hand
 * can cut in. The level shown on screen rises only when the bar is full, after the coins are
 * spent.
 */
#include "screens/Upgrade.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "screens/Pets.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {

constexpr int kZPanel = 1, kZPieces = 2, kZBar = 3, kZStars = 4, kZText = 5, kZMenu = 6;
// Share of the bar for one level: with five levels 20 percent, so level 3 starts at 60.
constexpr float kPercentPerLevel = 100.0f / DataManager::kMaxPetLevel;
constexpr float kFillSeconds = 0.01f;
constexpr float kHandBackSeconds = 0.5f;
constexpr float kPulseSeconds = 0.125f;
// The bar's five segments, centred on the panel (reference units).
constexpr float kBarX = 320, kBarY = 503, kSegment = 82.6f;
const char* const kFillTimer = "fill";

eng::Vec2 at(float x, float y) { return Helper::getPos(x, y); }

float descriptionScale() { return (curLanguage == 2 || curLanguage == 4 ? 0.55f : 0.7f) * SCALE_FACTOR; }

}  // namespace

// Returns nullptr for a null pets screen or an id outside 0 to kPetCount - 1, so the other methods
// use pets_ and id_ unchecked. Both must be set before initInfo, which looks up the pet by id_.
Upgrade* Upgrade::open(Pets* pets, int id) {
  if (!pets || id < 0 || id >= DataManager::kPetCount) return nullptr;
  auto* u = make<Upgrade>();
  u->pets_ = pets;
  u->id_ = id;
  u->initInfo();
  // The qualified name is needed because the static open of this class hides the one inherited
  // from Dialog.
  u->Dialog::open(pets, 100, nullptr);
  return u;
}

void Upgrade::initInfo() {
  const float s = SCALE_FACTOR;
  DataManager* dm = getDataManager();
  // The clamp keeps the level usable as a count of lit stars and, below the top level, as an index
  // into stars_.
  level_ = std::clamp(dm->getFishLevelById(id_), 0, DataManager::kMaxPetLevel);
  progress_ = static_cast<float>(level_) * kPercentPerLevel;

  // Returns nullptr when the sprite can't be created, so callers that go on to use the result test
  // it first.
  auto piece = [this](const std::string& file, eng::Vec2 p, int z) {
    eng::Sprite* sp = eng::Sprite::create(file);
    if (sp) {
      sp->setPosition(p);
      addChild(sp, z);
    }
    return sp;
  };
  // The panel is one picture used twice, the right half mirrored. The halves meet at 320 and 319,
  // an overlap of one unit that leaves no gap at the seam.
  if (eng::Sprite* left = piece(COMMON_PANEL, at(320, 480), kZPanel)) left->setAnchorPoint({1, 0.5f});
  if (eng::Sprite* right = piece(COMMON_PANEL, at(319, 480), kZPanel)) {
    right->setAnchorPoint({0, 0.5f});
    right->setFlippedX(true);
  }
  piece(UPGRADE_BUBBLE, at(150, 620), kZPieces);
  piece(UPGRADE_BASE, at(320, 500), kZPieces);
  if (eng::Sprite* fish = piece(DataManager::getFishAnimName(id_, level_), at(150, 630), kZPieces + 1))
    fish->setScale(0.8f);

  bar_ = eng::ProgressTimer::create(UPGRADE_PROGRESS);
  if (bar_) {
    bar_->setPosition(at(kBarX, kBarY));
    bar_->setPercentage(progress_);
    addChild(bar_, kZBar);
  }
  for (int i = 0; i < DataManager::kMaxPetLevel; ++i) {
    const auto fi = static_cast<float>(i);
    // Dividers lie between stars, hence one fewer: the first star is at 320 - 2 * 82.6 = 154.8,
    // the first divider half a segment further at 196.1.
    if (i < DataManager::kMaxPetLevel - 1) piece(UPGRADE_LINE, at(kBarX + (fi - 1.5f) * kSegment, kBarY), kZStars);
    stars_[static_cast<size_t>(i)] =
        piece(i < level_ ? COMMON_STAR_LIGHT : COMMON_STAR_DIM, at(kBarX + (fi - 2) * kSegment, kBarY), kZStars);
  }

  eng::Menu* menu = addMenu(kZMenu);
  menu->setPosition(0, 0);
  closeButton_ = Helper::getMenuItemSprite(BTN_CLOSE, [this](eng::MenuItem*) { menuClose(); });
  if (closeButton_) {
    closeButton_->setPosition(at(565, 765));
    menu->addChild(closeButton_);
  }
  // At the top level no button is made, and upgradeButton_ staying null is what canUpgrade
  // reports.
  if (level_ < DataManager::kMaxPetLevel) {
    if (auto* up = Helper::getMenuItemSprite(UPGRADE_BTN_UPGRADE, [this](eng::MenuItem*) { menuUpgrade(); })) {
      up->setPosition(at(320, 290));
      const eng::Size size = up->getContentSize();
      auto* price = eng::BitmapLabel::create(std::to_string(DataManager::getFishPrice(id_, level_)), FONT_INFO);
      price->setPosition(size.width * 0.6f, size.height * 0.3f);
      price->setScale(0.7f);
      up->addChild(price);
      menu->addChild(up);
      upgradeButton_ = up;
    }
  }

  const std::vector<std::string> info = DataManager::getPetInfoById(id_, false);
  if (info.size() >= 3) {
    auto* name = eng::BitmapLabel::create(info[1], FONT_UPGRADE);
    name->setPosition(at(320, 740));
    name->setScale(0.9f * s);
    addChild(name, kZText);
    // The shadow is added first, so the full-strength text at the same z order is drawn over it.
    for (bool shadow : {true, false}) {
      auto* desc = eng::BitmapLabel::create(info[2], FONT_FISH, eng::TextAlign::Center);
      desc->setPosition(shadow ? at(385, 615) : at(382, 618));
      desc->setScale(descriptionScale());
      if (shadow) desc->setOpacity(100);
      addChild(desc, kZText);
    }
  }
  // Shows the skill of the level to be bought; at the top level the min keeps it at the current
  // one.
  auto* skill = eng::BitmapLabel::create(
      DataManager::getFishSkill(id_, std::min(level_ + 1, DataManager::kMaxPetLevel)), FONT_INFO, eng::TextAlign::Center);
  skill->setPosition(at(320, 400));
  // A long skill text stays inside the panel.
  const float w = skill->getContentSize().width;
  const float room = 520 * s;
  // With s = 1, a text 800 wide gets 520 / 800 = 0.65, while one 500 wide keeps 0.9. An empty text
  // has no width to divide by.
  skill->setScale(w > 0 ? std::min(0.9f * s, room / w) : 0.9f * s);
  addChild(skill, kZText);
}

int Upgrade::litStars() const { return std::min(level_, DataManager::kMaxPetLevel); }

void Upgrade::menuUpgrade() {
  if (paying_ || level_ >= DataManager::kMaxPetLevel || state() == State::Closing) return;
  Helper::playEffect(AUDIOS_CLICK);
  DataManager* dm = getDataManager();
  // A refused purchase leaves the dialog as it was, ready for another try.
  if (!dm->buyFishLevel(id_, DataManager::getFishPrice(id_, level_))) return;
  // The back key reaches menuClose without the close button, so disabling the buttons alone would
  // not hold the dialog open.
  paying_ = true;
  if (upgradeButton_) upgradeButton_->setEnabled(false);
  if (closeButton_) closeButton_->setEnabled(false);
  pets_->updateCoin();
  schedule(kFillTimer, kFillSeconds, [this](float) { fillStep(); });
}

// Adds one percent per tick: from level 2 the bar goes from 40 to 60 in 20 ticks. The small
// tolerance on the goal absorbs float rounding.
void Upgrade::fillStep() {
  progress_ = std::min(progress_ + 1, 100.0f);
  if (bar_) bar_->setPercentage(progress_);
  const float goal = static_cast<float>(level_ + 1) * kPercentPerLevel;
  if (progress_ < goal - 0.001f) return;
  unschedule(kFillTimer);
  // level_ is still the old level here, which is the index of the star just earned; it must be
  // raised after this.
  if (eng::Sprite* star = stars_[static_cast<size_t>(level_)]) {
    star->setTexture(COMMON_STAR_LIGHT);
    star->runAction(eng::sequence(eng::scaleTo(kPulseSeconds, 1.5f), eng::scaleTo(kPulseSeconds, 1)));
  }
  ++level_;
  // The wait leaves time for the star's pulse, two halves of 0.125 s, before the dialog goes.
  scheduleOnce("handBack", kHandBackSeconds, [this](float) {
    pets_->upgradeFish(id_);
    close(Closing::AtOnce, nullptr);
  });
}

void Upgrade::menuClose() {
  if (paying_ || state() == State::Closing) return;
  Helper::playEffect(AUDIOS_CLICK);
  close(Closing::AtOnce, nullptr);
}

void Upgrade::dumpShows(eng::JsonObject& out) const {
  out.add("pet", id_).add("level", level_).add("progress", progress_).add("stars", litStars());
  if (upgradeButton_ && !paying_) out.add("price", DataManager::getFishPrice(id_, level_));
}
