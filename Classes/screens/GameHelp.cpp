/*
 * Builds an opaque dialog with three tabs, each with its own list of panels inside one clipped
 * area, and turns touches and keys into movement of the open list. The lists are all built in
 * init(); choosing a tab only changes which one is visible, and scrolling, limits and focus spots
 * follow `current`. A larger list y means scrolled further down, from topScroll() up to
 * bottomScroll(). Drags move the list freely, and adjustLayer() brings it back or carries it on
 * when the finger lifts. Leaving goes through back(), the dialog's close and then exit().
 */
#include "screens/GameHelp.h"

#include <algorithm>
#include <string>

#include "data/Texts.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {

// Does not own the help: open() sets it, and exit() or the destructor clears it, whichever comes
// first.
GameHelp* gShared = nullptr;

// Opaque: the help covers whatever it opens over, edge to edge.
constexpr eng::Color4B kBackdrop{0, 0, 0, 255};
// Panels per tab, indexed by HelpTab. init() asks InfoPanel for ids 1 up to this number, so a
// count has to match what InfoPanel can build.
constexpr std::array<int, GameHelp::kTabCount> kEntries{5, 25, 7};

// Reference units (multiplied by SCALE_FACTOR, or placed with Helper::getPos).
constexpr float kTopScroll = -100;
// The area reaches from 150 to 775 (150 + 625) in height; spotFocused() works out the same two
// edges, so both must use these values.
constexpr float kAreaBottom = 150, kAreaWidth = 640, kAreaHeight = 625;
constexpr float kTabY = 821, kTabX0 = 120, kTabStep = 200;
constexpr float kPanelGap = 1.1f;
// How far short of its full height each list may scroll (the bubbles' list: OFFSET_Y).
constexpr float kListTail = 300;

constexpr float kTabLabelScale = 0.85f;
constexpr eng::Color3B kChosen{255, 255, 255};
constexpr eng::Color3B kUnchosen{126, 224, 252};

constexpr float kSettleSeconds = 0.5f;
constexpr float kFocusScrollSeconds = 0.25f;
constexpr float kFlickFirstSeconds = 0.25f;
constexpr float kFlickFactor = 6;
// Shared by settling, flicks and key scrolling. Stopping this tag before a new motion starts keeps
// two of them from moving one list at once.
constexpr int kScrollAction = 8101;
const char* const kRiseTimer = "rise";

constexpr int kZBackdrop = 0, kZFrame = 1, kZList = 2, kZShade = 4, kZTitle = 5, kZMenu = 6;
constexpr int kPanelTagBase = 100;

float firstTabScale() {
  switch (curLanguage) {
    case 2:
    case 3: return 0.7f;
    case 4: return 0.8f;
    default: return kTabLabelScale;
  }
}

}  // namespace

GameHelp::GameHelp() : Dialog(Style{kBackdrop, Dialog::kTouchPriority}) {}

// The check matters if a newer help has taken the pointer over: the old one must not clear it.
GameHelp::~GameHelp() {
  if (gShared == this) gShared = nullptr;
}

GameHelp* GameHelp::sharedGameHelp() { return gShared; }

GameHelp* GameHelp::open(eng::Node* parent, int z, DialogHost* beneath, std::function<void()> afterLeaving) {
  auto* h = make<GameHelp>();
  h->afterLeaving = std::move(afterLeaving);
  h->init();
  gShared = h;
  // The qualifier is needed: a plain open() would find the static function above, whose last
  // argument has a default, and call itself without end.
  h->Dialog::open(parent, z, beneath);
  return h;
}

// Everything goes in with a plain addChild and nothing is registered to slide or fade, so the
// dialog counts as open at once and closing waits only for the press delay.
void GameHelp::init() {
  const float s = SCALE_FACTOR;
  if (auto* bg = eng::Sprite::create(MAIN_BG)) {
    bg->setPosition(Helper::getPos(320, 480));
    addChild(bg, kZBackdrop);
  }
  Helper::addBackdrop(this, MAIN_BG, kZBackdrop - 1);
  if (auto* title = eng::Sprite::create(TXT_TITLE_HELP)) {
    title->setPosition(Helper::getPos(320, 900));
    title->runAction(Helper::flow());
    addChild(title, kZTitle);
  }
  if (auto* panel = eng::Sprite::create(HELP_PANEL)) {
    panel->setAnchorPoint({0.5f, 1});
    panel->setPosition(Helper::getPos(320, 798));
    addChild(panel, kZFrame);
  }

  eng::Menu* menu = addMenu(kZMenu);
  menu->setPosition(0, 0);
  menu->joinFocusSpots();
  backButton = Helper::getMenuItemSprite(BTN_BACK, [this](eng::MenuItem*) { back(); });
  if (backButton) {
    backButton->setPosition(Helper::getPosByScale(80, 80));
    backButton->runAction(Helper::flow());
    menu->addChild(backButton);
  }
  for (int i = 0; i < kTabCount; ++i) {
    auto* tab = eng::MenuItemImage::create(HELP_UNSELECT, HELP_UNSELECT, [this](eng::MenuItem* b) { menuSelected(b); });
    if (!tab) continue;
    tab->setPosition(Helper::getPos(kTabX0 + kTabStep * static_cast<float>(i), kTabY));
    const eng::Size size = tab->getContentSize();
    eng::Sprite* mark = eng::Sprite::create(HELP_SELECT);
    if (mark) {
      mark->setPosition(size.width / 2, size.height / 2);
      mark->setVisible(i == 0);
      tab->addChild(mark);
    }
    auto* label = eng::BitmapLabel::create(textFor("help.tab." + std::to_string(i), curLanguage), FONT_FISH);
    // A wording wider than its tab is made smaller to fit.
    const float fit = label->getContentSize().width > 0 ? 0.9f * size.width / label->getContentSize().width : 1;
    // With a tab 180 wide and a wording 216 wide, fit is 0.9 * 180 / 216 = 0.75, which wins over
    // 0.85 at a SCALE_FACTOR of 1. An empty wording has no width and takes a fit of 1, avoiding a
    // division by zero.
    label->setScale(std::min((i == 0 ? firstTabScale() : kTabLabelScale) * s, fit));
    const float labelX = (i == 0 && curLanguage == 3) ? 0.55f : 0.5f;
    label->setPosition(size.width * labelX, size.height / 2);
    label->setColor(i == 0 ? kChosen : kUnchosen);
    tab->addChild(label, 1);
    menu->addChild(tab, 0, i);
    highlights[static_cast<size_t>(i)] = mark;
    labels[static_cast<size_t>(i)] = label;
  }

  auto* area = eng::ClippingNode::create();
  area->setPosition(Helper::getPos(0, kAreaBottom));
  area->setClippingRect({0, 0, kAreaWidth * s, kAreaHeight * s});
  addChild(area, kZList);
  for (int t = 0; t < kTabCount; ++t) {
    auto* layer = eng::Layer::create();
    layer->setContentSize({kAreaWidth * s, 2100 * s});
    layer->setPosition(0, topScroll());
    layer->setVisible(t == 0);
    // Panels hang downwards from 0. Three panels 100 high sit at 0, -110 and -220, while total
    // comes to 300: the gaps are not part of the stored height.
    float y = 0, total = 0;
    for (int id = 1; id <= kEntries[static_cast<size_t>(t)]; ++id) {
      InfoPanel* p = InfoPanel::create(id, static_cast<HelpTab>(t));
      p->setPosition(0, y);
      // The first panel of a list gets tag 101. The tags repeat from list to list, so a focus id
      // means something only together with the open tab.
      layer->addChild(p, 0, id + kPanelTagBase);
      y -= kPanelGap * p->getHight();
      total += p->getHight();
    }
    area->addChild(layer);
    lists[static_cast<size_t>(t)] = layer;
    heights[static_cast<size_t>(t)] = total;
  }

  if (auto* shade = eng::Sprite::create(HELP_SHADE)) {
    shade->setPosition(Helper::getPos(320, kAreaBottom));
    addChild(shade, kZShade);
  }
  scheduleOnce(kRiseTimer, static_cast<float>(Helper::getRandomNumber(2, 4)), [this](float) { addRiseBubble(); });
}

// A one-shot timer that sets itself again, so that a new random delay is drawn for the next
// bubble. exit() breaks the chain.
void GameHelp::addRiseBubble() {
  Helper::randBubbleRise(this);
  scheduleOnce(kRiseTimer, static_cast<float>(Helper::getRandomNumber(2, 4)), [this](float) { addRiseBubble(); });
}

float GameHelp::scroll() const { return list()->getPositionY(); }

float GameHelp::topScroll() const { return kTopScroll * SCALE_FACTOR; }

// Upper limit of the open list's y. On a tab other than the bubbles, at a SCALE_FACTOR of 1,
// panels totalling 1000 give 1000 - 300 = 700; a total of 150 gives -150, which is raised to the
// top limit of -100.
float GameHelp::bottomScroll() const {
  const float tail = current == HelpTab::Bubbles ? static_cast<float>(OFFSET_Y) : kListTail * SCALE_FACTOR;
  // A list shorter than the area has nowhere to scroll: its bottom is its top.
  return std::max(topScroll(), heights[static_cast<size_t>(current)] - tail);
}

std::vector<const InfoPanel*> GameHelp::panels() const {
  std::vector<const InfoPanel*> out;
  for (const eng::Node* n : list()->getChildren())
    if (auto* p = dynamic_cast<const InfoPanel*>(n)) out.push_back(p);
  return out;
}

// Both corners are converted to world space because the panels move with their list. Entries
// scrolled out of the area are listed too; spotFocused() brings them into view once a key reaches
// them.
std::vector<eng::FocusSpots::Spot> GameHelp::focusSpots() const {
  std::vector<Spot> out;
  for (const InfoPanel* p : panels()) {
    const eng::Rect b = p->bannerBox();
    const eng::Vec2 lo = p->convertToWorldSpace(b.origin), hi = p->convertToWorldSpace({b.maxX(), b.maxY()});
    out.push_back({p->getTag(), {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
  }
  return out;
}

// No value means the move leaves the list: left or right, up from the first entry, down from the
// last, or an id the open list does not hold. From 101, down gives 102 and up gives nothing.
std::optional<int> GameHelp::spotAfter(int from, eng::FocusMove m) const {
  if (m != eng::FocusMove::Up && m != eng::FocusMove::Down) return std::nullopt;
  const std::vector<const InfoPanel*> list = panels();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->getTag() != from) continue;
    // The list runs down the screen: up is the entry before.
    if (m == eng::FocusMove::Up) return i > 0 ? std::optional<int>(list[i - 1]->getTag()) : std::nullopt;
    return i + 1 < list.size() ? std::optional<int>(list[i + 1]->getTag()) : std::nullopt;
  }
  return std::nullopt;
}

void GameHelp::spotFocused(int id) {
  const eng::Node* panel = list()->getChildByTag(id);
  const auto* p = dynamic_cast<const InfoPanel*>(panel);
  if (!p) return;
  // The list moves by as little as shows the whole entry, within its limits.
  const float areaBottom = Helper::getPos(0, kAreaBottom).y, areaTop = areaBottom + kAreaHeight * SCALE_FACTOR;
  const eng::Rect b = p->bannerBox();
  const float low = p->convertToWorldSpace(b.origin).y, high = p->convertToWorldSpace({b.maxX(), b.maxY()}).y;
  float by = 0;
  // An entry sticking out at the top pulls the list down, one cut off below pushes it up: a low
  // edge at 130 with the area starting at 150 moves it by 20. The top is tested first, so it wins
  // for an entry taller than the area.
  if (high > areaTop) by = areaTop - high;
  else if (low < areaBottom) by = areaBottom - low;
  if (by == 0) return;
  eng::Layer* layer = list();
  const float to = std::clamp(layer->getPositionY() + by, topScroll(), bottomScroll());
  layer->stopActionByTag(kScrollAction);
  layer->runAction(eng::tagged(eng::moveTo(kFocusScrollSeconds, {layer->getPositionX(), to}), kScrollAction));
}

void GameHelp::menuSelected(eng::MenuItem* tab) {
  if (!tab || state() == State::Closing) return;
  Helper::playEffect(AUDIOS_CLICK);
  switchLayer(static_cast<HelpTab>(std::clamp(tab->getTag(), 0, kTabCount - 1)));
}

// The scroll action is stopped on all the lists, since one left running on a hidden list would
// still move it. Clearing lastStep keeps an earlier flick from acting on the newly shown list.
void GameHelp::switchLayer(HelpTab tab) {
  current = tab;
  for (size_t i = 0; i < kTabCount; ++i) {
    const bool chosen = i == static_cast<size_t>(tab);
    if (highlights[i]) highlights[i]->setVisible(chosen);
    if (labels[i]) labels[i]->setColor(chosen ? kChosen : kUnchosen);
    lists[i]->stopActionByTag(kScrollAction);
    lists[i]->setVisible(chosen);
  }
  list()->setPositionY(topScroll());
  lastStep = 0;
  adjustLayer();
}

// Catches a list still in motion under the finger. With lastStep cleared, a touch that never moves
// ends without a flick.
void GameHelp::onPress(eng::Vec2) {
  list()->stopActionByTag(kScrollAction);
  lastStep = 0;
  dragging = true;
}

// There is no limit here, so the list can be pulled past either end; adjustLayer() brings it back
// after the lift. Only the latest step is kept, and it alone sets the flick.
void GameHelp::onDrag(eng::Vec2, eng::Vec2 step) {
  if (!dragging) return;
  list()->setPositionY(list()->getPositionY() + step.y);
  lastStep = step.y;
}

void GameHelp::onTap(eng::Vec2) {
  dragging = false;
  adjustLayer();
}

// Outside or at a limit the list settles there. Between them a last step of 10 asks for 60 more,
// cut to 40 if only 40 remain before the bottom; half is covered in 0.25 s and half in 0.5 s, so
// it slows down.
void GameHelp::adjustLayer() {
  eng::Layer* layer = list();
  const float y = layer->getPositionY();
  const float top = topScroll(), bottom = bottomScroll();
  layer->stopActionByTag(kScrollAction);
  auto settle = [&](float to) {
    layer->runAction(eng::tagged(eng::moveTo(kSettleSeconds, {layer->getPositionX(), to}), kScrollAction));
  };
  if (y <= top) return settle(top);
  if (y >= bottom) return settle(bottom);
  // A flick carries on in its direction, never past the limit ahead.
  const float amount = lastStep > 0 ? std::min(kFlickFactor * lastStep, bottom - y)
                                    : std::max(kFlickFactor * lastStep, top - y);
  // Without a last step there is no flick, and the list stays where the finger left it.
  if (amount == 0) return;
  layer->runAction(eng::tagged(eng::sequence(eng::moveBy(kFlickFirstSeconds, {0, amount / 2}),
                                             eng::moveBy(kSettleSeconds, {0, amount / 2})),
                               kScrollAction));
}

void GameHelp::back() {
  if (state() == State::Closing) return;
  Helper::playEffect(AUDIOS_CLICK);
  if (backButton) backButton->runAction(Helper::spring());
  close(Closing::AfterPress, [this] { exit(); });
}

// Called by close() after what lies beneath has been let go and before the dialog is removed. The
// shared pointer is cleared first, so afterLeaving() already finds no live help.
void GameHelp::exit() {
  unscheduleAllTimers();
  if (gShared == this) gShared = nullptr;
  if (afterLeaving) afterLeaving();
}

void GameHelp::dumpShows(eng::JsonObject& out) const {
  out.add("tab", static_cast<int>(current))
      .add("scroll", scroll())
      .add("top", topScroll())
      .add("bottom", bottomScroll())
      .add("entries", static_cast<int>(panels().size()));
}
