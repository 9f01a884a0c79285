/*
 * Shows the pets at fixed homes, each with a button below it, and runs the tutorial that leads to
 * the first waking. init builds the screen from the levels in the data store; a press goes through
 * feed to the Upgrade dialog, and upgradeFish later redraws the pet from its stored level. The
 * list tutorial_ is shared state: while it holds nodes, back() refuses to leave, and upgradeFish
 * empties it. Once leaving_ is set, feeding and further back presses are ignored until the level
 * map takes over.
 */
#include "screens/Pets.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "screens/Dialog.h"
#include "screens/Upgrade.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/Navigator.h"

namespace {

Pets* gShared = nullptr;

// Where each pet lives (reference points, by id).
constexpr std::array<eng::Vec2, Pets::kCount> kHomes{
    {{480, 170}, {190, 230}, {520, 370}, {210, 460}, {530, 560}, {140, 670}, {380, 780}}};
constexpr float kButtonBelow = 80;
constexpr int kAimPet = 0;
// A tag of its own lets the swim loop be replaced without stopping the pet's other actions.
constexpr int kSwimAction = 6201;
const char* const kRiseTimer = "rise";
constexpr int kZBackdrop = 0, kZPets = 2, kZMenu = 4, kZCoin = 5, kZTutorial = 10;
constexpr eng::Color4B kDark{0, 0, 0, 160};

// Where the unlocking level sits on the lock, and its size: by language.
struct LockText {
  // Here x is a fraction of the lock's width: in language 3 the number is placed at 0.35 of the
  // width and drawn at 0.4 times SCALE_FACTOR.
  float x, scale;
};
LockText lockText() {
  switch (curLanguage) {
    case 2:
    case 4: return {0.48f, 0.39f};
    case 3: return {0.35f, 0.4f};
    default: return {0.43f, 0.48f};
  }
}

eng::Vec2 homeOf(int id) { return Helper::getPos(kHomes[static_cast<size_t>(id)].x, kHomes[static_cast<size_t>(id)].y); }
eng::Vec2 buttonOf(int id) { return homeOf(id) - eng::Vec2{0, kButtonBelow * SCALE_FACTOR}; }

class PetsScene : public eng::Scene {
 public:
  const char* className() const override { return "Pets"; }
  void dumpState(eng::JsonObject& out) const override {
    // The shared screen may belong to another scene, for instance during a change of scenes, so it
    // is dumped just by the scene that holds it.
    if (Pets* p = Pets::sharedPets(); p && p->getScene() == this) p->dump(out);
    out.add("dialogs", dumpDialogs(*this));
  }
};

}  // namespace

eng::Scene* Pets::scene() {
  auto* scene = make<PetsScene>();
  scene->addChild(Pets::create());
  return scene;
}

Pets* Pets::create() {
  auto* p = make<Pets>();
  p->init();
  return p;
}

Pets* Pets::sharedPets() { return gShared; }

Pets::~Pets() {
  if (gShared == this) gShared = nullptr;
}

void Pets::init() {
  gShared = this;
  auto* keys = addKeyListener(std::make_unique<eng::KeyListener>());
  keys->onBack = [this] { back(); };
  if (auto* bg = eng::Sprite::create(PET_BG)) {
    bg->setPosition(Helper::getPos(320, 480));
    addChild(bg, kZBackdrop);
  }
  Helper::addBackdrop(this, PET_BG, kZBackdrop - 1);
  menu_ = eng::Menu::create();
  menu_->setPosition(0, 0);
  addChild(menu_, kZMenu);
  backButton_ = Helper::getMenuItemSprite(BTN_BACK, [this](eng::MenuItem*) { back(); });
  if (backButton_) {
    backButton_->setPosition(Helper::getPosByScale(80, 80));
    backButton_->runAction(Helper::flow());
    menu_->addChild(backButton_, 0, 1);
  }
  if (auto* base = eng::Sprite::create(LEVEL_BASE_COIN)) {
    base->setPosition(Helper::getPosByScale(130, 900));
    const eng::Size size = base->getContentSize();
    coinLabel_ = eng::BitmapLabel::create("", FONT_INFO);
    coinLabel_->setPosition(size.width * 0.6f, size.height * 0.55f);
    coinLabel_->setScale(0.9f * SCALE_FACTOR);
    base->addChild(coinLabel_);
    addChild(base, kZCoin);
  }
  updateCoin();

  // The pets' buttons get a separate menu so that the tutorial can switch them off together. It
  // must exist before addPet fills it, and initCourse comes after both.
  petMenu_ = eng::Menu::create();
  petMenu_->setPosition(0, 0);
  addChild(petMenu_, kZMenu);
  for (int id = 0; id < kCount; ++id) addPet(id);
  if (getDataManager()->getCourse()) initCourse();
  scheduleOnce(kRiseTimer, static_cast<float>(Helper::getRandomNumber(2, 4)), [this](float) { addRiseBubble(); });
}

// The stored level decides the look: below 0 the pet is locked and its button shows the unlocking
// level, at 0 it has a feed button but stays at home, and from 1 on it also swims. The button's
// tag is the pet's id.
void Pets::addPet(int id) {
  const int level = getDataManager()->getFishLevelById(id);
  eng::Sprite* fish = eng::Sprite::create(DataManager::getFishAnimName(id, level));
  // An empty sprite stands in for a missing picture, because swimAnim and upgradeFish use the
  // entries of pets_ without a null check.
  if (!fish) fish = eng::Sprite::create();
  fish->setPosition(homeOf(id));
  fish->runAction(Helper::flow());
  addChild(fish, kZPets);
  pets_[static_cast<size_t>(id)] = fish;

  eng::MenuItemImage* button = nullptr;
  if (level < 0) {
    button = eng::MenuItemImage::create(PET_LOCK, PET_LOCK, [this, id](eng::MenuItem*) { feed(id); });
    if (button) {
      button->setPressedScale(0.95f);
      const LockText t = lockText();
      const eng::Size size = button->getContentSize();
      auto* number = eng::CharMapLabel::create(std::to_string(DataManager::getFishUnlock(id)), LOCK_FNT.file,
                                               LOCK_FNT.cellWidth, LOCK_FNT.cellHeight, LOCK_FNT.first);
      number->setPosition(size.width * t.x, size.height * 0.55f);
      number->setScale(t.scale * SCALE_FACTOR);
      button->addChild(number);
    }
  } else {
    button = Helper::getMenuItemSprite(PET_FEED, [this, id](eng::MenuItem*) { feed(id); });
    if (level >= 1) swimAnim(id);
  }
  if (!button) return;
  button->setPosition(buttonOf(id));
  petMenu_->addChild(button, 0, id);
  buttons_[static_cast<size_t>(id)] = button;
}

// One random number t sets both the seconds per leg and the first direction. At scale 1 with t =
// 7, d is +50: the fish swims unflipped to 50 right of home in 7 s, then flipped to 50 left of it.
// With t = 6, d is -50 and it starts flipped, to the left. The targets are absolute, so repeated
// laps do not drift away from home.
void Pets::swimAnim(int id) {
  eng::Sprite* fish = pets_[static_cast<size_t>(id)];
  const int t = Helper::getRandomNumber(5, 10);
  const int n = Helper::getRandomNumber(5, 5);
  const float d = static_cast<float>(static_cast<int>(static_cast<float>(n) * 10 * SCALE_FACTOR)) * (t % 2 ? 1.0f : -1.0f);
  const bool mirrored = t % 2 == 0;
  const eng::Vec2 home = homeOf(id);
  const auto seconds = static_cast<float>(t);
  fish->stopActionByTag(kSwimAction);
  fish->runAction(eng::tagged(
      eng::repeatForever(eng::sequence(eng::callFunc([fish, mirrored] { fish->setFlippedX(mirrored); }),
                                       eng::moveTo(seconds, home + eng::Vec2{d, 0}),
                                       eng::callFunc([fish, mirrored] { fish->setFlippedX(!mirrored); }),
                                       eng::moveTo(seconds, home - eng::Vec2{d, 0}))),
      kSwimAction));
}

void Pets::initCourse() {
  if (backButton_) backButton_->setEnabled(false);
  petMenu_->setEnabled(false);
  auto* dark = eng::LayerColor::create(kDark);
  addChild(dark, kZTutorial);
  // Nodes of the tutorial are collected here so that upgradeFish can remove them together. The
  // dark layer goes in first, which is enough for tutorialShown() to be true.
  tutorial_.push_back(dark);
  // Only the Aim pet's button works, above the dark layer.
  auto* menu = eng::Menu::create();
  menu->setPosition(0, 0);
  if (eng::MenuItemImage* feedAim = Helper::getMenuItemSprite(PET_FEED, [this](eng::MenuItem*) { feed(kAimPet); })) {
    feedAim->setPosition(buttonOf(kAimPet));
    menu->addChild(feedAim, 0, kAimPet);
  }
  addChild(menu, kZTutorial + 1);
  tutorial_.push_back(menu);
  const float s = SCALE_FACTOR;
  const eng::Vec2 point = buttonOf(kAimPet) + eng::Vec2{0, 30 * s};
  if (eng::Sprite* arrow = eng::Sprite::create(COMMON_ARROW)) {
    arrow->setAnchorPoint({0.5f, 0});
    arrow->setPosition(point);
    // 10000 jumps in 5000 s make one hop every 0.5 s, going on for about 83 minutes without a
    // repeat action.
    arrow->runAction(eng::jumpBy(5000, {0, 0}, 15 * s, 10000));
    addChild(arrow, kZTutorial + 1);
    tutorial_.push_back(arrow);
  }
  if (eng::Sprite* tips = eng::Sprite::create(PET_TIPS)) {
    // The anchor at 0.7 of the width makes the picture reach further to the left, since this
    // button stands right of the middle.
    tips->setAnchorPoint({0.7f, 0});
    tips->setPosition(point + eng::Vec2{0, 150 * s});
    addChild(tips, kZTutorial + 1);
    tutorial_.push_back(tips);
  }
}

// Books itself again with a fresh delay, so the bubbles keep coming at uneven intervals.
void Pets::addRiseBubble() {
  Helper::randBubbleRise(this);
  scheduleOnce(kRiseTimer, static_cast<float>(Helper::getRandomNumber(2, 4)), [this](float) { addRiseBubble(); });
}

void Pets::feed(int id) {
  if (id < 0 || id >= kCount || leaving_) return;
  Helper::playEffect(AUDIOS_CLICK);
  if (getDataManager()->getFishLevelById(id) < 0) return;
  Upgrade::open(this, id);
}

// The new level must be in the store before this call, as the picture is chosen from it. The old
// actions stop and the pet returns home first, because it may have been anywhere on its lap and
// the sparkle is placed at its position.
void Pets::upgradeFish(int id) {
  if (id < 0 || id >= kCount) return;
  eng::Sprite* fish = pets_[static_cast<size_t>(id)];
  const int level = getDataManager()->getFishLevelById(id);
  fish->stopAllActions();
  fish->setPosition(homeOf(id));
  if (auto* sparkle = eng::ParticleSystem::create(UPGRADE_FISH_PLIST)) {
    sparkle->setPosition(fish->getPosition());
    sparkle->setScale(SCALE_FACTOR);
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle, kZPets + 1);
  }
  fish->setTexture(DataManager::getFishAnimName(id, level));
  if (level > 0) {
    fish->runAction(Helper::flow());
    swimAnim(id);
  }
  // The stored flag goes off so that the next init skips the tutorial, and emptying the list lets
  // back() work again.
  if (getDataManager()->getCourse()) {
    getDataManager()->setCourse(false);
    if (backButton_) backButton_->setEnabled(true);
    petMenu_->setEnabled(true);
    for (eng::Node* n : tutorial_) n->removeFromParent();
    tutorial_.clear();
  }
}

void Pets::updateCoin() {
  if (coinLabel_) coinLabel_->setString(std::to_string(getDataManager()->getCoin()));
}

void Pets::back() {
  // Disabling the back button does not stop the back key, which also lands here, so the tutorial
  // is tested as well.
  if (leaving_ || tutorialShown()) return;
  leaving_ = true;
  Helper::playEffect(AUDIOS_CLICK);
  if (backButton_) backButton_->runAction(Helper::spring());
  // The delay gives the button's spring time to show before the scene changes.
  scheduleOnce("leave", Helper::kPressSeconds, [](float) { nav::go(Screen::LevelMap); });
}

void Pets::dump(eng::JsonObject& out) const {
  DataManager* dm = getDataManager();
  eng::JsonArray pets;
  for (int id = 0; id < kCount; ++id) {
    const int level = dm->getFishLevelById(id);
    eng::JsonObject p;
    p.add("id", id).add("level", level);
    // A pet at kMaxPetLevel gets neither field, having nothing left to unlock or buy.
    if (level < 0) p.add("unlockLevel", DataManager::getFishUnlock(id));
    else if (level < DataManager::kMaxPetLevel) p.add("price", DataManager::getFishPrice(id, level));
    pets.add(p);
  }
  out.add("pets", pets).add("coins", dm->getCoin()).add("petsTutorial", tutorialShown());
}
