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
// A screen that hit-tests buttons of its own (a dragged map's levels) offers them to
// the keys as FocusSpots, joined to one of its menus.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace eng {

class Sprite;
class Menu;
class DrawNode;

enum class FocusMove { Left, Right, Up, Down };

// Places the keys can reach that are no menu's items: buttons a screen hit-tests
// itself, under a listener of its own. A node offers them by deriving from this; a
// menu below it that calls joinFocusSpots() takes them in with its own items, and
// wears the ring around a focused spot as around a focused item.
class FocusSpots {
 public:
  struct Spot {
    int id;
    Rect box;  // world (design) space
  };
  virtual ~FocusSpots() = default;
  // The spots the keys can reach now; their ids are the provider's own.
  virtual std::vector<Spot> focusSpots() const = 0;
  // Where the first key puts the focus: nullopt for the menu's first item.
  virtual std::optional<int> firstSpot() const { return std::nullopt; }
  // The spot a move from spot `from` goes to in the screen's own order (along a
  // path, say); nullopt leaves the spots for the nearest of the menu's items that way.
  virtual std::optional<int> spotAfter(int from, FocusMove m) const = 0;
  // The focus has come to a spot: the screen keeps it in view.
  virtual void spotFocused(int id) = 0;
  // What a tap on the spot does.
  virtual void activateSpot(int id) = 0;
};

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
  // The enabled, visible items, in drawing order: those the keys can reach.
  std::vector<MenuItem*> focusableItems();
  // The item wearing the focus ring, if any.
  MenuItem* focusedItem() const { return focused_; }
  // The item the first key goes to (a dialog's main button) rather than the first one.
  void setFirstFocus(MenuItem* item) { firstFocus_ = item; }
  // The keys also reach the spots of the nearest node above this menu that offers
  // them (FocusSpots). Found through the tree, so they never outlive their screen.
  void joinFocusSpots() { joinsSpots_ = true; }
  // The joined spots' provider, if any.
  FocusSpots* focusSpots() const;
  // The spot wearing the focus ring, if any.
  std::optional<int> focusedSpot() const { return focusedSpot_; }

  void onExit() override;
  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) override;
  ~Menu() override;

 private:
  friend class MenuItem;
  friend class MenuFocus;
  bool hits(const MenuItem* item, Vec2 world) const;
  void release();
  void clearFocus();
  void focusItem(MenuItem* item);
  void focusSpot(FocusSpots& spots, int id);
  bool began(Vec2 location);
  void moved(Vec2 location);
  void ended(Vec2 location);

  TouchListener* listener_ = nullptr;
  MenuItem* pressed_ = nullptr;
  MenuItem* focused_ = nullptr;
  MenuItem* firstFocus_ = nullptr;
  std::optional<int> focusedSpot_;  // never together with focused_
  std::unique_ptr<DrawNode> ring_;
  bool enabled_ = true;
  bool keyFocusable_ = true;
  bool joinsSpots_ = false;
};

// Keys and controllers in menus and dialogs. They go to the menus a touch anywhere
// would reach: walking the touch order, every focusable, enabled menu on screen with
// an item or a joined spot to focus, up to a swallowing listener of another node (a
// dialog's veil hides what lies beneath). One ring goes among all their items. From
// an item the focus goes to the nearest item or on-screen spot that way; from a
// spot, where its provider says.
class MenuFocus {
 public:
  // The first of those menus, or nullptr when none takes keys.
  static Menu* target();
  // The first move shows the ring on the provider's first spot, else the menu's
  // first item; later ones move it. False when no menu takes keys.
  static bool move(FocusMove m);
  // A tap on the focused item (or spot). With none focused it only shows the ring, as
  // a first move does. False when nothing was tapped.
  static bool activate();

 private:
  struct Reach;
};

}  // namespace eng
