#include "engine/nodes/Menu.h"

#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng {

// ---- MenuItem

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

void MenuItem::setEnabled(bool enabled) {
  if (!enabled && selected_) unselected();
  enabled_ = enabled;
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may replace itself (setCallback): call a copy.
  Callback cb = callback_;
  cb(this);
}

void MenuItem::onExit() {
  // An item taken away in the middle of a press must not be remembered by its menu.
  if (auto* menu = dynamic_cast<Menu*>(parent_); menu && menu->pressed_ == this) menu->pressed_ = nullptr;
  if (auto* menu = dynamic_cast<Menu*>(parent_); menu && menu->focused_ == this) menu->focused_ = nullptr;
  if (auto* menu = dynamic_cast<Menu*>(parent_); menu && menu->firstFocus_ == this) menu->firstFocus_ = nullptr;
  if (selected_) unselected();
  Node::onExit();
}

// ---- MenuItemImage

namespace {
// A picture by name: a sprite frame of a loaded sheet, else an image file.
std::unique_ptr<Sprite> loadPicture(const std::string& name) {
  auto s = std::make_unique<Sprite>();
  bool ok = SpriteFrameCache::instance().get(name) ? s->setSpriteFrame(name) : s->setTexture(name);
  if (!ok) return nullptr;
  return s;
}
}  // namespace

MenuItemImage::MenuItemImage() = default;
MenuItemImage::~MenuItemImage() = default;

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed, Callback cb) {
  return create(normal, pressed, "", std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, Callback cb) {
  auto* item = make<MenuItemImage>();
  if (!item->setImages(normal, pressed, disabled)) {
    logProblem("picture", normal, "MenuItemImage: no button from \"%s\"", normal.c_str());
    delete item;
    return nullptr;
  }
  item->setCallback(std::move(cb));
  return item;
}

bool MenuItemImage::setImages(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  auto n = loadPicture(normal);
  if (!n) return false;
  std::unique_ptr<Sprite> p, d;
  if (!pressed.empty() && !(p = loadPicture(pressed))) return false;
  if (!disabled.empty() && !(d = loadPicture(disabled))) return false;
  normal_ = std::move(n);
  pressed_ = std::move(p);
  disabled_ = std::move(d);
  setContentSize(normal_->getContentSize());
  return true;
}

Sprite* MenuItemImage::current() const {
  if (!enabled_ && disabled_) return disabled_.get();
  if (selected_ && pressed_) return pressed_.get();
  return normal_.get();
}

void MenuItemImage::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  Sprite* pic = current();
  if (!pic) return;
  // Centred on the button; only a pressed look is scaled (the normal file pressed
  // shrinks slightly, like a key going down).
  pic->setPosition(contentSize_.width / 2, contentSize_.height / 2);
  pic->setScale(selected_ && enabled_ ? pressedScale_ : 1.0f);
  pic->setColor(color_);
  pic->visit(ctx, world, opacity);
}

// ---- MenuItemToggle

MenuItemToggle* MenuItemToggle::create(MenuItem* first, MenuItem* second, Callback cb) {
  if (!first || !second || first == second) {
    log("MenuItemToggle: needs two different items");
    return nullptr;
  }
  auto* t = make<MenuItemToggle>(first, second);
  t->setCallback(std::move(cb));
  return t;
}

MenuItemToggle::MenuItemToggle(MenuItem* first, MenuItem* second) : items_{first, second} {
  addChild(first);
  addChild(second);
  show();
}

void MenuItemToggle::show() {
  for (int i = 0; i < 2; ++i) items_[i]->setVisible(i == index_);
  MenuItem* cur = items_[index_];
  setContentSize(cur->getContentSize());
  for (MenuItem* it : items_) {
    it->setAnchorPoint({0.5f, 0.5f});
    it->setPosition(contentSize_.width / 2, contentSize_.height / 2);
  }
}

void MenuItemToggle::setSelectedIndex(int index) {
  if (index != 0 && index != 1) return;
  bool wasSelected = selected_;
  if (wasSelected) items_[index_]->unselected();
  index_ = index;
  if (wasSelected) items_[index_]->selected();
  show();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  for (MenuItem* it : items_) it->setEnabled(enabled);
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  items_[index_]->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  items_[index_]->unselected();
}

void MenuItemToggle::activate() {
  if (!enabled_) return;
  setSelectedIndex(1 - index_);
  MenuItem::activate();
}

// ---- Menu

Menu::Menu(int touchPriority) {
  contentSize_ = Director::instance().visibleSize();
  auto l = std::make_unique<TouchListener>(touchPriority, true);
  // The menu node outlives any touch event it receives (destruction waits for the
  // frame's end, and destroying it unregisters the listener), so `this` is safe here.
  l->onBegan = [this](const Touch& t) { return began(t.location); };
  l->onMoved = [this](const Touch& t) { moved(t.location); };
  l->onEnded = [this](const Touch& t) { ended(t.location); };
  l->onCancelled = [this](const Touch&) { release(); };
  listener_ = addTouchListener(std::move(l));
}

void Menu::setTouchPriority(int priority) { listener_->setPriority(priority); }
int Menu::getTouchPriority() const { return listener_->priority(); }

void Menu::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) release();
}

bool Menu::hits(const MenuItem* item, Vec2 world) const {
  return item->getBoundingBox().contains(convertToNodeSpace(world));
}

MenuItem* Menu::itemAt(Vec2 world) {
  // The topmost item is the last one drawn.
  sortChildren();
  Vec2 local = convertToNodeSpace(world);
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().contains(local)) return item;
  }
  return nullptr;
}

void Menu::release() {
  MenuItem* item = pressed_;
  pressed_ = nullptr;
  if (item && item->isSelected()) item->unselected();
}

bool Menu::began(Vec2 location) {
  if (!enabled_) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  clearFocus();  // the finger took over
  release();
  pressed_ = itemAt(location);
  if (!pressed_) return false;
  pressed_->selected();
  return true;
}

void Menu::moved(Vec2 location) {
  if (!pressed_) return;
  bool inside = enabled_ && pressed_->isEnabled() && hits(pressed_, location);
  if (inside && !pressed_->isSelected()) pressed_->selected();
  else if (!inside && pressed_->isSelected()) pressed_->unselected();
}

void Menu::ended(Vec2 location) {
  MenuItem* item = pressed_;
  if (!item) return;
  bool fire = enabled_ && item->isEnabled() && item->isVisible() && hits(item, location);
  release();
  // Last thing done: the callback may take the menu, or the scene, away.
  if (fire) item->activate();
}

void Menu::onExit() {
  release();
  clearFocus();
  Node::onExit();
}

void Menu::clearFocus() {
  focused_ = nullptr;
  focusedSpot_.reset();
}

void Menu::focusItem(MenuItem* item) {
  focused_ = item;
  focusedSpot_.reset();
}

void Menu::focusSpot(FocusSpots& spots, int id) {
  focused_ = nullptr;
  focusedSpot_ = id;
  spots.spotFocused(id);
}

FocusSpots* Menu::focusSpots() const {
  if (!joinsSpots_) return nullptr;
  for (Node* n = parent_; n; n = n->getParent())
    if (auto* spots = dynamic_cast<FocusSpots*>(n)) return spots;
  return nullptr;
}

Menu::~Menu() = default;

std::vector<MenuItem*> Menu::focusableItems() {
  sortChildren();
  std::vector<MenuItem*> items;
  for (Node* n : children_)
    if (auto* item = dynamic_cast<MenuItem*>(n); item && item->isVisible() && item->isEnabled()) items.push_back(item);
  return items;
}

namespace {
constexpr Color4F kRingColor{1.0f, 0.95f, 0.45f, 0.95f};
// A dark edge under the ring keeps it plain on sand, yellow halos and bright buttons.
constexpr Color4F kRingEdgeColor{0.05f, 0.12f, 0.25f, 0.8f};
constexpr float kRingGap = 4, kRingHalfWidth = 2.5f, kRingEdge = 1.5f;
}  // namespace

namespace {
std::vector<Menu*> keyMenus();

std::optional<Rect> spotBox(const FocusSpots& spots, int id) {
  for (const FocusSpots::Spot& s : spots.focusSpots())
    if (s.id == id) return s.box;
  return std::nullopt;
}
}  // namespace

void Menu::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  Node::visit(ctx, parentWorld, parentOpacity);
  if (!visible_) return;
  std::optional<Rect> box;
  if (focused_ && focused_->isVisible() && focused_->getParent() == this) {
    box = focused_->getBoundingBox();
  } else if (FocusSpots* spots = focusSpots(); spots && focusedSpot_) {
    // A spot's box is in world space and may move (a scrolled map): taken anew each frame.
    if (std::optional<Rect> world = spotBox(*spots, *focusedSpot_)) {
      const Vec2 lo = convertToNodeSpace(world->origin);
      const Vec2 hi = convertToNodeSpace({world->maxX(), world->maxY()});
      box = Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
    }
  }
  // A menu under a dialog keeps its focus for when the dialog closes, but shows no
  // ring meanwhile: the keys are the dialog's.
  if (!box || std::ranges::count(keyMenus(), this) == 0) return;
  if (!ring_) ring_ = std::make_unique<DrawNode>();
  const Vec2 a{box->minX() - kRingGap, box->minY() - kRingGap}, b{box->maxX() + kRingGap, box->minY() - kRingGap},
      c{box->maxX() + kRingGap, box->maxY() + kRingGap}, d{box->minX() - kRingGap, box->maxY() + kRingGap};
  ring_->clear();
  for (const auto& [half, colour] : {std::pair{kRingHalfWidth + kRingEdge, kRingEdgeColor},
                                     std::pair{kRingHalfWidth, kRingColor}}) {
    ring_->drawSegment(a, b, half, colour);
    ring_->drawSegment(b, c, half, colour);
    ring_->drawSegment(c, d, half, colour);
    ring_->drawSegment(d, a, half, colour);
  }
  ring_->draw(ctx, parentWorld * nodeToParent(), static_cast<uint8_t>((parentOpacity * opacity_ + 127) / 255));
}

// ---- MenuFocus

namespace {
Vec2 centreOf(const Rect& box) { return {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2}; }
// In world space: the items compared may sit in different menus, each placed on its own.
Vec2 centreOf(const MenuItem* item) {
  const Size size = item->getContentSize();
  return item->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool inView(const Rect& box) {
  const Size view = Director::instance().visibleSize();
  return box.maxX() >= 0 && box.minX() <= view.width && box.maxY() >= 0 && box.minY() <= view.height;
}

constexpr float kWideOfTheWay = 1.732f;  // tan 60 degrees

// The nearest of the candidates that lies that way from `here`, by its index: within
// `wide` times as far across as along (60 degrees by default: a button straight below
// is not to the right, however close), straight ahead nearer than off to the side.
std::optional<size_t> nearestThatWay(Vec2 here, FocusMove m, const std::vector<Vec2>& candidates,
                                     float wide = kWideOfTheWay) {
  const Vec2 way = m == FocusMove::Left ? Vec2{-1, 0} : m == FocusMove::Right ? Vec2{1, 0}
                 : m == FocusMove::Up   ? Vec2{0, 1}
                                        : Vec2{0, -1};
  std::optional<size_t> best;
  float bestCost = std::numeric_limits<float>::max();
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Vec2 d = candidates[i] - here;
    const float along = d.x * way.x + d.y * way.y;
    const float across = std::fabs(d.x * way.y - d.y * way.x);
    if (along <= 0 || across > wide * along) continue;
    const float cost = along + 2 * across;
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  return best;
}

bool takesKeys(Menu& menu) {
  return menu.isEnabled() && menu.isKeyFocusable() &&
         (!menu.focusableItems().empty() || (menu.focusSpots() && !menu.focusSpots()->focusSpots().empty()));
}

// The menus the keys reach together: those of one screen or dialog, which is every
// menu a touch could reach from the first that takes keys on down to a swallowing
// listener of another node (a dialog's veil, a dragged map).
std::vector<Menu*> keyMenus() {
  std::vector<Menu*> menus;
  for (TouchListener* l : InputDispatcher::instance().touchOrder()) {
    if (!l->isEnabled() || !l->node() || !l->node()->isShown()) continue;
    auto* menu = dynamic_cast<Menu*>(l->node());
    if (!menu) {
      if (l->swallows()) break;
      continue;
    }
    if (takesKeys(*menu)) menus.push_back(menu);
  }
  return menus;
}
}  // namespace

// What the keys can reach now: the items of the menus taking keys, and the spots one
// of them joins, with where the focus is among them.
struct MenuFocus::Reach {
  struct Item {
    Menu* menu;
    MenuItem* item;
  };
  std::vector<Menu*> menus = keyMenus();
  std::vector<Item> items;
  Menu* spotMenu = nullptr;
  FocusSpots* spots = nullptr;
  std::vector<FocusSpots::Spot> spotList;

  Reach() {
    for (Menu* m : menus) {
      for (MenuItem* item : m->focusableItems()) items.push_back({m, item});
      if (!spots && (spots = m->focusSpots())) {
        spotMenu = m;
        spotList = spots->focusSpots();
      }
    }
  }
  const FocusSpots::Spot* spot(std::optional<int> id) const {
    if (!id) return nullptr;
    for (const FocusSpots::Spot& s : spotList)
      if (s.id == *id) return &s;
    return nullptr;
  }
  const FocusSpots::Spot* focusedSpot() const { return spotMenu ? spot(spotMenu->focusedSpot_) : nullptr; }
  const Item* focusedItem() const {
    for (const Item& i : items)
      if (i.menu->focused_ == i.item) return &i;
    return nullptr;
  }
  // One ring among all the menus.
  void focus(const Item& i) const {
    for (Menu* m : menus) m->clearFocus();
    i.menu->focusItem(i.item);
  }
  void focus(int spotId) const {
    for (Menu* m : menus) m->clearFocus();
    spotMenu->focusSpot(*spots, spotId);
  }
  // Where the screen says, else on the first item that asks for it, else the first item.
  void focusFirst() const {
    if (const FocusSpots::Spot* first = spots ? spot(spots->firstSpot()) : nullptr) return focus(first->id);
    for (const Item& i : items)
      if (i.menu->firstFocus_ == i.item) return focus(i);
    if (!items.empty()) focus(items.front());
    else if (!spotList.empty()) focus(spotList.front().id);
  }
};

Menu* MenuFocus::target() {
  std::vector<Menu*> menus = keyMenus();
  return menus.empty() ? nullptr : menus.front();
}

bool MenuFocus::move(FocusMove m) {
  const Reach reach;
  if (reach.menus.empty()) return false;
  if (const FocusSpots::Spot* from = reach.focusedSpot()) {
    // Along the screen's own order, or off the spots to the nearest item that way.
    if (const FocusSpots::Spot* to = reach.spot(reach.spots->spotAfter(from->id, m))) {
      reach.focus(to->id);
      return true;
    }
    std::vector<Vec2> at;
    for (const Reach::Item& i : reach.items) at.push_back(centreOf(i.item));
    // The few buttons at the screen's edges are reached from anywhere on that side.
    const float anywhereThatSide = std::numeric_limits<float>::infinity();
    if (std::optional<size_t> i = nearestThatWay(centreOf(from->box), m, at, anywhereThatSide))
      reach.focus(reach.items[*i]);
    return true;
  }
  if (const Reach::Item* from = reach.focusedItem()) {
    // Items first, then the spots in view, in one list of candidates.
    std::vector<Vec2> at;
    for (const Reach::Item& i : reach.items) at.push_back(centreOf(i.item));  // `from` itself lies no way
    std::vector<int> spotIds;
    // A spot scrolled out of view is reached along the provider's order, not from here.
    for (const FocusSpots::Spot& s : reach.spotList)
      if (inView(s.box)) {
        at.push_back(centreOf(s.box));
        spotIds.push_back(s.id);
      }
    std::optional<size_t> best = nearestThatWay(centreOf(from->item), m, at);
    if (!best) return true;
    if (*best < reach.items.size()) reach.focus(reach.items[*best]);
    else reach.focus(spotIds[*best - reach.items.size()]);
    return true;
  }
  // Nothing focused yet (or what was is gone): the first key shows the ring.
  reach.focusFirst();
  return true;
}

bool MenuFocus::activate() {
  const Reach reach;
  // Last thing done in either case: the action may take the menu, or the scene, away.
  if (const FocusSpots::Spot* spot = reach.focusedSpot()) {
    reach.spots->activateSpot(spot->id);
    return true;
  }
  const Reach::Item* item = reach.focusedItem();
  if (!item) {
    // Nothing acts unseen: a first Enter shows the ring, and the next one acts.
    reach.focusFirst();
    return false;
  }
  item->item->activate();
  return true;
}

}  // namespace eng
