#include "engine/nodes/Menu.h"

#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/Sprite.h"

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
  Node::onExit();
}

}  // namespace eng
