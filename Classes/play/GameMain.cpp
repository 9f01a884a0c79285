#include "play/GameMain.h"

#include <algorithm>
#include <cstdio>

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "shell/AppShell.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/Navigator.h"
#include "shell/WordsContainer.h"

namespace {

constexpr int kReadyGoOrder = 11;

GameMain* gShared = nullptr;

}  // namespace

BoardGeometry sceneGeometry() {
  BoardGeometry g;
  g.offsetX = static_cast<float>(OFFSET_X);
  g.offsetY = static_cast<float>(OFFSET_Y);
  g.scale = SCALE_FACTOR;
  g.width = static_cast<float>(winSize_Width);
  g.height = static_cast<float>(winSize_Height);
  g.radius = BUBBLE_RADIUS;
  g.speed = BUBBLE_SPEED;
  g.rise = fRise;
  return g;
}

eng::Sprite* addPlaySprite(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
  eng::Sprite* s = eng::Sprite::create(file);
  if (!s) s = eng::Sprite::create();
  s->setPosition(at);
  parent->addChild(s, z);
  return s;
}

eng::MenuItemImage* addPlayButton(eng::Menu* menu, const std::string& file, eng::Vec2 at) {
  auto* item = eng::MenuItemImage::create(file, file);
  if (!item) return nullptr;
  item->setPressedScale(0.95f);
  item->setPosition(at);
  menu->addChild(item);
  return item;
}

eng::Vec2 designPoint(float x, float y) { return sceneGeometry().designPoint(x, y); }

void playSound(const std::string& file) {
  if (soundState) eng::Audio::instance().playEffect(file);
}

// ---- making the scene ------------------------------------------------------------

eng::Scene* GameMain::scene() {
  nav::enter(Screen::Play);  // a loading scene made from here on leads back to the map
  auto* scene = eng::Node::make<GameMainScene>();
  GameMain* layer = create();
  scene->layer = layer;
  scene->addChild(layer);
  return scene;
}

GameMain* GameMain::create() {
  auto* g = Node::make<GameMain>();
  g->init();
  return g;
}

GameMain* GameMain::sharedGameMain() { return gShared; }

GameMain::GameMain() : pets(*this, PetRules::petList(appPetsForPlay())) {}

GameMain::~GameMain() {
  // A newer play scene may already be in place while this one goes.
  if (gShared == this) gShared = nullptr;
  if (Bubble::getHost() == this) Bubble::setHost(nullptr);
}

bool GameMain::init() {
  Bubble::setHost(this);
  initData();
  initLayout();
  initTxt();
  auto listener = std::make_unique<eng::TouchListener>(128, true);
  listener->onBegan = [this](const eng::Touch& t) { return onTouchBegan(t.location); };
  listener->onMoved = [this](const eng::Touch& t) { onTouchMoved(t.location); };
  listener->onEnded = [this](const eng::Touch& t) { onTouchEnded(t.location); };
  touchListener = addTouchListener(std::move(listener));
  auto keys = std::make_unique<eng::KeyListener>();
  keys->onBack = [this] { menuPause(); };
  keyListener = addKeyListener(std::move(keys));
  restart();
  gShared = this;
  return true;
}

void GameMain::initData() {
  currentBubble = nullptr;
  nextBubble = nullptr;
  DataManager* dm = getDataManager();
  run.coinCount = dm->getCoin();
  const float s = SCALE_FACTOR;
  const float x = static_cast<float>(OFFSET_X);
  const float y = static_cast<float>(OFFSET_Y);
  const float h = static_cast<float>(winSize_Height);
  waitingPoint = designPoint(213, 50);
  launcherPoint = designPoint(320, 70);
  deadLinePoint = designPoint(325, 160);
  limitPoint = designPoint(320, 25);
  lastTouchPoint = designPoint(320, 800);
  aimArea = eng::Rect(10 * s + x, 160 * s + y, 620 * s, h - 250 * s - y);
  swapArea = eng::Rect(180 * s + x, 10 * s + y, 60 * s, 60 * s);
}

std::string GameMain::seaPicture(int level) {
  const int area = DataManager::getAreaByLevel(level);
  const int areas = GAMEMAIN_BG_AREA.last - GAMEMAIN_BG_AREA.first + 1;
  return GAMEMAIN_BG_AREA(((area - 1) % areas + areas) % areas + GAMEMAIN_BG_AREA.first);
}

void GameMain::initLayout() {
  const float s = SCALE_FACTOR;
  const float w = static_cast<float>(winSize_Width);
  const float h = static_cast<float>(winSize_Height);
  const float x = static_cast<float>(OFFSET_X);
  const float y = static_cast<float>(OFFSET_Y);

  const std::string sea = seaPicture(getDataManager()->getLevel());
  background = addPlaySprite(this, sea, designPoint(320, 480), 0);
  // The bars of a screen wider or taller than the design area show the same sea,
  // larger and darker, instead of bare edges.
  if (Helper::addBackdrop(this, sea, -1)) {
    const eng::Rect frame = eng::Director::instance().frameInDesign();
    // Where the bars begin, the sea of the play area ends on the design area's
    // edge (a squeeze of a few per cent), so no sliver of it strays into them.
    const eng::Size own = background->getContentSize();
    if (frame.size.width > w + 0.5f && own.width > w) background->setScaleX(w / own.width);
    if (frame.size.height > h + 0.5f && own.height > h) background->setScaleY(h / own.height);
  }
  // The sea floor lies on the screen's lower edge: where the screen is too short
  // for the whole picture, its top (behind the banner) is left out, not the sand
  // the launcher and the item buttons stand on.
  const float halfSea = background->getContentSize().height * background->getScaleY() / 2;
  // (Below a design area that ends above the screen's edge lie the bars, which the
  // backdrop fills.)
  const float screenBottom = std::max(0.0f, eng::Director::instance().frameInDesign().minY());
  background->setPositionY(std::max(background->getPositionY(), screenBottom + halfSea));
  addPlaySprite(this, GAMEMAIN_FG, designPoint(0, 480), 9);
  addPlaySprite(this, GAMEMAIN_FG, designPoint(640, 480), 9)->setFlippedX(true);

  // The pause button's plate hangs from the banner's right end, behind it and
  // behind the bubbles too: the top row's last cell shows over the plate, only
  // the round button itself (drawn above all) lies over part of it.
  constexpr int kTabOrder = 1;
  if (eng::Sprite* tab = addPlaySprite(this, GAMEMAIN_BANNER_TAB, {640 * s + x, h - 66}, kTabOrder))
    tab->setAnchorPoint({1, 1});
  banner = addPlaySprite(this, GAMEMAIN_BANNER, {320 * s + x, h}, 9);
  banner->setAnchorPoint({0.5f, 1.0f});
  targetCaption = addPlaySprite(banner, GAMEMAIN_TXT_TARGET, {370 * s, 80 * s}, 0);

  topBar = addPlaySprite(this, GAMEMAIN_TOP, {w / 2, 800 * s + y}, 0);
  topBar->setAnchorPoint({0.5f, 0.0f});

  addPlaySprite(this, GAMEMAIN_LINE_BASE, designPoint(43, 160), 5);
  addPlaySprite(this, GAMEMAIN_LINE_BASE, designPoint(607, 160), 5)->setFlippedX(true);
  deadLine = addPlaySprite(this, GAMEMAIN_LINE, deadLinePoint, 5);

  // In play the keys drive the launcher (the back key pauses), not these buttons.
  pauseMenu = eng::Menu::create();
  pauseMenu->setKeyFocusable(false);
  addChild(pauseMenu, 16);
  if (auto* pauseButton = addPlayButton(pauseMenu, BTN_PAUSE, {590 * s + x, h - 150 * s}))
    pauseButton->setCallback([this](eng::MenuItem*) { menuPause(); });

  items.initLayout();
  pets.initLayout();

  launcher = addPlaySprite(this, GAMEMAIN_LAUNCHER, launcherPoint, 0);
  launcher->setAnchorPoint({0.5f, 0.428f});
  const eng::Size ls = launcher->getContentSize();
  aimMarker = addPlaySprite(launcher, GAMEMAIN_AIM, {ls.width / 2, ls.height}, 0);
  aimMarker->setAnchorPoint({0.5f, 0.05f});
  aimMarker->setOpacity(200);
  // The edge is a child of its own, so the loaded bubble's tint never reaches it.
  const eng::Size ms = aimMarker->getContentSize();
  addPlaySprite(aimMarker, GAMEMAIN_AIM_EDGE, {ms.width / 2, ms.height / 2}, 1);

  // "Ready" and "Go" fly past the start display's panel (order 10): they are
  // drawn above it, never hidden behind it.
  readyText = addPlaySprite(this, TXT_READY, designPoint(320, 810), kReadyGoOrder);
  readyText->setScale(0);
  goText = addPlaySprite(this, TXT_GO, designPoint(320, 810), kReadyGoOrder);
  goText->setScale(0);

  limitIcon = addPlaySprite(this, GAMEMAIN_LIMIT_BUBBLE, limitPoint, 0);
  limitIcon->setVisible(false);
  // The limit's plate, the lowest piece of the bar, keeps to the buttons' size.
  limitIcon->setScale(items.fitAbove(eng::Director::instance().frameInDesign().minY()));
}

// ---- the board -----------------------------------------------------------------------

void GameMain::removeBubble(eng::Node* node) {
  if (node) node->removeFromParent();
}

void GameMain::placeBubble(Bubble* b, RowCol rc, int z) {
  BoardCell cell;
  cell.kind = b->getBubbleType();
  cell.color = b->getBubbleColor();
  cell.extra = b->getExtra();
  cell.time = b->getTime();
  cell.change = b->getChange();
  if (!board.place(rc, cell)) {
    eng::log("GameMain: cell (%d, %d) cannot take a bubble", rc.row, rc.col);
    removeBubble(b);
    return;
  }
  snapToCell(b, rc);
  if (b->getParent() != this) {
    if (b->getParent()) b->removeFromParent();
    addChild(b, z);
  } else {
    b->setLocalZOrder(z);
  }
}

void GameMain::snapToCell(Bubble* b, RowCol rc) {
  grid[cellIndex(rc)] = b;
  b->setRowIndex(rc.row);
  b->setColumnIndex(rc.col);
  b->setPosition(GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col));
}

Bubble* GameMain::takeBubble(RowCol rc) {
  board.remove(rc);
  return detachBubble(rc);
}

Bubble* GameMain::detachBubble(RowCol rc) {
  Bubble* b = bubbleAt(rc);
  if (b) {
    grid[cellIndex(rc)] = nullptr;
    b->setRowIndex(-1);
    b->setColumnIndex(-1);
  }
  return b;
}

eng::Vec2 GameMain::positionOfCell(RowCol rc) const {
  Bubble* b = bubbleAt(rc);
  return b ? b->getPosition() : GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col);
}

// ---- the dump ------------------------------------------------------------------------

void GameMain::dumpState(eng::JsonObject& out) const {
  auto bubble = [](const Bubble* b) -> eng::JsonValue {
    if (!b) return nullptr;
    return eng::JsonArray{b->getBubbleType(), b->getBubbleColor(), b->getExtra()};
  };
  out.add("OFFSET_X", OFFSET_X)
      .add("OFFSET_Y", OFFSET_Y)
      .add("gameState", run.gameState)
      .add("score", run.score)
      .add("pendingScore", run.pendingScore)
      .add("comboCount", run.comboCount)
      .add("clearCount", clearCount)
      .add("topRow", topRow)
      .add("rowMax", rowMax)
      .add("fRise", fRise)
      .add("bubblesInPlay", run.bubblesInPlay)
      .add("removedCount", run.removedCount)
      .add("current", bubble(currentBubble))
      .add("next", bubble(nextBubble))
      .add("launcherRotation", launcher->getRotation())
      .add("limitType", run.limitType)
      .add("limitLeft", run.limitLeft)
      .add("targetNeed", run.targetNeed)
      .add("basicScore", run.basicScore);
  eng::JsonArray colors;
  for (int i = 0; i < colorCount; ++i) colors.add(colorList[static_cast<size_t>(i)]);
  out.add("colorList", colors);
  eng::JsonArray cells;
  for (int row = 0; row < BOARD_ROWS; ++row) {
    for (int col = 0; col < BOARD_COLS; ++col) {
      const BoardCell* c = board.at({row, col});
      if (!c->empty()) cells.add(eng::JsonArray{row, col, c->kind, c->color, c->extra});
    }
  }
  out.add("grid", cells).add("dropMode", dropMode).add("riseMode", riseMode);
  out.add("deadLineWarning", deadLineWarning).add("touchedSign", touchedSign);
  eng::JsonArray timers;
  for (RowCol rc : board.bubbles) {
    const BoardCell* c = board.at(rc);
    if (c->kind == BubbleKind::Timer) timers.add(eng::JsonArray{rc.row, rc.col, c->time});
  }
  out.add("timers", timers).add("boardOk", boardProblems(false).empty());
  eng::JsonObject itemCounts;
  items.dump(itemCounts);
  out.add("pets", pets.dump()).add("items", itemCounts);
  boss.dump(out);
  items.dumpPath(out);
  tutor.dump(out);
}
