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
  focused_ = nullptr;  // the finger took over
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
  focused_ = nullptr;
  Node::onExit();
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
constexpr float kRingGap = 4, kRingHalfWidth = 2.5f;
}  // namespace

void Menu::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  Node::visit(ctx, parentWorld, parentOpacity);
  if (!visible_ || !focused_ || !focused_->isVisible() || focused_->getParent() != this) return;
  if (!ring_) ring_ = std::make_unique<DrawNode>();
  const Rect box = focused_->getBoundingBox();
  const Vec2 a{box.minX() - kRingGap, box.minY() - kRingGap}, b{box.maxX() + kRingGap, box.minY() - kRingGap},
      c{box.maxX() + kRingGap, box.maxY() + kRingGap}, d{box.minX() - kRingGap, box.maxY() + kRingGap};
  ring_->clear();
  ring_->drawSegment(a, b, kRingHalfWidth, kRingColor);
  ring_->drawSegment(b, c, kRingHalfWidth, kRingColor);
  ring_->drawSegment(c, d, kRingHalfWidth, kRingColor);
  ring_->drawSegment(d, a, kRingHalfWidth, kRingColor);
  ring_->draw(ctx, parentWorld * nodeToParent(), static_cast<uint8_t>((parentOpacity * opacity_ + 127) / 255));
}

// ---- MenuFocus

namespace {
Vec2 centreOf(const MenuItem* item) {
  const Rect box = item->getBoundingBox();
  return {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
}
}  // namespace

Menu* MenuFocus::target() {
  for (TouchListener* l : InputDispatcher::instance().touchOrder()) {
    if (!l->isEnabled() || !l->node() || !l->node()->isShown()) continue;
    auto* menu = dynamic_cast<Menu*>(l->node());
    if (!menu) {
      if (l->swallows()) return nullptr;
      continue;
    }
    if (menu->isEnabled() && menu->isKeyFocusable() && !menu->focusableItems().empty()) return menu;
  }
  return nullptr;
}

bool MenuFocus::move(FocusMove m) {
  Menu* menu = target();
  if (!menu) return false;
  std::vector<MenuItem*> items = menu->focusableItems();
  MenuItem* from = menu->focused_;
  if (!from || std::find(items.begin(), items.end(), from) == items.end()) {
    menu->focused_ = items.front();
    return true;
  }
  const Vec2 here = centreOf(from);
  const Vec2 way = m == FocusMove::Left ? Vec2{-1, 0} : m == FocusMove::Right ? Vec2{1, 0}
                 : m == FocusMove::Up   ? Vec2{0, 1}
                                        : Vec2{0, -1};
  MenuItem* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (MenuItem* item : items) {
    if (item == from) continue;
    const Vec2 d = centreOf(item) - here;
    const float along = d.x * way.x + d.y * way.y;
    if (along <= 0) continue;
    // Straight ahead is nearer than the same distance off to the side.
    const float across = std::fabs(d.x * way.y - d.y * way.x);
    const float cost = along + 2 * across;
    if (cost < bestCost) {
      bestCost = cost;
      best = item;
    }
  }
  if (best) menu->focused_ = best;
  return true;
}

bool MenuFocus::activate() {
  Menu* menu = target();
  if (!menu || !menu->focused_) return false;
  MenuItem* item = menu->focused_;
  std::vector<MenuItem*> items = menu->focusableItems();
  if (std::find(items.begin(), items.end(), item) == items.end()) return false;
  // Last thing done: the callback may take the menu, or the scene, away.
  item->activate();
  return true;
}

}  // namespace eng
