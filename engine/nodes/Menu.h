#pragma once
// Menus of tappable items.
//
// A Menu is a node whose MenuItem children react to touches. It takes touches at its
// own priority and swallows the ones it claims: a touch that begins on an enabled item
// presses it; sliding off releases the press and sliding back presses again; lifting
// the finger over the pressed item activates it (its callback runs). A touch that
// begins elsewhere is left to the listeners below. Items are hit-tested by their
// bounding boxes in the menu's space, topmost first, so items may move (actions)
// while the menu is shown. Other children (counters, decorations) are drawn but
// ignored by the touch handling.
//
// Callbacks may remove the item, the menu or the whole scene: nodes live on until the
// frame ends, and the menu touches nothing of itself after a callback returns.
//
// Keys and game controllers reach menus through MenuFocus: the focused item of the
// menu on top wears a ring, the focus moves to the nearest item in a direction, and
// activating it does what a tap on it does. A touch on the menu hides the ring.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace eng {

class Sprite;
class Menu;
class DrawNode;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem*)>;

  MenuItem();
  const char* className() const override { return "MenuItem"; }

  void setCallback(Callback cb) { callback_ = std::move(cb); }
  // A disabled item ignores touches and shows its disabled look.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Pressed: a finger is down on the item.
  bool isSelected() const { return selected_; }
  virtual void selected();
  virtual void unselected();
  // What a completed tap does: runs the callback (when enabled).
  virtual void activate();

  void onExit() override;

 protected:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// A button made of pictures: normal, pressed (optional; the normal one when absent)
// and disabled (optional; the normal one when absent). A picture name is a sprite
// frame when a loaded sheet has it, an image file otherwise. The pressed picture can
// be drawn scaled about the button's centre, e.g. the normal file at 0.95.
class MenuItemImage : public MenuItem {
 public:
  // nullptr (and a log line) when the normal picture cannot be had.
  static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                               Callback cb = nullptr);
  static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                               const std::string& disabled, Callback cb);

  MenuItemImage();
  ~MenuItemImage() override;
  const char* className() const override { return "MenuItemImage"; }

  // Replaces the pictures; "" for pressed or disabled means "use the normal one".
  // False (pictures unchanged) when a named picture cannot be had.
  bool setImages(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
  void setPressedScale(float s) { pressedScale_ = s; }
  float getPressedScale() const { return pressedScale_; }
  // The picture shown now (normal, pressed or disabled).
  const Sprite* shownPicture() const { return current(); }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  Sprite* current() const;
  // The pictures are drawn by the item itself, not kept as children, so the game's
  // own children of a button always draw above them.
  std::unique_ptr<Sprite> normal_, pressed_, disabled_;
  float pressedScale_ = 1;
};

// A two-state switch built from two items (e.g. "on" and "off" buttons): shows the one
// at the selected index; a completed tap flips the index, then runs the callback. The
// two items' own callbacks are not used.
class MenuItemToggle : public MenuItem {
 public:
  // nullptr (and a log line) unless both items are given.
  static MenuItemToggle* create(MenuItem* first, MenuItem* second, Callback cb = nullptr);

  MenuItemToggle(MenuItem* first, MenuItem* second);
  const char* className() const override { return "MenuItemToggle"; }

  int getSelectedIndex() const { return index_; }
  // 0 or 1; other values are ignored.
  void setSelectedIndex(int index);
  MenuItem* getSelectedItem() const { return items_[index_]; }

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;
  void activate() override;

 private:
  void show();
  MenuItem* items_[2];
  int index_ = 0;
};

class Menu : public Node {
 public:
  static Menu* create(int touchPriority = 0) { return make<Menu>(touchPriority); }

  explicit Menu(int touchPriority = 0);
  const char* className() const override { return "Menu"; }

  void setTouchPriority(int priority);
  int getTouchPriority() const;
  // A disabled menu lets every touch through and releases a press in progress.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // The enabled, visible item under a point in world (design) space, topmost first.
  MenuItem* itemAt(Vec2 world);
  // The item held by the current touch, if any.
  MenuItem* pressedItem() const { return pressed_; }

  // A menu that is not focusable takes no keys (the play scene's own buttons, whose
  // keys drive the launcher instead).
  void setKeyFocusable(bool focusable) { keyFocusable_ = focusable; }
  bool isKeyFocusable() const { return keyFocusable_; }
  // The item wearing the focus ring, if any.
  MenuItem* focusedItem() const { return focused_; }

  void onExit() override;
  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) override;
  ~Menu() override;

 private:
  friend class MenuItem;
  friend class MenuFocus;
  // The enabled, visible items, in drawing order.
  std::vector<MenuItem*> focusableItems();
  bool hits(const MenuItem* item, Vec2 world) const;
  void release();
  bool began(Vec2 location);
  void moved(Vec2 location);
  void ended(Vec2 location);

  TouchListener* listener_ = nullptr;
  MenuItem* pressed_ = nullptr;
  MenuItem* focused_ = nullptr;
  std::unique_ptr<DrawNode> ring_;
  bool enabled_ = true;
  bool keyFocusable_ = true;
};

enum class FocusMove { Left, Right, Up, Down };

// Keys and controllers in menus and dialogs. They go to the menu a touch anywhere
// would reach first: walking the touch order, the first focusable, enabled menu on
// screen with an item to focus, unless a swallowing listener of another node comes
// before it (a dialog's veil hides what lies beneath).
class MenuFocus {
 public:
  static Menu* target();
  // The first move shows the ring on the menu's first item; later ones go to the
  // nearest item that way. False when no menu takes keys.
  static bool move(FocusMove m);
  // A tap on the focused item. False when no menu takes keys or none is focused.
  static bool activate();
};

}  // namespace eng
