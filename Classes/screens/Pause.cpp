/*
 * Builds the pause dialog and turns a press into one of three endings (resume, leave, restart) or
 * a detour to the shop or the help. Resume, back, shop and help go straight to menuBurst, which
 * latches the press in `leaving`, records its tag and, unless a detour is wanted, hands on to
 * goToGame. Restart passes through menuRestart first, which takes a life and flies a heart before
 * joining the same path. onOpened resets the latch and the tag once the dialog is back in place.
 */
#include "screens/Pause.h"

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "screens/GameHelp.h"
#include "screens/Shop.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"

namespace {

Pause* gShared = nullptr;

constexpr int kZPause = 16;
constexpr int kZMenu = 16;
constexpr int kZHeart = 18;
constexpr int kZHelp = 20;

eng::Vec2 at(eng::Vec2 reference) { return Helper::getPos(reference.x, reference.y); }

}  // namespace

// The pieces are made before open puts the dialog on the game, which serves both as its parent and
// as the host beneath. The platform hears of the pause last, with the level read afresh from the
// store.
Pause* Pause::create(GameMain* game) {
  auto* p = make<Pause>();
  p->game = game;
  p->init();
  p->open(game, kZPause, game);
  currLevel = getDataManager()->getLevel();
  Helper::CallPlatform(p, kHostLevelEvent, currLevel, level_event::kPaused);
  return p;
}

Pause* Pause::sharedPause() { return gShared; }

Pause::~Pause() {
  if (gShared == this) gShared = nullptr;
}

// The out point serves twice, as the start and as the place to leave to. Both points are in design
// units and are scaled here; a picture that did not load arrives as null and is skipped.
void Pause::add(eng::Node* node, eng::Vec2 in, eng::Vec2 out, int z) {
  if (!node) return;
  node->runAction(Helper::flow());
  addSliding(node, z, at(out), at(in), at(out));
}

eng::MenuItem* Pause::item(int tag) const {
  for (eng::MenuItem* b : buttons)
    if (b->getTag() == tag) return b;
  return nullptr;
}

void Pause::init() {
  if (auto* title = eng::Sprite::create(TXT_TITLE_PAUSE)) add(title, {320, 730}, {320, 1600}, 0);
  // Each button sits in a menu of its own, which is what slides.
  auto place = [this](eng::MenuItem* b, int tag, eng::Vec2 in, eng::Vec2 out) {
    if (!b) return;
    eng::Menu* menu = addMenu(kZMenu);
    menu->addChild(b, 0, tag);
    // The item rests at its menu's origin and the menu carries the position, so the place of a
    // button on screen is its parent's, as menuRestart uses it for the heart.
    b->setPosition(0, 0);
    buttons.push_back(b);
    add(menu, in, out, kZMenu);
  };
  auto button = [this, &place](const std::string& image, int tag, eng::Vec2 in, eng::Vec2 out) {
    const bool restart = tag == kTagRestart;
    place(Helper::getMenuItemSprite(image,
                                    [this, restart](eng::MenuItem* m) {
                                      if (restart) menuRestart(m);
                                      else menuBurst(m);
                                    }),
          tag, in, out);
  };
  button(BTN_RESUME, kTagResume, {490, 480}, {1100, 800});
  button(BTN_RESTART, kTagRestart, {320, 570}, {320, 1400});
  button(BTN_BACK, kTagBack, {120, 480}, {-800, 800});
  button(BTN_SHOP, kTagShop, {390, 340}, {390, -800});
  button(BTN_HELP, kTagHelp, {520, 250}, {1100, 250});
  musicItem = Helper::makeSwitch(MUSIC_ON, MUSIC_OFF, [this](eng::MenuItem* b) { musicSwitcher(b); });
  place(musicItem, -1, {130, 330}, {-800, 200});
  soundItem = Helper::makeSwitch(SOUND_ON, SOUND_OFF, [this](eng::MenuItem* b) { soundSwitcher(b); });
  place(soundItem, -1, {240, 240}, {0, -800});
  loadState();
  // The first key offers the way back into the level.
  if (eng::MenuItem* resume = item(kTagResume))
    if (auto* menu = dynamic_cast<eng::Menu*>(resume->getParent())) menu->setFirstFocus(resume);
  gShared = this;
}

void Pause::loadState() {
  if (musicItem) musicItem->setSelectedIndex(musicState ? 0 : 1);
  if (soundItem) soundItem->setSelectedIndex(soundState ? 0 : 1);
}

void Pause::onOpened() {
  leaving = false;
  pressedTag = -1;
}

void Pause::onBack() {
  // While a restart's heart flies, resume is off and so is the back key.
  eng::MenuItem* resume = item(kTagResume);
  if (resume && resume->isEnabled()) menuBurst(resume);
}

void Pause::menuBurst(eng::MenuItem* b) {
  // The first press sets the latch, so a second tap during the slide-out does nothing until
  // onOpened clears it.
  if (leaving || !b || state() == State::Closing) return;
  leaving = true;
  // A restart comes here from lifeToGame, after menuRestart has already played the click and the
  // spring.
  if (b->getTag() != kTagRestart) {
    Helper::playEffect(AUDIOS_CLICK);
    b->runAction(Helper::spring());
  }
  pressedTag = b->getTag();
  switch (pressedTag) {
    case kTagShop:
      // The shop over the slid-out dialog; it slides the dialog back in when it closes.
      slideOutAfterPress([this] { Shop::create(this, this); });
      return;
    case kTagHelp:
      // The help over the slid-out dialog; it slides the dialog back in when it goes.
      slideOutAfterPress([this] { GameHelp::open(this, kZHelp, this); });
      return;
    default:
      goToGame();
  }
}

// Acts on the tag menuBurst stored, so that has to be set first. Leaving and restarting do their
// work in the close callback, and report the abandoned level before the game exits or restarts.
void Pause::goToGame() {
  GameMain* g = game;
  switch (pressedTag) {
    case kTagResume:
      // Closing lets the run beneath go on.
      close(Closing::AfterPress, nullptr);
      break;
    case kTagBack:
      close(Closing::AfterPress, [this, g] {
        gameexit();
        nLevelState = LevelState::Stay;
        if (g) g->exitGame();
      });
      break;
    case kTagRestart:
      close(Closing::AfterPress, [this, g] {
        gameexit();
        if (g) g->restart();
      });
      break;
    default:
      break;
  }
}

void Pause::gameexit() {
  currLevel = getDataManager()->getLevel();
  Helper::CallPlatform(this, kHostLevelEvent, currLevel, level_event::kAbandoned);
}

void Pause::menuRestart(eng::MenuItem* b) {
  Helper::playEffect(AUDIOS_CLICK);
  if (b) b->runAction(Helper::spring());
  if (leaving || state() == State::Closing) return;
  // Lives earned while paused count before the test.
  Helper::timeCompareForLife();
  // With no life left, or a heart still in flight from an earlier tap, it stops before spending,
  // so a quick double tap costs one life and not two.
  if (currLife < 1 || getChildByTag(kTagHeart)) return;
  Helper::spendLife();
  auto* heart = eng::Sprite::create(COMMON_LIFE);
  for (int tag : {kTagRestart, kTagResume, kTagShop, kTagHelp})
    if (eng::MenuItem* m = item(tag)) m->setEnabled(false);
  // Without the picture there is no flight to wait for: the restart goes on at once, the life
  // being already spent.
  if (!heart) {
    lifeToGame();
    return;
  }
  heart->setPosition(b && b->getParent() ? b->getParent()->getPosition() : at({320, 570}));
  addChild(heart, kZHeart, kTagHeart);
  // The heart rises 60 design units while it fades, both in 0.5 s; then the restart runs and the
  // heart removes itself.
  heart->runAction(eng::sequence(eng::spawn(eng::moveBy(0.5f, {0, 60 * SCALE_FACTOR}), eng::fadeOut(0.5f)),
                                 eng::callFunc([this] { lifeToGame(); }), eng::removeSelf()));
}

void Pause::lifeToGame() { menuBurst(item(kTagRestart)); }

void Pause::musicSwitcher(eng::MenuItem* b) {
  if (b) b->runAction(Helper::spring());
  Helper::switchMusic(musicItem);
}

void Pause::soundSwitcher(eng::MenuItem* b) {
  if (b) b->runAction(Helper::spring());
  Helper::switchSound(soundItem);
}

void Pause::dumpShows(eng::JsonObject& out) const {
  // A switch that was not made is reported as -1, beside 0 for on and 1 for off.
  out.add("pressed", pressedTag)
      .add("leaving", leaving)
      .add("music", musicItem ? musicItem->getSelectedIndex() : -1)
      .add("sound", soundItem ? soundItem->getSelectedIndex() : -1)
      .add("heart", getChildByTag(kTagHeart) != nullptr);
}
