#include "screens/InfoPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleKinds.h"
#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/Sprite.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {

// Panel layout in reference units (multiplied by SCALE_FACTOR).
constexpr float kTop = 700;
constexpr float kPad = 20, kPadBoss = 30, kPadPet = 25;
constexpr float kTextX = 160, kTextXControls = 155, kTextXPictured = 170;
constexpr float kPictureX = 85;
constexpr float kBannerWidth = 600, kBannerX = 320;
constexpr float kTextScale = 0.9f;
const eng::CapInsets kBannerInsets{30, 19, 30, 19};

// Entries with pictures of their own making.
constexpr int kBossEntry = 5;      // controls: the animated boss
constexpr int kDualEntry = 9;      // bubbles: two halves of one two-colour bubble
constexpr int kNestEntry = 23;     // bubbles: the nest sits on an air bubble
constexpr int kPicturedControls = 4;  // controls 1 to 4 move their texts right
constexpr int kBossFrames = 5;
constexpr float kBossFrameSeconds = 0.2f;

std::vector<std::string> entryOf(int id, HelpTab tab) {
  switch (tab) {
    case HelpTab::Controls: return DataManager::getControlInfoById(id);
    case HelpTab::Bubbles: return DataManager::getBubbleInfoById(id);
    case HelpTab::Pets: {
      std::vector<std::string> e = DataManager::getPetInfoById(id - 1, true);
      // The pet as the player has it now; a locked pet shows its sleeping picture.
      if (!e.empty()) e[0] = DataManager::getFishAnimName(id - 1, getDataManager()->getFishLevelById(id - 1));
      return e;
    }
  }
  return {};
}

}  // namespace

InfoPanel* InfoPanel::create(int id, HelpTab tab) {
  auto* p = make<InfoPanel>();
  p->initPanel(id, tab);
  return p;
}

eng::Sprite* InfoPanel::makePicture(int id, HelpTab tab, const std::string& file) const {
  if (tab == HelpTab::Controls && id == kBossEntry) {
    eng::SpriteFrameCache::instance().addSheet(ANIM_BOSS_1_PLIST, ANIM_BOSS_1_PNG);
    eng::Sprite* boss = eng::Sprite::createWithSpriteFrameName("Boss_1_1.png");
    if (!boss) boss = eng::Sprite::create(file);
    if (boss)
      if (eng::ActionPtr frames = Helper::createAnim("Boss_1", kBossFrameSeconds * kBossFrames, kBossFrames, kForever))
        boss->runAction(std::move(frames));
    return boss;
  }
  eng::Sprite* pic = eng::Sprite::create(file);
  if (!pic || tab != HelpTab::Bubbles) return pic;
  if (id == kDualEntry) {
    // The green half turned about the picture's corner completes the yellow one.
    if (eng::Sprite* other = eng::Sprite::create(BUBBLE_DUAL_GREEN)) {
      other->setAnchorPoint({1, 1});
      other->setRotation(180);
      other->setPosition(0, 0);
      pic->addChild(other);
    }
  } else if (id == kNestEntry) {
    if (eng::Sprite* air = eng::Sprite::create(BUBBLE_AIR)) {
      air->setAnchorPoint({0, 0});
      air->setPosition(0, 0);
      pic->addChild(air, -1);
    }
  }
  return pic;
}

void InfoPanel::initPanel(int id, HelpTab tab) {
  const std::vector<std::string> entry = entryOf(id, tab);
  if (entry.size() < 3) return;
  const float s = SCALE_FACTOR;
  const float top = kTop * s;
  float pad = kPad * s;
  if (tab == HelpTab::Controls && id == kBossEntry) pad = kPadBoss * s;
  if (tab == HelpTab::Pets) pad = kPadPet * s;
  float x = (tab == HelpTab::Controls ? kTextXControls : kTextX) * s;
  if (tab == HelpTab::Controls && id <= kPicturedControls) x = kTextXPictured * s;

  // Texts keep inside the banner: a long wording is made smaller, never cut.
  const float room = (kBannerX + kBannerWidth / 2) * s - pad - x;
  auto label = [&](const std::string& text, const std::string& font) {
    auto* l = eng::BitmapLabel::create(text, font);
    l->setAnchorPoint({0, 1});
    const float w = l->getContentSize().width;
    l->setScale(w > 0 ? std::min(kTextScale * s, room / w) : kTextScale * s);
    addChild(l, 2);
    return l;
  };
  // A text's share of the height, a tenth more than it covers.
  auto share = [](const eng::BitmapLabel* l) { return l->getContentSize().height * l->getScale() / kTextScale; };
  eng::BitmapLabel* title = label(entry[1], FONT_TITLE);
  title->setPosition(x, top - pad);
  eng::BitmapLabel* desc = label(entry[2], FONT_INFO);
  desc->setPosition(x, top - share(title) - 1.4f * pad);

  hight = share(title) + share(desc) + 2.5f * pad;
  const float middle = top - hight / 2;
  bannerBox_ = {(kBannerX - kBannerWidth / 2) * s, top - hight, kBannerWidth * s, hight};

  picture_ = makePicture(id, tab, entry[0]);
  if (picture_) {
    picture_->setPosition(kPictureX * s, middle);
    addChild(picture_, 1);
  }
  if (eng::Scale9Sprite* banner = Helper::get9sprite(HELP_BANNER, kBannerInsets, {kBannerWidth * s, hight})) {
    banner->setPosition(kBannerX * s, middle);
    addChild(banner, 0);
  }
}
