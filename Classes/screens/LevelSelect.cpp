/*
 * Builds the level map and runs it: a scrolling layer with the images, decorations, level buttons,
 * area marks, avatar and halo, under a menu that stays put with the corner buttons and counters.
 * init builds these in order, centres the current level, and then checkState may point at the pets
 * button, open an area or hop on to the next level. Touches and key focus lead to the same
 * selectLevel and pressMark, and a chosen level or a finished hop ends in showInfo. Buttons and
 * area pieces are found by their tags on the map layer, where a level's tag is its number. Saved
 * progress lives in the data manager, so it is set before the animation that shows it.
 */
#include "screens/LevelSelect.h"

#include <algorithm>
#include <cstdlib>

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "screens/LevelInfo.h"
#include "screens/Shop.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/Navigator.h"
#include "shell/AssetNames.h"

namespace {

// The map last built, not owned here: init sets it as it ends and the destructor clears it.
LevelSelect* gShared = nullptr;

constexpr float kSettle = 0.25f;
constexpr float kHopMove = 0.5f;
constexpr float kHopJump = 1.0f;
constexpr float kAfterHop = 0.25f;
// Longer than the 0.5 + 2.25 = 2.75 seconds for which createArea holds input off, so the hop's own
// switching of input starts after that has ended.
constexpr float kAreaHopDelay = 3.0f;
constexpr float kAvatarAbove = 100;  // design units above its level's point
constexpr int kMaxLives = DataManager::kMaxLives;
// The band of reference heights (of 960) a focused level is kept in.
constexpr float kKeepInViewLow = 200;
constexpr float kKeepInViewHigh = 700;

// Two parents share these orders: on the screen's layer they rank map, menu and dialog, on the map
// layer images, buttons, avatar and area marks. kZLabel counts only inside a counter's base.
constexpr int kZMap = 0;
constexpr int kZMenu = 16;
constexpr int kZButton = 16;
constexpr int kZAvatar = 17;
constexpr int kZArea = 18;
constexpr int kZDialog = 19;
constexpr int kZLabel = 14;

// Action tags, so one motion replaces another of its kind and leaves the rest.
constexpr int kActSettle = 7101;
constexpr int kActHop = 7102;
// Apart from the hop's tag, so that stopping a hop leaves the avatar pulsing.
constexpr int kActPulse = 7103;

const char* const kTimeTimer = "updateTime";
const char* const kActTimer = "act";

// The decorations: two sets, one low on the map and one high. The low octopus
// swims among the first levels rather than at the top of the opening view, where
// the coin and life counters stand on every screen shape.
struct DecorationSet {
  // Design points, put through mapPoint when the set is placed.
  eng::Vec2 fountain, ducks, octopus, ship, crabBoss, crab, dais, plants, lurker;
  float shipScale;
  bool fountainMirrored;
  bool lurkerSwims;
};
constexpr DecorationSet kDecorations[] = {
    {{120, 780}, {260, 682}, {440, 787}, {435, 1970}, {268, 2260}, {373, 1849}, {260, 2958}, {216, 3253},
     {214, 3200}, 0.8f, true, false},
    {{480, 4600}, {290, 4504}, {400, 4100}, {229, 5760}, {295, 5319}, {171, 4921}, {380, 6720}, {99, 6288},
     {440, 6510}, 1.0f, false, true},
};
constexpr eng::Vec2 kLurkerSwimTo{320, 6380};

// Frame animation over named files: frames in the order given, `each` seconds apiece.
eng::ActionPtr cycle(const AssetSeries& files, std::initializer_list<int> order, float each) {
  // Files without a texture are left out of the cycle. If none loads the result is null, so
  // callers test it or go through runIf.
  std::vector<eng::SpriteFrame> frames;
  for (int k : order) {
    if (const eng::Texture* t = eng::TextureCache::instance().get(files(k))) frames.push_back(eng::wholeFrame(t));
  }
  if (frames.empty()) return nullptr;
  return eng::animate(std::move(frames), each, eng::Node::kForever);
}

void runIf(eng::Node* n, eng::ActionPtr a) {
  if (n && a) n->runAction(std::move(a));
}

// Back and forth by dx, forever; `turn` mirrors the node at each end.
eng::ActionPtr patrol(float seconds, eng::Vec2 by, eng::Sprite* turn) {
  // The callbacks keep a bare pointer to the sprite, so `turn` should be the node that runs the
  // action, as it is for the ducks. Null gives a patrol without mirroring.
  auto flip = [turn](bool f) { return eng::callFunc([turn, f] { turn->setFlippedX(f); }); };
  if (!turn)
    return eng::repeatForever(eng::sequence(eng::moveBy(seconds, by), eng::moveBy(seconds, by * -1.0f)));
  return eng::repeatForever(eng::sequence(eng::moveBy(seconds, by), flip(true), eng::moveBy(seconds, by * -1.0f),
                                          flip(false)));
}

// The scene reports the map (and whatever dialog is up) to the scripted driver.
class LevelSelectScene : public eng::Scene {
 public:
  const char* className() const override { return "LevelSelect"; }
  void dumpState(eng::JsonObject& out) const override {
    LevelSelect* map = LevelSelect::sharedLevelSelect();
    // While one map replaces another the shared pointer may belong to the other scene, so a scene
    // reports only the map that is in it.
    if (map && map->getScene() == this) map->dumpState(out);
  }
};

}  // namespace

eng::Scene* LevelSelect::scene() {
  auto* s = make<LevelSelectScene>();
  s->addChild(LevelSelect::create());
  nav::enter(Screen::LevelMap);
  return s;
}

LevelSelect* LevelSelect::create() {
  auto* layer = make<LevelSelect>();
  layer->init();
  return layer;
}

LevelSelect* LevelSelect::sharedLevelSelect() { return gShared; }

LevelSelect::~LevelSelect() {
  // A newer map may already have registered itself before this one is destroyed, and its entry
  // must stay.
  if (gShared == this) gShared = nullptr;
}

// The order matters: initMap sets mapTop and the layer that the avatar, halo and buttons go on,
// createLevels sets shownLevels, adjustMap needs the avatar and halo, and checkState relies on all
// of them.
void LevelSelect::init() {
  auto keys = std::make_unique<eng::KeyListener>();
  // The key presses the back button through menuPressed, so sound, spring and delay are the same.
  // It does nothing while input is off, a dialog has the key or the pets pointer is up.
  keys->onBack = [this] {
    if (!touchOn || !backKeyOn || coursePointer) return;
    if (auto* back = dynamic_cast<eng::MenuItem*>(menu->getChildByTag(kTagBack))) menuPressed(back);
  };
  keyListener = addKeyListener(std::move(keys));
  auto touch = std::make_unique<eng::TouchListener>(-129, true);
  touch->onBegan = [this](const eng::Touch& t) { return touchBegan(t.location); };
  touch->onMoved = [this](const eng::Touch& t) { touchMoved(t.location); };
  touch->onEnded = [this](const eng::Touch& t) { touchEnded(t.location); };
  touchListener = addTouchListener(std::move(touch));

  menu = eng::Menu::create(-130);
  menu->setPosition(0, 0);
  menu->joinFocusSpots();
  addChild(menu, kZMenu);
  addCornerButton(BTN_BACK, kTagBack, {100, 100});
  if (eng::Node* back = menu->getChildByTag(kTagBack)) back->runAction(Helper::flow());
  addCornerButton(BTN_SHOP, kTagShop, {565, 890});
  addCornerButton(LEVEL_BTN_PETS, kTagPets, {565, 760});

  initMap();
  initCounters();
  loadLifeAndTime();

  // changeTouchEnabled flips this flag, so it has to be true before checkState can start a
  // sequence that flips it twice.
  touchOn = true;
  avatar = eng::Sprite::create(LEVEL_AVATOR);
  // An empty sprite stands in when the picture is missing, so the code that moves the avatar needs
  // no null test. The halo is treated the same way.
  if (!avatar) avatar = eng::Sprite::create();
  mapLayer->addChild(avatar, kZAvatar);
  halo = eng::Sprite::create(LEVEL_HALO);
  if (!halo) halo = eng::Sprite::create();
  mapLayer->addChild(halo, kZMap);

  createLevels();
  adjustMap();
  gShared = this;
  checkState();
}

// The tag is what act later switches on. A picture that gives no item leaves its button out.
void LevelSelect::addCornerButton(const std::string& image, int tag, eng::Vec2 reference) {
  auto* item = Helper::getMenuItemSprite(image, [this](eng::MenuItem* b) { menuPressed(b); });
  if (!item) return;
  item->setPosition(Helper::getPosByScale(reference.x, reference.y));
  menu->addChild(item, kZMenu, tag);
}

// The result is in the map layer's own coordinates, so it holds wherever the map is scrolled. With
// a scale of 2 and no offset, design point (407, 343) becomes (814, 686).
eng::Vec2 LevelSelect::mapPoint(eng::Vec2 d) const {
  // The images are centred at 320 of the 640-wide frame, the buttons and marks with them.
  return {d.x * SCALE_FACTOR + static_cast<float>(OFFSET_X), d.y * SCALE_FACTOR};
}

void LevelSelect::initMap() {
  mapLayer = eng::Layer::create();
  mapLayer->setPosition(0, 0);
  addChild(mapLayer, kZMap);
  // The bars of a wide or tall screen hold still, in the map's own shallows.
  Helper::addBackdrop(this, LEVEL_MAP(LevelMap::mapImageNumber(0)), kZMap - 1);
  // The images stack upwards from y 0, each on the height of those before it. One that fails to
  // load adds no height, so the next takes its place.
  float y = 0;
  float width = 0;
  for (int k = 0; k < LevelMap::kMapImages; ++k) {
    auto* image = eng::Sprite::create(LEVEL_MAP(LevelMap::mapImageNumber(k)));
    if (!image) continue;
    image->setAnchorPoint({0.5f, 0});
    image->setPosition(320 * SCALE_FACTOR + static_cast<float>(OFFSET_X), y);
    mapLayer->addChild(image, kZMap);
    y += image->getContentSize().height;
    width = std::max(width, image->getContentSize().width);
  }
  // How far the layer can move: down by the height beyond the window, and to either side by half
  // the extra width. Images 8000 high in total in a window of 960 give 7040, and a width of 700 in
  // one of 640 gives 30.
  mapTop = y - static_cast<float>(winSize_Height);
  mapSide = std::max(0.0f, (width - static_cast<float>(winSize_Width)) / 2);
  initDecorations(0);
  initDecorations(1);
}

void LevelSelect::initDecorations(int set) {
  const DecorationSet& d = kDecorations[set];
  // Returns null when the picture is missing, so each caller that goes on to use the sprite tests
  // it first.
  auto place = [this](const std::string& file, eng::Vec2 at, float scale = 1) {
    auto* s = eng::Sprite::create(file);
    if (!s) return s;
    s->setPosition(mapPoint(at));
    s->setScale(scale);
    mapLayer->addChild(s, kZMap);
    return s;
  };
  if (auto* fountain = place(LEVEL_FOUNTAIN, d.fountain)) fountain->setFlippedX(d.fountainMirrored);

  // The smaller duck starts up and to the left of the other and takes 5 seconds for each leg
  // instead of 4, so the pair drifts apart and together.
  if (auto* duck = place(LEVEL_DUCK, d.ducks + eng::Vec2{-15, 15}, 0.85f))
    duck->runAction(patrol(5, eng::Vec2{80, 0} * SCALE_FACTOR, duck));
  if (auto* duck = place(LEVEL_DUCK, d.ducks))
    duck->runAction(patrol(4, eng::Vec2{80, 0} * SCALE_FACTOR, duck));

  auto* octopus = place(LEVEL_OCTOPUS_N(1), d.octopus);
  runIf(octopus, cycle(LEVEL_OCTOPUS_N, {1, 2, 3, 2}, 0.25f));
  place(LEVEL_SHIP, d.ship, d.shipScale);

  // The two boss figures come from sheets that are only needed while they are built.
  auto figure = [&](const std::string& sheet, const char* prefix, eng::Vec2 at, float scale) -> eng::Sprite* {
    auto& frames = eng::SpriteFrameCache::instance();
    if (!frames.addSheet(sheet)) return nullptr;
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(std::string(prefix) + "_1.png");
    if (s) {
      s->setPosition(mapPoint(at));
      s->setScale(scale);
      mapLayer->addChild(s, kZMap);
      runIf(s, eng::repeatForever(Helper::createAnim(prefix, 1.0f, 3, 1)));
    }
    // Reached even when the first frame was not found, so only a sheet that failed to load skips
    // the removal.
    frames.removeSheet(sheet);
    return s;
  };
  if (auto* boss = figure(ANIM_BOSS_4_PLIST, "Boss_4", d.crabBoss, 1))
    boss->runAction(patrol(2, eng::Vec2{120, 0} * SCALE_FACTOR, nullptr));

  if (auto* crab = place(LEVEL_CRAB_1, d.crab)) {
    runIf(crab, Helper::createAnim("Level/Level_Crab", 0.4f, 2, kForever));
    crab->runAction(patrol(1, eng::Vec2{140, 0} * SCALE_FACTOR, nullptr));
  }
  place(LEVEL_DAIS, d.dais);

  auto* bed = eng::Node::create();
  bed->setPosition(mapPoint(d.plants));
  mapLayer->addChild(bed, kZMap);
  for (int i = 0; i < 8; ++i) {
    auto* plant = eng::Sprite::create(LEVEL_PLANTS_N(1));
    // The eight plants start from one picture, so if it fails for one there is no use in trying
    // the rest.
    if (!plant) break;
    plant->setPosition(static_cast<float>(Helper::getRandomNumber(0, 150)) * SCALE_FACTOR,
                       static_cast<float>(Helper::getRandomNumber(0, 130)) * SCALE_FACTOR);
    plant->setFlippedX(i % 2 == 0);
    bed->addChild(plant);
    // A wait of 0.05 to 1 second, in steps of a twentieth, keeps the plants from swaying in step.
    float wait = static_cast<float>(Helper::getRandomNumber(1, 20)) / 20;
    if (auto sway = cycle(LEVEL_PLANTS_N, {1, 2, 3, 2}, 0.25f))
      plant->runAction(eng::sequence(eng::delay(wait), std::move(sway)));
  }

  // Both sets place this figure, but only the one with lurkerSwims moves it, three seconds each
  // way between its start and kLurkerSwimTo.
  if (auto* lurker = figure(ANIM_BOSS_6_PLIST, "Boss_6", d.lurker, 0.7f); lurker && d.lurkerSwims) {
    eng::Vec2 from = lurker->getPosition();
    lurker->runAction(eng::repeatForever(
        eng::sequence(eng::moveTo(3, mapPoint(kLurkerSwimTo)), eng::moveTo(3, from))));
  }
}

void LevelSelect::initCounters() {
  // The bases are children of the menu, not of the map layer, so the counters stay in place while
  // the map scrolls.
  auto counter = [this](const std::string& image, eng::Vec2 reference) -> eng::Sprite* {
    auto* base = eng::Sprite::create(image);
    if (!base) return nullptr;
    base->setPosition(Helper::getPosByScale(reference.x, reference.y));
    menu->addChild(base, 0);
    return base;
  };
  // fx and fy are fractions of the base's size: 0.6 on a base 200 wide puts the label's x at 120.
  // The life base carries two labels, the count at the left and the clock beside it.
  auto label = [](eng::Sprite* base, float fx, float fy) {
    auto* l = eng::BitmapLabel::create("", FONT_INFO, eng::TextAlign::Center);
    l->setScale(0.9f * SCALE_FACTOR);
    if (base) {
      eng::Size s = base->getContentSize();
      l->setPosition(fx * s.width, fy * s.height);
      base->addChild(l, kZLabel);
    }
    return l;
  };
  eng::Sprite* coins = counter(LEVEL_BASE_COIN, {130, 900});
  coinLabel = label(coins, 0.6f, 0.55f);
  eng::Sprite* lives = counter(LEVEL_BASE_LIFE, {360, 900});
  lifeLabel = label(lives, 0.19f, 0.6f);
  clockLabel = label(lives, 0.6f, 0.55f);
  updateCoin();
}

void LevelSelect::updateCoin() {
  coinLabel->setString(Helper::integerToString(getDataManager()->getCoin()));
  lifeLabel->setString(Helper::integerToString(currLife));
  clockLabel->setString(Helper::lifeCountdownText());
}

// The stored time is compared first, because the test on currLife and the labels must see its
// outcome. Unscheduling before scheduling leaves one timer at most when this is called again, and
// with full lives none runs.
void LevelSelect::loadLifeAndTime() {
  Helper::timeCompareForLife();
  unschedule(kTimeTimer);
  if (currLife < kMaxLives) schedule(kTimeTimer, 1.0f, [this](float dt) { updateTime(dt); });
  updateCoin();
}

void LevelSelect::updateTime(float) {
  // The step returns false when the countdown has nothing more to do. The labels are refreshed
  // after it, so the last tick is shown too.
  if (!Helper::lifeCountdownStep()) unschedule(kTimeTimer);
  updateCoin();
}

void LevelSelect::createLevels() {
  DataManager* dm = getDataManager();
  // The clamp keeps the area within the tables, and with it the number of buttons built.
  int area = std::clamp(dm->getArea(), 1, LevelMap::kAreas);
  for (int a = area + 1; a <= LevelMap::kAreas; ++a) {
    eng::Vec2 p = mapPoint(LevelMap::areaPoint(a));
    int image = LevelMap::areaImageNumber(a);
    if (auto* mark = eng::Sprite::create(LEVEL_MARK_N(image))) {
      mark->setPosition(p);
      mapLayer->addChild(mark, kZArea, a + kTagAreaMark);
    }
    if (auto* plate = eng::Sprite::create(LEVEL_AREA_N(image))) {
      plate->setPosition(p + eng::Vec2{0, -100 * SCALE_FACTOR});
      mapLayer->addChild(plate, kZArea, a + kTagAreaPlate);
    }
    std::string need = std::to_string(dm->getStar()) + "/" + std::to_string(DataManager::getAreaNeed(a));
    auto* label = eng::CharMapLabel::create(need, SCORE_FNT.file, SCORE_FNT.cellWidth, SCORE_FNT.cellHeight, SCORE_FNT.first);
    // Anchored at its right end, so a longer count of stars grows to the left and the end of the
    // text stays put.
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(p + eng::Vec2{20, -100} * SCALE_FACTOR);
    label->setScale(0.4f * SCALE_FACTOR);
    mapLayer->addChild(label, kZArea, a + kTagAreaNeed);
  }
  shownLevels = LevelMap::shownLevels(area);
  // getLevelItem may return a button that is already on the map, and the parent test keeps it from
  // being added twice.
  for (int n = 1; n <= shownLevels; ++n)
    if (eng::Sprite* b = getLevelItem(n); b && !b->getParent()) mapLayer->addChild(b, kZButton, n);
}

// Finds the button of level n or builds it. A new one has no parent yet, and the caller adds it.
// An existing one is returned with the look it has, so a level unlocked since then also needs
// unlockLevel.
eng::Sprite* LevelSelect::getLevelItem(int n) {
  if (auto* existing = dynamic_cast<eng::Sprite*>(mapLayer->getChildByTag(n))) return existing;
  auto* button = eng::Sprite::create(LevelMap::isBossLevel(n) ? LEVEL_BTN_BOSS_LOCK : LEVEL_BTN_LOCK);
  if (!button) button = eng::Sprite::create();
  button->setPosition(mapPoint(LevelMap::levelPoint(n)));
  button->setTag(n);
  if (n <= getDataManager()->getUnlockLevel()) unlockLevel(button);
  return button;
}

// Changes only the look of the button, not the saved progress. The children it adds also mark the
// button as unlocked for dumpState, since a locked one has none.
void LevelSelect::unlockLevel(eng::Sprite* button) {
  if (!button) return;
  int n = button->getTag();
  bool boss = LevelMap::isBossLevel(n);
  // Spreads the stars wider on the boss button: the left one sits 37.5 units from the middle
  // instead of 30, and the middle one at 81.25 instead of 65.
  float f = boss ? 1.25f : 1.0f;
  button->setTexture(boss ? LEVEL_BTN_BOSS : LEVEL_BTN_N(LevelMap::buttonImageNumber(n)));
  // The look is given again when a level is unlocked later: stars and number anew.
  button->removeAllChildren();
  // Read after the texture is set, because stars and number are placed by the size of the new
  // picture.
  eng::Size size = button->getContentSize();
  int stars = getDataManager()->getStarByLevel(n);
  for (int k = 0; k < 3; ++k) {
    auto* star = eng::Sprite::create(k < stars ? COMMON_STAR_LIGHT : COMMON_STAR_DIM);
    if (!star) continue;
    star->setScale(n % 5 == 0 ? 0.65f : 0.6f);
    star->setPosition(size.width / 2 + static_cast<float>(30 * k - 30) * f * SCALE_FACTOR,
                      (k == 1 ? 65.0f : 55.0f) * f * SCALE_FACTOR);
    button->addChild(star);
  }
  auto* number = eng::CharMapLabel::create(std::to_string(n), GAME_FNT.file, GAME_FNT.cellWidth, GAME_FNT.cellHeight, GAME_FNT.first);
  number->setPosition(0.5f * size.width, 0.65f * size.height);
  number->setScale(0.4f * SCALE_FACTOR);
  button->addChild(number);
}

void LevelSelect::adjustMap() {
  int n = getDataManager()->getLevel();
  // Sets the position at once, without a glide, for the opening view. Later moves to the same
  // place go through adjustArea.
  mapLayer->setPosition(mapLayer->getPositionX(),
                        LevelMap::centreY(LevelMap::levelPoint(n).y, mapTop, SCALE_FACTOR, static_cast<float>(OFFSET_Y)));
  placeMarker(n);
  avatar->runAction(eng::tagged(
      eng::repeatForever(eng::sequence(eng::scaleTo(0.5f, 0.9f, 1), eng::scaleTo(0.5f, 1, 1))), kActPulse));
  halo->runAction(eng::repeatForever(eng::sequence(
      eng::scaleTo(0.5f, 2), eng::spawn(eng::scaleTo(0.5f, 2.5f), eng::fadeOut(0.5f)), eng::callFunc([this] {
        // Back to a visible, smaller halo before the next round, which would otherwise start faded
        // out at 2.5.
        halo->setScale(1.5f);
        halo->setOpacity(255);
      }))));
}

// Moves avatar, halo and avatarLevel together with no travel between. hopTo animates the same
// three changes at separate times.
void LevelSelect::placeMarker(int level) {
  eng::Vec2 p = mapPoint(LevelMap::levelPoint(level));
  avatar->setPosition(p + eng::Vec2{0, kAvatarAbove * SCALE_FACTOR});
  halo->setPosition(p);
  avatarLevel = level;
}

void LevelSelect::adjustArea() {
  float y = LevelMap::centreY(LevelMap::levelPoint(getDataManager()->getLevel()).y, mapTop, SCALE_FACTOR,
                              static_cast<float>(OFFSET_Y));
  mapLayer->stopActionByTag(kActSettle);
  mapLayer->runAction(eng::tagged(eng::moveTo(kSettle, {mapLayer->getPositionX(), y}), kActSettle));
}

bool LevelSelect::checkAreaUnlock() const {
  DataManager* dm = getDataManager();
  // The area test comes first, so the need of an area beyond the last is not asked for. Exactly
  // the needed number of stars is enough.
  return dm->getArea() < LevelMap::kAreas && dm->getStar() >= DataManager::getAreaNeed(dm->getArea() + 1);
}

// Flips the state instead of setting it, so calls must come in pairs. The sequences in createArea,
// hopTo and selectLevel call it at their start and again near their end.
void LevelSelect::changeTouchEnabled() {
  touchOn = !touchOn;
  // While the pets pointer is up the main menu stays off, even when touch comes back on.
  menu->setEnabled(touchOn && !coursePointer);
  touchListener->setEnabled(touchOn);
}

void LevelSelect::dialogOpened(Dialog&) { backKeyOn = false; }

void LevelSelect::dialogClosed(Dialog&) { backKeyOn = true; }

void LevelSelect::openNextArea() {
  // Marks can be pressed at any time, so the stars are tested here. One call opens one area, even
  // if the stars would do for two.
  if (!checkAreaUnlock()) return;
  getDataManager()->setArea(getDataManager()->getArea() + 1);
  createArea();
}

// Shows the area that has just been stored with setArea: the map glides to its mark with input
// off, the mark, plate and count fade away, and its levels pop up one after another.
void LevelSelect::createArea() {
  int a = std::clamp(getDataManager()->getArea(), 1, LevelMap::kAreas);
  float y = LevelMap::centreY(LevelMap::areaPoint(a).y, mapTop, SCALE_FACTOR, static_cast<float>(OFFSET_Y));
  mapLayer->stopActionByTag(kActSettle);
  mapLayer->runAction(eng::tagged(eng::sequence(eng::callFunc([this] { changeTouchEnabled(); }),
                                                eng::moveTo(0.5f, {mapLayer->getPositionX(), y}), eng::delay(2.25f),
                                                eng::callFunc([this] { changeTouchEnabled(); })),
                                  kActSettle));
  for (int tag : {a + kTagAreaMark, a + kTagAreaPlate, a + kTagAreaNeed})
    if (eng::Node* piece = mapLayer->getChildByTag(tag)) {
      piece->setTag(-1);  // gone for the map's purposes at once, not only when removed
      piece->runAction(eng::sequence(eng::delay(0.5f), eng::fadeOut(0.5f), eng::removeSelf()));
    }
  shownLevels = LevelMap::shownLevels(a);
  for (int n = LevelMap::firstLevelOf(a); n <= shownLevels; ++n) {
    eng::Sprite* b = getLevelItem(n);
    if (b->getParent()) continue;
    b->setScale(0);
    mapLayer->addChild(b, kZButton, n);
    // The levels of a twenty-level area appear a tenth of a second apart. In area 2, with 30
    // shown, level 11 waits 1 second and level 30 waits 1.9 + 1 = 2.9 seconds.
    float wait = static_cast<float>(n - shownLevels + 19) * 0.1f + 1.0f;
    b->runAction(eng::sequence(eng::delay(wait), eng::scaleTo(0.25f, 1)));
  }
}

void LevelSelect::checkState() {
  DataManager* dm = getDataManager();
  // The pets pointer takes the place of any move onwards while the course is on at level 3.
  if (dm->getLevel() == 3 && dm->getCourse()) {
    initCourse();
    return;
  }
  if (nLevelState == LevelState::Next || dm->getUnlockLevel() == dm->getLevel() + 1) moveToLevel();
}

void LevelSelect::moveToLevel() {
  DataManager* dm = getDataManager();
  const int last = dm->getLevel();
  const int next = last + 1;
  // Kept before the state is reset, so a request to go on is used once. Without it, areas and
  // buttons are still brought up to date but the current level stays.
  const bool onwards = nLevelState == LevelState::Next;
  nLevelState = LevelState::Stay;
  // For example, after level 10 with level 11 unlocked and enough stars, area 2 opens and the hop
  // to 11 follows. With too few stars 11 lies beyond the 10 shown, and openNextArea then does
  // nothing.
  if (last == shownLevels && next == dm->getUnlockLevel() && checkAreaUnlock()) {
    dm->setArea(dm->getArea() + 1);
    createArea();
    if (onwards) {
      dm->setLevel(next);
      hopTo(next, kAreaHopDelay);
    }
    // Once the new area has been shown, the map glides to whatever level is current by then, be it
    // the new one or the old.
    mapLayer->runAction(eng::sequence(eng::delay(kAreaHopDelay), eng::callFunc([this] { adjustArea(); })));
  } else if (next > shownLevels) {
    openNextArea();
  } else if (next <= dm->getUnlockLevel()) {
    unlockLevel(getLevelItem(next));
    if (onwards) {
      dm->setLevel(next);
      hopTo(next, 0);
    }
  }
}

// After the delay the avatar glides for 0.5 seconds, bounces twice in place for 1 second and rests
// for 0.25, then the dialog opens. Input is off for those 1.75 seconds. The caller has to set the
// level first, because showInfo reads it from the data manager.
void LevelSelect::hopTo(int n, float delaySeconds) {
  eng::Vec2 p = mapPoint(LevelMap::levelPoint(n));
  eng::Vec2 above = p + eng::Vec2{0, kAvatarAbove * SCALE_FACTOR};
  avatar->stopActionByTag(kActHop);
  avatar->runAction(eng::tagged(
      eng::sequence(eng::delay(delaySeconds), eng::callFunc([this, n] {
                      changeTouchEnabled();
                      avatarLevel = n;
                    }),
                    eng::moveTo(kHopMove, above), eng::jumpTo(kHopJump, above, 30 * SCALE_FACTOR, 2),
                    eng::delay(kAfterHop), eng::callFunc([this] {
                      changeTouchEnabled();
                      showInfo();
                    })),
      kActHop));
  // Runs apart from the avatar's sequence and is timed so that the halo jumps to the level as the
  // avatar's glide ends.
  halo->runAction(eng::sequence(eng::delay(delaySeconds + kHopMove), eng::callFunc([this, p] { halo->setPosition(p); })));
}

void LevelSelect::selectLevel(int n) {
  DataManager* dm = getDataManager();
  // Both limits are needed: level 11 may be unlocked while only area 1, with its 10 levels, is
  // open.
  if (n < 1 || n > dm->getUnlockLevel() || n > shownLevels) return;
  pulse(mapLayer->getChildByTag(n));
  dm->setLevel(n);
  halo->setPosition(mapPoint(LevelMap::levelPoint(n)));
  avatar->stopActionByTag(kActHop);
  // Input goes off for the quarter of a second before the dialog opens, so a second tap cannot
  // open another.
  avatar->runAction(eng::tagged(eng::sequence(eng::callFunc([this, n] {
                                                changeTouchEnabled();
                                                placeMarker(n);
                                              }),
                                              eng::delay(kAfterHop), eng::callFunc([this] {
                                                changeTouchEnabled();
                                                showInfo();
                                              })),
                                kActHop));
}

void LevelSelect::pulse(eng::Node* n) {
  if (n) n->runAction(eng::sequence(eng::scaleTo(0.1f, 0.95f), eng::scaleTo(0.1f, 1)));
}

void LevelSelect::showInfo() {
  // The map is both the dialog's parent and the host beneath it, which gets the back key again
  // when the dialog closes.
  LevelInfo::create(this, this, getDataManager()->getLevel());
}

bool LevelSelect::touchBegan(eng::Vec2 p) {
  // Until the course is over the map takes no touches, so it can be neither dragged nor tapped.
  if (getDataManager()->getCourse()) return false;
  // A glide still running would pull the map away from the finger.
  mapLayer->stopActionByTag(kActSettle);
  drag.begin(p);
  return true;
}

void LevelSelect::touchMoved(eng::Vec2 p) {
  mapLayer->setPosition(LevelMap::dragTo(mapLayer->getPosition(), drag.move(p), mapTop, mapSide));
}

void LevelSelect::touchEnded(eng::Vec2 p) {
  // Counts the last stretch of movement too, before the touch is judged as a tap or a drag.
  touchMoved(p);
  if (!drag.isTap(LevelMap::kTapLimit * SCALE_FACTOR)) {
    settle();
    return;
  }
  // The bounding boxes are in the map layer's coordinates, so the touch is brought there once for
  // all the tests below.
  eng::Vec2 local = mapLayer->convertToNodeSpace(p);
  for (int a = getDataManager()->getArea() + 1; a <= LevelMap::kAreas; ++a) {
    eng::Node* mark = mapLayer->getChildByTag(a + kTagAreaMark);
    if (!mark || !mark->getBoundingBox().contains(local)) continue;
    // The mark opens its area only after its pulse, so the glide begun by settle runs first, and
    // createArea replaces it if an area does open.
    pressMark(mark);
    settle();
    return;
  }
  for (int n = 1; n <= shownLevels; ++n) {
    eng::Node* b = mapLayer->getChildByTag(n);
    if (b && b->getBoundingBox().contains(local)) {
      selectLevel(n);
      return;
    }
  }
}

void LevelSelect::pressMark(eng::Node* mark) {
  mark->runAction(eng::sequence(eng::scaleTo(0.1f, 0.95f), eng::scaleTo(0.1f, 1),
                                eng::callFunc([this] { openNextArea(); })));
}

// The places the keys can visit, as tags, from level 1 upwards. With level 14 unlocked but 10
// shown, these are levels 1 to 10 and then the mark of the next area.
std::vector<int> LevelSelect::focusPath() const {
  std::vector<int> path;
  const int open = std::min(getDataManager()->getUnlockLevel(), shownLevels);
  for (int n = 1; n <= open; ++n)
    if (mapLayer->getChildByTag(n)) path.push_back(n);
  // Only the next area's mark: a further one opens that same area, so it adds no place to go.
  const int mark = getDataManager()->getArea() + 1 + kTagAreaMark;
  if (mapLayer->getChildByTag(mark)) path.push_back(mark);
  return path;
}

std::vector<eng::FocusSpots::Spot> LevelSelect::focusSpots() const {
  std::vector<Spot> spots;
  for (int tag : focusPath()) {
    const eng::Rect box = mapLayer->getChildByTag(tag)->getBoundingBox();
    // Two corners are converted and the size is taken from their difference, so the box follows
    // the map's scroll and any scale.
    const eng::Vec2 lo = mapLayer->convertToWorldSpace(box.origin);
    const eng::Vec2 hi = mapLayer->convertToWorldSpace({box.maxX(), box.maxY()});
    spots.push_back({tag, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
  }
  return spots;
}

std::optional<int> LevelSelect::firstSpot() const {
  const std::vector<int> path = focusPath();
  const int current = getDataManager()->getLevel();
  if (std::find(path.begin(), path.end(), current) != path.end()) return current;
  // Else the newest unlocked level: the last of the path that is no mark.
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (*it < kTagAreaMark) return *it;
  return std::nullopt;
}

// Up and Down follow the order of the path and not the positions on screen: Up from level 7 leads
// to 8. Other moves, both ends of the path and an id not on it give no value.
std::optional<int> LevelSelect::spotAfter(int from, eng::FocusMove m) const {
  if (m != eng::FocusMove::Up && m != eng::FocusMove::Down) return std::nullopt;
  const std::vector<int> path = focusPath();
  auto at = std::find(path.begin(), path.end(), from);
  if (at == path.end()) return std::nullopt;
  if (m == eng::FocusMove::Up) {
    if (++at == path.end()) return std::nullopt;
    return *at;
  }
  if (at == path.begin()) return std::nullopt;
  return *--at;
}

void LevelSelect::spotFocused(int id) {
  eng::Node* spot = mapLayer->getChildByTag(id);
  if (!spot) return;
  // Kept clear of the counters above and the back button below; beyond that the
  // map centres the spot, as it centres the current level on arrival.
  const float y = mapLayer->convertToWorldSpace(spot->getPosition()).y;
  if (y >= Helper::getPosByScale(0, kKeepInViewLow).y && y <= Helper::getPosByScale(0, kKeepInViewHigh).y) return;
  // centreY needs a design height, so it comes from the tables and not from the node. A mark's id
  // less kTagAreaMark is its area.
  const float pointY = id > kTagAreaMark ? LevelMap::areaPoint(id - kTagAreaMark).y : LevelMap::levelPoint(id).y;
  mapLayer->stopActionByTag(kActSettle);
  mapLayer->runAction(eng::tagged(
      eng::moveTo(kSettle, {mapLayer->getPositionX(),
                            LevelMap::centreY(pointY, mapTop, SCALE_FACTOR, static_cast<float>(OFFSET_Y))}),
      kActSettle));
}

void LevelSelect::activateSpot(int id) {
  // What a tap on the same button does.
  if (id > kTagAreaMark) {
    if (eng::Node* mark = mapLayer->getChildByTag(id)) pressMark(mark);
    return;
  }
  selectLevel(id);
}

void LevelSelect::settle() {
  // No value means the map is far enough from both ends and stays where it was released.
  std::optional<float> y = LevelMap::settleY(mapLayer->getPositionY(), mapTop, LevelMap::kSettleMargin * SCALE_FACTOR);
  if (!y) return;
  mapLayer->stopActionByTag(kActSettle);
  mapLayer->runAction(eng::tagged(eng::moveTo(kSettle, {mapLayer->getPositionX(), *y}), kActSettle));
}

void LevelSelect::menuPressed(eng::MenuItem* button) {
  if (!touchOn) return;
  Helper::playEffect(AUDIOS_CLICK);
  pressedTag = button->getTag();
  button->runAction(Helper::spring());
  // The timer takes its own copy of the tag, so it does not need the button when it fires.
  int tag = pressedTag;
  scheduleOnce(kActTimer, Helper::kPressSeconds, [this, tag](float) { act(tag); });
}

// Back and pets leave for another screen, while the shop opens as a dialog over the map. Other
// tags do nothing.
void LevelSelect::act(int tag) {
  switch (tag) {
    case kTagBack:
      nav::go(Screen::Title);
      break;
    case kTagShop:
      Shop::create(this, this);
      break;
    case kTagPets:
      nav::go(Screen::Pets);
      break;
    default:
      break;
  }
}

void LevelSelect::initCourse() {
  // This flag keeps the back key and the main menu off even if changeTouchEnabled runs later.
  coursePointer = true;
  menu->setEnabled(false);
  addChild(eng::LayerColor::create({0, 0, 0, 160}), kZDialog);
  auto* pointerMenu = eng::Menu::create(-131);
  pointerMenu->setPosition(0, 0);
  addChild(pointerMenu, kZDialog);
  // A second pets button at the same place as the covered one, in a menu of its own. It calls act
  // after the usual delay without going through menuPressed.
  if (auto* pets = Helper::getMenuItemSprite(LEVEL_BTN_PETS, [this](eng::MenuItem* b) {
        Helper::playEffect(AUDIOS_CLICK);
        b->runAction(Helper::spring());
        scheduleOnce(kActTimer, Helper::kPressSeconds, [this](float) { act(kTagPets); });
      })) {
    pets->setPosition(Helper::getPosByScale(565, 760));
    pointerMenu->addChild(pets, 0, kTagPets);
  }
  if (auto* arrow = eng::Sprite::create(COMMON_ARROW)) {
    arrow->setRotation(-90);
    eng::Vec2 from = Helper::getPosByScale(380, 760);
    arrow->setPosition(from);
    arrow->runAction(eng::repeatForever(
        eng::sequence(eng::moveTo(0.5f, Helper::getPosByScale(420, 760)), eng::moveTo(0.5f, from))));
    addChild(arrow, kZDialog);
  }
}

void LevelSelect::onExit() {
  Helper::saveTime();
  eng::Layer::onExit();
}

void LevelSelect::dumpState(eng::JsonObject& out) const {
  DataManager* dm = getDataManager();
  eng::JsonArray needs;
  // Areas already opened have no such label: createLevels makes none for them, and createArea
  // takes the tag off at once.
  for (int a = 2; a <= LevelMap::kAreas; ++a)
    if (auto* need = dynamic_cast<eng::CharMapLabel*>(mapLayer->getChildByTag(a + kTagAreaNeed)))
      needs.add(need->getString());
  // Per shown level: 0 locked, else 1 + its stars.
  eng::JsonArray buttons;
  for (int n = 1; n <= shownLevels; ++n) {
    eng::Node* b = mapLayer->getChildByTag(n);
    buttons.add(b && !b->getChildren().empty() ? 1 + dm->getStarByLevel(n) : 0);
  }
  eng::JsonObject map;
  // Coins, lives and clock are read back from the labels, so the dump tells what the screen shows
  // and not what is stored.
  map.add("scroll", eng::JsonArray{mapLayer->getPositionX(), mapLayer->getPositionY()})
      .add("top", mapTop)
      .add("shown", shownLevels)
      .add("areas", dm->getArea())
      .add("avatar", avatarLevel)
      .add("level", dm->getLevel())
      .add("unlock", dm->getUnlockLevel())
      .add("stars", dm->getStar())
      .add("coins", std::atoi(coinLabel->getString().c_str()))
      .add("lives", std::atoi(lifeLabel->getString().c_str()))
      .add("clock", clockLabel->getString())
      .add("touchOn", touchOn)
      .add("pointer", coursePointer)
      .add("needs", needs)
      .add("buttons", buttons);
  // Only while the keys have shown the ring, so dumps of pointer sessions stay as they were.
  if (std::optional<int> spot = menu->focusedSpot()) map.add("focus", eng::JsonObject{}.add("spot", *spot));
  else if (eng::MenuItem* item = menu->focusedItem()) map.add("focus", eng::JsonObject{}.add("button", item->getTag()));
  out.add("map", map).add("dialogs", dumpDialogs(*this));
}
