/*
 * Sells fireballs and waves for coins in a dialog that opens over the map or over another dialog.
 * The offers come from kOffers, and an offer's index ties together its row, its button's tag and
 * the call to getItem. A purchase goes through the data store, whose new totals are copied into
 * coins, fireballs and waves; the labels are written from these fields, the coins at once and the
 * items when a flying icon lands. The flag closing ends buying as soon as the shop is told to
 * close.
 */
#include "screens/Shop.h"

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "screens/LevelSelect.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/Navigator.h"

namespace {

Shop* gShared = nullptr;

constexpr float kFlight = 0.5f;
constexpr int kZIcon = 12;
constexpr int kZText = 14;
constexpr int kZMenu = 16;
constexpr int kZFlying = 19;
constexpr int kZOver = 19;
constexpr int kPriorityTouch = -131;  // its buttons go at -132
constexpr int kTagBanner = 300;
constexpr float kRowTop = 580;
constexpr float kRowStep = 100;
constexpr eng::Vec2 kFireCounter{280, 660};
constexpr eng::Vec2 kWaveCounter{435, 660};

eng::Vec2 at(eng::Vec2 reference) { return Helper::getPos(reference.x, reference.y); }

// Counters and amounts start with the font's first glyph, the full stop.
std::string dotted(int n) { return Helper::joinStringWithNumber(".", n); }

eng::CharMapLabel* gameNumber(const std::string& text, float scale) {
  auto* l = eng::CharMapLabel::create(text, GAME_FNT.file, GAME_FNT.cellWidth, GAME_FNT.cellHeight, GAME_FNT.first);
  l->setScale(scale * SCALE_FACTOR);
  return l;
}

}  // namespace

Shop::Shop(Style style) : Dialog(style) {}

Shop* Shop::create(eng::Node* parent, DialogHost* beneath) {
  // Over the board the dialog beneath already darkens it; over another dialog the
  // shop takes touches before that dialog's buttons.
  const bool play = nav::current() == Screen::Play;
  auto* s = make<Shop>(Style{.veil = {0, 0, 0, static_cast<uint8_t>(play ? 0 : 160)}, .touchPriority = kPriorityTouch});
  s->init();
  s->open(parent, kZOver, beneath);
  return s;
}

Shop* Shop::sharedGameShop() { return gShared; }

Shop::~Shop() {
  if (gShared == this) gShared = nullptr;
}

void Shop::init() {
  DataManager* dm = getDataManager();
  coins = dm->getCoin();
  fireballs = dm->getFire();
  waves = dm->getWave();

  auto place = [this](const std::string& file, eng::Vec2 reference, int z) {
    auto* s = eng::Sprite::create(file);
    if (s) {
      s->setPosition(at(reference));
      addChild(s, z);
    }
    return s;
  };
  if (auto* left = place(COMMON_PANEL, {320, 480}, 0)) left->setAnchorPoint({1, 0.5f});
  // The panel is one half picture used twice, the second time mirrored. The right half starts at
  // 319 instead of 320, so the halves overlap by one design unit and leave no gap between them.
  if (auto* right = place(COMMON_PANEL, {319, 480}, 0)) {
    right->setAnchorPoint({0, 0.5f});
    right->setFlippedX(true);
  }
  place(TXT_TITLE_SHOP, {320, 740}, 0);

  auto counter = [this, &place](const std::string& icon, eng::Vec2 iconAt, int value) {
    place(icon, iconAt, kZIcon);
    auto* l = gameNumber(dotted(value), 0.48f);
    l->setAnchorPoint({0, 0.7f});
    l->setPosition(at(iconAt + eng::Vec2{30, -10}));
    addChild(l, kZText);
    return l;
  };
  coinLabel = counter(SHOP_COIN, {125, 660}, coins);
  fireLabel = counter(GAMEMAIN_FIREBALL, kFireCounter, fireballs);
  waveLabel = counter(GAMEMAIN_WAVE, kWaveCounter, waves);

  eng::Menu* menu = addMenu(kZMenu);
  for (int k = 0; k < static_cast<int>(kOffers.size()); ++k) {
    const Offer& offer = kOffers[static_cast<size_t>(k)];
    // Rows go down in steps of 100 design units: offer 0 at 580, offer 1 at 480, offer 2 at 380.
    // The banner and the buy button share this height.
    const float y = (kRowTop - kRowStep * static_cast<float>(k)) * SCALE_FACTOR + static_cast<float>(OFFSET_Y);
    if (auto* banner = eng::Sprite::create(SHOP_BANNER)) {
      banner->setPosition(static_cast<float>(winSize_Width) / 2, y);
      addChild(banner, 11, kTagBanner + k);
      eng::Size b = banner->getContentSize();
      auto* amount = gameNumber(dotted(offer.amount), 0.69f);
      amount->setAnchorPoint({0, 0.5f});
      amount->setPosition(0.23f * b.width, 0.5f * b.height);
      banner->addChild(amount, kZText);
      if (auto* icon = eng::Sprite::create(offer.fireball ? GAMEMAIN_FIREBALL : GAMEMAIN_WAVE)) {
        icon->setPosition(0.15f * b.width, 0.5f * b.height);
        banner->addChild(icon, kZIcon);
      }
    }
    auto* buyButton = Helper::getMenuItemSprite(SHOP_ITEM, [this](eng::MenuItem* b) { buy(b); });
    // Without its picture an offer has no button and cannot be bought by a tap; a missing banner,
    // by contrast, leaves the button in place.
    if (!buyButton) continue;
    buyButton->setPosition(440 * SCALE_FACTOR + static_cast<float>(OFFSET_X), y);
    eng::Size bs = buyButton->getContentSize();
    if (auto* coin = eng::Sprite::create(SHOP_COIN)) {
      coin->setPosition(0.25f * bs.width, 0.5f * bs.height);
      buyButton->addChild(coin);
    }
    auto* price = gameNumber(std::to_string(offer.price), 0.69f);
    price->setPosition(0.65f * bs.width, 0.5f * bs.height);
    buyButton->addChild(price);
    menu->addChild(buyButton, 0, k);
  }
  closeButton = Helper::getMenuItemSprite(BTN_CLOSE, [this](eng::MenuItem* b) { back(b); });
  if (closeButton) {
    closeButton->setPosition(at({565, 765}));
    menu->addChild(closeButton);
  }
  gShared = this;
}

void Shop::buy(eng::MenuItem* button) {
  Helper::playEffect(AUDIOS_LEVEL_CLICK);
  // The click sounds in any case, but once the shop is closing nothing more is bought.
  if (button && !closing) getItem(button->getTag());
}

// Buys offer k and returns whether it was paid. An index out of range or a purchase the store
// refuses returns false and leaves fields and labels as they were.
bool Shop::getItem(int k) {
  if (k < 0 || k >= static_cast<int>(kOffers.size())) return false;
  const Offer& offer = kOffers[static_cast<size_t>(k)];
  DataManager* dm = getDataManager();
  // The amounts go in as waves first, then fireballs; the kind not on offer is passed as 0.
  if (!dm->buyItems(offer.price, offer.fireball ? 0 : offer.amount, offer.fireball ? offer.amount : 0)) return false;
  // The fields hold the new totals before any icon lands. After two quick purchases the first
  // landing therefore already shows the result of both.
  coins = dm->getCoin();
  fireballs = dm->getFire();
  waves = dm->getWave();
  // The item counters move when the flying icon arrives.
  coinLabel->setString(dotted(coins));

  auto* icon = eng::Sprite::create(offer.fireball ? GAMEMAIN_FIREBALL : GAMEMAIN_WAVE);
  // With no icon to wait for, the item counters are brought up to date right away.
  if (!icon) {
    updateItemAndCoin();
    return true;
  }
  const eng::Vec2 from = at({150, kRowTop - kRowStep * static_cast<float>(k)});
  // The path is relative to the start. For a fireball from row 0 at scale 1 it runs from (150,
  // 580) to (280, 660), so d is (130, 80). With f = 2 the control points are (65, 40) and (130,
  // 80); with f = 3 they are lower, about (65, 27) and (130, 53), which varies the curve between
  // purchases.
  const eng::Vec2 d = at(offer.fireball ? kFireCounter : kWaveCounter) - from;
  const float f = static_cast<float>(Helper::getRandomNumber(2, 3));
  icon->setPosition(from);
  addChild(icon, kZFlying);
  ++flying;
  icon->runAction(eng::sequence(eng::bezierBy(kFlight, {d.x / 2, d.y / f}, {d.x, 2 * d.y / f}, d), eng::callFunc([this] {
                                  --flying;
                                  updateItemAndCoin();
                                }),
                                eng::removeSelf()));
  return true;
}

void Shop::showCounters() {
  coinLabel->setString(dotted(coins));
  fireLabel->setString(dotted(fireballs));
  waveLabel->setString(dotted(waves));
}

void Shop::updateItemAndCoin() { showCounters(); }

void Shop::onBack() { back(closeButton); }

void Shop::back(eng::MenuItem* button) {
  // The close button and the back key both end here, and the flag lets just the first of them
  // through, so the dialog beneath is released once.
  if (closing) return;
  closing = true;
  Helper::playEffect(AUDIOS_CLICK);
  // What lies beneath gets its back key back, and a dialog beneath slides in, at once.
  releaseBeneath();
  if (button) button->runAction(Helper::spring());
  // The map's coin counter is refreshed after the press; on other screens there is no map to
  // update.
  close(Closing::AfterPress, [] {
    if (nav::current() == Screen::LevelMap)
      if (LevelSelect* map = LevelSelect::sharedLevelSelect()) map->updateCoin();
  });
}

void Shop::dumpShows(eng::JsonObject& out) const {
  eng::JsonArray prices;
  for (const Offer& o : kOffers) prices.add(o.price);
  out.add("coins", coins)
      .add("fireballs", fireballs)
      .add("waves", waves)
      .add("prices", prices)
      .add("flying", flying)
      .add("closing", closing);
}
