/*
 * Runs the title screen from entry to exit. A new layer places its logo and menu items outside the
 * reference screen and slides them in. A press on play or help records the choice and locks the
 * menu, and after a spring and a slide-out goToGame acts on that choice and removes the layer. The
 * back key takes its own path to the shutdown, and the ending flag stops a slide-out already under
 * way from removing the layer first. The shared pointer lets the scene's state dump find the live
 * layer.
 */
#include "HelloWorldScene.h"

#include <functional>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "screens/Dialog.h"
#include "screens/GameHelp.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"
#include "shell/Navigator.h"
#include "shell/WordsContainer.h"

namespace {

// Set at the end of init and cleared only by the layer it still points to, so an old layer
// destroyed after its successor was built does not wipe the new pointer.
HelloWorld* gShared = nullptr;

// The title's pieces slide and its buttons spring as a dialog's do.
constexpr float kSlide = Dialog::kSlideSeconds;
constexpr float kCloseDelay = 0.5f;
constexpr int kZLogo = 14;
constexpr int kZMenu = 16;
const char* const kRiseTimer = "rise";
constexpr int kSlideTag = 7601;

// A slide replaces the one still under way, so the float stays but the course is new.
void slideTo(eng::Node* n, eng::Vec2 to, std::function<void()> then = nullptr) {
  n->stopActionByTag(kSlideTag);
  // The callback sits in the same tagged sequence as the move, so replacing a slide also drops
  // what was to follow it. A slideIn started during a slide-out would thus cancel a goToGame that
  // hangs on the logo.
  if (then) n->runAction(eng::tagged(eng::sequence(eng::moveTo(kSlide, to), eng::callFunc(std::move(then))), kSlideTag));
  else n->runAction(eng::tagged(eng::moveTo(kSlide, to), kSlideTag));
}

// One piece of the layout: out is where it waits before the slide-in and returns to on the
// slide-out, in is where it rests while the screen is in use.
struct Place {
  int tag;
  eng::Vec2 out, in;  // reference points, placed proportionally
};
// The logo has tag 0 here; it is not a menu item.
const Place kPlaces[] = {
    {0, {320, 1500}, {320, 720}},
    {HelloWorld::kTagPlay, {320, 1300}, {320, 400}},
    {HelloWorld::kTagMusic, {-910, 170}, {140, 170}},
    {HelloWorld::kTagSound, {320, -1000}, {320, 170}},
    {HelloWorld::kTagHelp, {1500, 170}, {500, 170}},
};

const Place& placeOf(int tag) {
  for (const Place& p : kPlaces)
    if (p.tag == tag) return p;
  // An unknown tag gets the logo's place, so callers need no check.
  return kPlaces[0];
}

eng::Vec2 outPos(int tag) { return Helper::getPosByScale(placeOf(tag).out.x, placeOf(tag).out.y); }
eng::Vec2 inPos(int tag) { return Helper::getPosByScale(placeOf(tag).in.x, placeOf(tag).in.y); }

// The title scene reports the title layer's state to the scripted driver's dump.
class TitleScene : public eng::Scene {
 public:
  const char* className() const override { return "HelloWorld"; }
  void dumpState(eng::JsonObject& out) const override {
    eng::JsonArray dialogs = dumpDialogs(*this);
    if (!dialogs.empty()) out.add("dialogs", dialogs);
    HelloWorld* t = HelloWorld::sharedHelloWorld();
    // The shared layer may be gone or sit in another scene; then only the dialogs are reported.
    if (!t || t->getScene() != this) return;
    out.add("titleAction", t->chosenAction());
    auto at = [](const eng::Node* n) { return eng::JsonArray{n->getPositionX(), n->getPositionY()}; };
    auto item = [&](const std::string& name, int tag) {
      eng::Node* n = t->getMenu() ? t->getMenu()->getChildByTag(tag) : nullptr;
      // A missing item is left out of the dump instead of being given a made-up position. A toggle
      // adds a second entry, so music yields musicAt and musicSwitch.
      if (!n) return;
      out.add(name + "At", at(n));
      if (auto* sw = dynamic_cast<eng::MenuItemToggle*>(n)) out.add(name + "Switch", sw->getSelectedIndex());
    };
    item("play", HelloWorld::kTagPlay);
    item("music", HelloWorld::kTagMusic);
    item("sound", HelloWorld::kTagSound);
    item("help", HelloWorld::kTagHelp);
    if (t->getLogo()) out.add("logoAt", at(t->getLogo()));
  }
};

}  // namespace

eng::Scene* HelloWorld::scene() {
  auto* scene = make<TitleScene>();
  scene->addChild(HelloWorld::create());
  nav::enter(Screen::Title);
  return scene;
}

HelloWorld* HelloWorld::create() {
  auto* layer = make<HelloWorld>();
  layer->init();
  return layer;
}

HelloWorld* HelloWorld::sharedHelloWorld() { return gShared; }

HelloWorld::~HelloWorld() {
  if (gShared == this) gShared = nullptr;
}

void HelloWorld::init() {
  auto* keys = addKeyListener(std::make_unique<eng::KeyListener>());
  keys->onBack = [this] { backKey(); };

  // Missing pictures leave their element out; the screen still works.
  if (auto* bg = eng::Sprite::create(MAIN_BG)) {
    bg->setPosition(Helper::getPos(320, 480));
    addChild(bg, 0);
  }
  Helper::addBackdrop(this, MAIN_BG, -1);
  logo = eng::Sprite::create(MAIN_LOGO);
  if (logo) {
    logo->setPosition(outPos(0));
    logo->runAction(Helper::flow());
    addChild(logo, kZLogo);
  }

  menu = eng::Menu::create();
  // With the menu at the origin, the items' positions can be given in the layer's own coordinates.
  menu->setPosition(0, 0);
  addChild(menu, kZMenu);
  // The tag is how slideIn, slideOut and the dump find an item again. A null item, from a missing
  // picture, is skipped, so musicItem and soundItem may stay null.
  auto addItem = [this](eng::MenuItem* item, int tag) {
    if (!item) return;
    item->setPosition(outPos(tag));
    item->runAction(Helper::flow());
    menu->addChild(item, 0, tag);
  };
  addItem(Helper::getMenuItemSprite(MAIN_PLAY, [this](eng::MenuItem* b) { menuStartGame(b); }), kTagPlay);
  musicItem = Helper::makeSwitch(MUSIC_ON, MUSIC_OFF, [this](eng::MenuItem* b) { musicSwitcher(b); });
  addItem(musicItem, kTagMusic);
  soundItem = Helper::makeSwitch(SOUND_ON, SOUND_OFF, [this](eng::MenuItem* b) { soundSwitcher(b); });
  addItem(soundItem, kTagSound);
  addItem(Helper::getMenuItemSprite(MAIN_HELP, [this](eng::MenuItem* b) { menuHelp(b); }), kTagHelp);

  // Must follow the creation of both switches, since it sets their index from the stored audio
  // flags.
  loadState();
  gShared = this;
  scheduleOnce(kRiseTimer, static_cast<float>(Helper::getRandomNumber(2, 3)), [this](float) { addRiseBubble(); });
  slideIn();
}

void HelloWorld::loadState() {
  if (musicItem) musicItem->setSelectedIndex(musicState ? 0 : 1);
  if (soundItem) soundItem->setSelectedIndex(soundState ? 0 : 1);
}

void HelloWorld::slideIn() {
  if (logo) slideTo(logo, inPos(0));
  // The row with tag 0 is the logo, which is not a child of the menu and has been moved already.
  for (const Place& p : kPlaces)
    if (eng::Node* item = p.tag ? menu->getChildByTag(p.tag) : nullptr) slideTo(item, inPos(p.tag));
}

void HelloWorld::slideOut() {
  for (const Place& p : kPlaces)
    if (eng::Node* item = p.tag ? menu->getChildByTag(p.tag) : nullptr) slideTo(item, outPos(p.tag));
  // Each slide lasts kSlide, so the logo's arrival stands for that of the other pieces. Without a
  // logo a timer of the same length takes over, or the screen would never move on.
  if (logo) slideTo(logo, outPos(0), [this] { goToGame(); });
  else scheduleOnce("goToGame", kSlide, [this](float) { goToGame(); });
}

void HelloWorld::choose(Action chosen, eng::MenuItem* button) {
  Helper::playEffect(AUDIOS_CLICK);
  // Kept in a member because goToGame runs much later, from a timer or an action, and reads it
  // there.
  action = chosen;
  // One choice per screen: a second tap during the slide-out would act twice.
  menu->setEnabled(false);
  if (button) button->runAction(Helper::spring());
  scheduleOnce("slideOut", Helper::kPressSeconds, [this](float) { slideOut(); });
}

void HelloWorld::menuStartGame(eng::MenuItem* button) { choose(kPlay, button); }

void HelloWorld::menuHelp(eng::MenuItem* button) { choose(kHelp, button); }

void HelloWorld::goToGame() {
  // The back key came first: the game is ending, and this layer must stay to end it.
  if (ending) return;
  // Taken before the layer leaves the tree. The help's callback captures this pointer and not the
  // layer, which has been removed by the time the help closes.
  eng::Node* parent = getParent();
  if (action == kPlay) {
    nav::go(Screen::Loading);
  } else if (action == kHelp && parent) {
    // The help stands in for this layer; leaving it brings a fresh title layer.
    GameHelp::open(parent, 0, nullptr, [parent] { parent->addChild(HelloWorld::create()); });
  }
  if (gShared == this) gShared = nullptr;
  if (parent) {
    stopAllActions();
    unscheduleAllTimers();
    // Comes last because removal may destroy the layer; no member may be touched after it.
    removeFromParent();
  }
}

void HelloWorld::musicSwitcher(eng::MenuItem*) { Helper::switchMusic(musicItem); }

void HelloWorld::soundSwitcher(eng::MenuItem*) { Helper::switchSound(soundItem); }

// Releases one bubble and arms the timer again with a new random wait, so the chain runs until the
// layer's timers are unscheduled.
void HelloWorld::addRiseBubble() {
  Helper::randBubbleRise(this);
  scheduleOnce(kRiseTimer, static_cast<float>(Helper::getRandomNumber(2, 4)), [this](float) { addRiseBubble(); });
}

void HelloWorld::backKey() {
  if (ending) return;
  // Makes a second press do nothing and tells goToGame to leave the layer in place, because the
  // close timer below belongs to it.
  ending = true;
  menu->setEnabled(false);
  Helper::CallPlatform(this, kHostQuit, 0, 0);
  scheduleOnce("close", kCloseDelay, [this](float) { menuCloseCallback(this); });
}

void HelloWorld::menuCloseCallback(eng::Node*) {
  Helper::saveTime();
  auto& audio = eng::Audio::instance();
  audio.stopAllEffects();
  audio.stopMusic();
  eng::Director::instance().end();
  eng::log("\n ==== GAME END====\n");
}
