/*
 * Shows a level's goal, its limit and the stars already won, lets the player choose pets, and
 * starts the level at the cost of a life. Building runs in a fixed order: frame and menus, then
 * pets, then the level's texts, and only then is the dialog opened. Pet levels are read from the
 * store once, while building; taps afterwards work on that copy and change the chosen flags and
 * their count together. Pressing play spends the life, raises a flag that blocks further play and
 * close presses, shows a fading heart, and then stores the chosen pets and opens the level.
 */
#include "screens/LevelInfo.h"

#include "data/DataManager.h"
#include "data/Texts.h"
#include "data/csvManager.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "screens/LevelSelect.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/Navigator.h"
#include "shell/AssetNames.h"

namespace {

// Indexed by pet, in two rows of four and three. The buttons and the glows both take their places
// from here, so a moved slot moves both.
constexpr eng::Vec2 kSlots[LevelInfo::kPets] = {{170, 350}, {270, 350}, {370, 350}, {470, 350},
                                                 {220, 265}, {320, 265}, {420, 265}};
// Glows and tips share the top layer, so they are drawn over the pet buttons instead of behind
// them.
constexpr int kZText = 14;
constexpr int kZMenu = 16;
constexpr int kZHeart = 18;
constexpr int kZTop = 19;
constexpr int kPriority = -130;
constexpr float kTipStay = 1.5f;
constexpr float kTipFade = 0.5f;

// The marker inside a pet's button: its lock, or the add sign of a sleeping pet.
constexpr eng::Vec2 kLockAt{40, 40};
constexpr eng::Vec2 kAddAt{70, 15};

// Replaces the first "%d" only, so "%d of %d" with 5 becomes "5 of %d". A pattern without the mark
// comes back unchanged.
std::string withNumber(const std::string& pattern, int n) {
  std::string s = pattern;
  if (size_t at = s.find("%d"); at != std::string::npos) s.replace(at, 2, std::to_string(n));
  return s;
}

std::string text(const char* id) { return textFor(id, curLanguage); }

// Takes the position in reference units. Returns nullptr when the picture can't be had, so callers
// test the result before using it.
eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 reference, int z = 0) {
  auto* s = eng::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(Helper::getPos(reference.x, reference.y));
  parent->addChild(s, z);
  return s;
}

}  // namespace

// Every touch is the dialog's while it is up, ahead of the map's own buttons.
LevelInfo::LevelInfo() : Dialog(Style{.touchPriority = kPriority}) {}

// The order matters: init makes the limit banner that initInfo then shows or hides, and the dialog
// is opened only once its contents are complete.
LevelInfo* LevelInfo::create(eng::Node* parent, DialogHost* beneath, int level) {
  auto* d = make<LevelInfo>();
  d->init();
  d->initInfo(level);
  d->open(parent, kZTop, beneath);
  return d;
}

void LevelInfo::init() {

  // The panel is one half picture used twice, the second time mirrored. The left half ends at x
  // 320 and the right half starts at 319, so they overlap by one unit and leave no gap at the
  // seam.
  if (auto* left = addSprite(this, COMMON_PANEL, {320, 480})) left->setAnchorPoint({1, 0.5f});
  if (auto* right = addSprite(this, COMMON_PANEL, {319, 480})) {
    right->setAnchorPoint({0, 0.5f});
    right->setFlippedX(true);
  }
  addSprite(this, LEVELINFO_LIGHT, {320, 635});
  float bannerX = curLanguage <= 2 ? 320 : 350;
  addSprite(this, LEVELINFO_BANNER, {bannerX, 550});
  limitBanner = addSprite(this, LEVELINFO_BANNER, {bannerX, 500});
  if (auto* star = addSprite(this, COMMON_STAR_LIGHT, {150, 550})) {
    star->setScale(1.2f);
    // Two full turns in a second, then a three-second rest. The rotation target is an absolute
    // angle, so the star is put back to 0 before the next round; 720 and 0 look alike, so the
    // reset doesn't show.
    star->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(1.0f, 720), eng::delay(3.0f),
                                                     eng::callFunc([star] { star->setRotation(0); }))));
  }

  menu = addMenu(kZMenu);
  if (auto* closeButton = Helper::getMenuItemSprite(BTN_CLOSE, [this](eng::MenuItem* b) { menuClose(b); })) {
    closeButton->setPosition(Helper::getPos(565, 765));
    menu->addChild(closeButton);
  }
  if (auto* play = Helper::getMenuItemSprite(LEVELINFO_BTN_PLAY, [this](eng::MenuItem* b) { menuPlay(b); })) {
    play->setPosition(Helper::getPos(320, 430));
    menu->addChild(play);
    menu->setFirstFocus(play);  // the first key offers to play, not a pet
  }
  // Pets get a menu of their own, where a button's tag is the pet's index. It must exist before
  // initPets, which fills it.
  petMenu = addMenu(kZMenu);
  initPets();
}

void LevelInfo::initPets() {
  DataManager* dm = getDataManager();
  chosen = dm->getFishActive();
  // A stored list that is too short is padded with unchosen pets and one that is too long is cut,
  // so indexing up to kPets stays in range.
  chosen.resize(kPets, false);
  chosenCount = 0;
  for (int i = 0; i < kPets; ++i) {
    petLevels[static_cast<size_t>(i)] = dm->getFishLevelById(i);
    const int lv = petLevels[static_cast<size_t>(i)];
    // A stored choice of a pet that cannot play (damaged, or asleep again) is dropped.
    if (chosen[static_cast<size_t>(i)] && lv < 1) chosen[static_cast<size_t>(i)] = false;
    if (chosen[static_cast<size_t>(i)]) {
      // activePet does the counting, so stored choices past the limit are dropped and the pets
      // with the lowest indices keep their places.
      if (chosenCount < kMaxChosen) activePet(i, true);
      else chosen[static_cast<size_t>(i)] = false;
    }
    auto* button = Helper::getMenuItemSprite(DataManager::getFishImgById(i, lv < 1),
                                             [this](eng::MenuItem* b) { menuPet(b); });
    if (!button) continue;
    button->setPosition(Helper::getPos(kSlots[i].x, kSlots[i].y));
    petMenu->addChild(button, 0, i);
    // Level -1 is a locked pet, 0 one that sleeps, and 1 or more one that can play and needs no
    // marker.
    if (lv == -1) {
      if (auto* lock = eng::Sprite::create(LEVELINFO_AVATOR_LOCK)) {
        lock->setPosition(kLockAt * SCALE_FACTOR);
        button->addChild(lock);
      }
    } else if (lv == 0 && i == dm->getUnlockPet()) {
      // The pet the last won level woke: its lock grows, fades and turns into the add sign.
      dm->setUnlockPet(-1);
      if (auto* lock = eng::Sprite::create(LEVELINFO_AVATOR_LOCK)) {
        lock->setPosition(kLockAt * SCALE_FACTOR);
        button->addChild(lock);
        // One sprite plays both parts. After 1.25 seconds the lock has faded out, so the callback
        // must restore the opacity along with the new picture, and starts from scale 0 to let the
        // add sign pop up to 2, dip to 0.8 and settle at 1.
        lock->runAction(eng::sequence(eng::delay(0.5f), eng::scaleTo(0.5f, 2), eng::fadeOut(0.25f),
                                      eng::callFunc([lock] {
                                        lock->setTexture(LEVELINFO_AVATOR_ADD);
                                        lock->setPosition(kAddAt * SCALE_FACTOR);
                                        lock->setOpacity(255);
                                        lock->setScale(0);
                                        lock->runAction(eng::sequence(eng::scaleTo(0.25f, 2), eng::scaleTo(0.25f, 0.8f),
                                                                      eng::scaleTo(0.15f, 1)));
                                      })));
      }
    } else if (lv == 0) {
      if (auto* add = eng::Sprite::create(LEVELINFO_AVATOR_ADD)) {
        add->setPosition(kAddAt * SCALE_FACTOR);
        button->addChild(add);
      }
    }
  }
  checkPets();
}

// Fills the free places with playable pets, lowest index first. With one place free, pet 0 chosen
// and pets 2 and 3 awake, pet 2 gets it. A pet the player left out can therefore be chosen again
// at the next opening.
void LevelInfo::checkPets() {
  for (int i = 0; i < kPets && chosenCount < kMaxChosen; ++i) {
    if (chosen[static_cast<size_t>(i)] || petLevels[static_cast<size_t>(i)] < 1) continue;
    chosen[static_cast<size_t>(i)] = true;
    activePet(i, true);
  }
}

// Changes the count and the look but not the chosen flag, which the caller sets. Call it once per
// change: a second call with the same value would put the count out of step.
void LevelInfo::activePet(int pet, bool on) {
  if (on) {
    if (auto* glow = eng::ParticleSystem::create(ACTIVE_PLIST)) {
      glow->setPosition(Helper::getPos(kSlots[pet].x, kSlots[pet].y));
      glow->setScale(SCALE_FACTOR);
      glow->setAutoRemoveOnFinish(true);
      addChild(glow, kZTop, kTagGlow + pet);
    }
    ++chosenCount;
  } else {
    removeChildByTag(kTagGlow + pet);
    --chosenCount;
  }
  // A chosen pet stands out from the others for as long as it is chosen, not only
  // while its glow lasts.
  if (eng::Node* button = petMenu ? petMenu->getChildByTag(pet) : nullptr) button->setScale(on ? 1.12f : 1.0f);
}

void LevelInfo::initInfo(int lv) {
  level = lv;
  auto* title = eng::BitmapLabel::create(Helper::joinStringWithNumber(text("info.level"), lv), FONT_UPGRADE,
                                         eng::TextAlign::Center);
  title->setPosition(Helper::getPos(320, 740));
  title->setScale(0.8f * SCALE_FACTOR);
  addChild(title, kZText);

  stars = getDataManager()->getStarByLevel(lv);
  const eng::Vec2 starAt[] = {{200, 630}, {320, 650}, {440, 630}};
  for (int i = 0; i < 3; ++i) {
    // Gives -15, 0 and 15 degrees, so the outer stars lean away from the middle one.
    float angle = static_cast<float>(15 * i - 15);
    if (auto* dim = addSprite(this, LEVELINFO_STAR_DIM, starAt[i], kZText)) dim->setRotation(angle);
    if (i >= stars) continue;
    if (auto* lit = addSprite(this, LEVELINFO_STAR_LIGHT, starAt[i], kZText)) {
      lit->setRotation(angle);
      lit->setScale(0);
      // The stars start 0.2, 0.4 and 0.6 seconds in and each grows for 0.2, so one is full size,
      // and bursts, just as the next begins.
      lit->runAction(eng::sequence(eng::delay(static_cast<float>(i + 1) * 0.2f), eng::scaleTo(0.2f, 1),
                                   eng::callFunc([this, lit] {
                                     if (auto* burst = eng::ParticleSystem::create(STAR_LIGHT_PLIST)) {
                                       burst->setPosition(lit->getPosition());
                                       burst->setScale(SCALE_FACTOR);
                                       burst->setAutoRemoveOnFinish(true);
                                       addChild(burst, 4);
                                     }
                                   })));
    }
  }

  CsvLevel record = CsvManager::GetInst()->loadCsvByLevel(lv);
  // A level with no score to reach shows the key goal instead.
  targetText = record.getTargetNeed() > 0 ? withNumber(text("info.target_score"), record.getTargetNeed())
                                          : text("info.target_key");
  auto line = [this](const std::string& s, float y) {
    auto* l = eng::BitmapLabel::create(s, FONT_INFO);
    l->setAnchorPoint({0, 0.5f});
    // Anchored at the left edge, so both lines begin at the same x whatever their length.
    l->setPosition(Helper::getPos(195, y));
    l->setScale(0.9f * SCALE_FACTOR);
    addChild(l, kZText);
  };
  line(targetText, 550);
  limitText.clear();
  // A level without a limit shows no empty line for it.
  if (limitBanner) limitBanner->setVisible(record.getLimitType() != 0);
  if (record.getLimitType() != 0) {
    // The scaled limit depends on the level the store holds: the one shown here.
    getDataManager()->setLevel(lv);
    int limit = getDataManager()->getTargetLimit(record.getTargetLimit());
    // Type 1 limits time; any other non-zero type is shown as a bubble limit.
    bool time = record.getLimitType() == 1;
    limitText = withNumber(text(time ? "info.limit_time" : "info.limit_bubble"), limit);
    line(limitText, 500);
    if (auto* icon = addSprite(this, time ? LEVELINFO_LIMIT_TIME : LEVELINFO_LIMIT_BUBBLE, {150, 495})) {
      icon->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.25f, 1.3f), eng::scaleTo(0.25f, 1),
                                                       eng::scaleTo(0.25f, 1.3f), eng::scaleTo(0.25f, 1),
                                                       eng::delay(3.0f))));
    }
  }
}

// The tip kinds passed on are 1 for a locked pet, 2 for a sleeping one, 3 when all places are
// taken and 4 for a pet just chosen. Taking a pet out shows no tip.
void LevelInfo::menuPet(eng::MenuItem* button) {
  Helper::playEffect(AUDIOS_CLICK);
  const int i = button->getTag();
  if (i < 0 || i >= kPets) return;
  const int lv = petLevels[static_cast<size_t>(i)];
  if (lv == -1) {
    showTips(i, 1);
  } else if (lv == 0) {
    showTips(i, 2);
  } else if (chosen[static_cast<size_t>(i)]) {
    chosen[static_cast<size_t>(i)] = false;
    activePet(i, false);
  } else if (chosenCount < kMaxChosen) {
    chosen[static_cast<size_t>(i)] = true;
    activePet(i, true);
    showTips(i, 4);
  } else {
    showTips(i, 3);
  }
}

// The old tip is removed first, so quick taps replace it instead of piling up. Panel and text are
// separate children, and each gets a fresh two-second sequence of its own.
void LevelInfo::showTips(int pet, int kind) {
  removeChildByTag(kTagTipPanel);
  removeChildByTag(kTagTipText);
  tipText = DataManager::getTips(pet, kind);
  auto fade = [] { return eng::sequence(eng::delay(kTipStay), eng::fadeOut(kTipFade), eng::removeSelf()); };
  if (auto* panel = eng::Sprite::create(COMMON_TIPS_PANEL)) {
    panel->setPosition(Helper::getPos(320, 460));
    addChild(panel, kZTop, kTagTipPanel);
    panel->runAction(fade());
  }
  auto* label = eng::BitmapLabel::create(tipText, FONT_INFO, eng::TextAlign::Center);
  label->setPosition(Helper::getPos(320, 460));
  label->setScale(0.9f * SCALE_FACTOR);
  label->setColor({255, 255, 0});
  addChild(label, kZTop, kTagTipText);
  label->runAction(fade());
}

void LevelInfo::menuPlay(eng::MenuItem*) {
  Helper::playEffect(AUDIOS_CLICK);
  if (playing || getChildByTag(kTagHeart)) return;
  // A level that cannot be played costs no life: the dialog closes over the map.
  if (!nav::playable(level)) {
    close();
    return;
  }
  // If no life could be spent the dialog stays as it was; the playing flag is raised only
  // afterwards, so the player can press play again.
  if (!Helper::spendLife()) return;
  playing = true;
  if (LevelSelect* map = LevelSelect::sharedLevelSelect()) map->updateCoin();
  auto* heart = eng::Sprite::create(COMMON_LIFE);
  // The life is already spent here, so a missing heart picture must not stop the level from
  // starting.
  if (!heart) {
    playGame();
    return;
  }
  heart->setPosition(Helper::getPos(320, 420));
  addChild(heart, kZHeart, kTagHeart);
  heart->runAction(eng::sequence(eng::spawn(eng::moveTo(0.5f, Helper::getPos(320, 450)), eng::fadeOut(0.5f)),
                                 eng::callFunc([this] { playGame(); }), eng::removeSelf()));
}

void LevelInfo::playGame() {
  DataManager* dm = getDataManager();
  dm->setFishActive(chosen);
  nav::openLevel(level);
}

void LevelInfo::menuClose(eng::MenuItem*) {
  if (playing) return;
  Helper::playEffect(AUDIOS_CLICK);
  getDataManager()->setFishActive(chosen);
  close();
}

void LevelInfo::onBack() {
  if (!playing) close();
}

void LevelInfo::close() { Dialog::close(Closing::AtOnce, nullptr); }

// The flags hold one character per pet, so pets 0 and 2 chosen give "1010000". The tip's text
// outlives its label, so it is reported only while the label is still there.
void LevelInfo::dumpShows(eng::JsonObject& out) const {
  std::string flags;
  for (bool c : chosen) flags += c ? '1' : '0';
  out.add("level", level)
      .add("stars", stars)
      .add("target", targetText)
      .add("limit", limitText)
      .add("chosen", flags)
      .add("chosenCount", chosenCount)
      .add("tip", getChildByTag(kTagTipText) ? tipText : "")
      .add("playing", playing);
}
