#pragma once
// Dialog: the base of every modal dialog the game opens over a screen (pre-level,
// result, shop, pause, upgrade, help, tutorial overlay, and today's stand-ins).
//
// A dialog is a colour veil over the visible area. While it is up it claims every
// touch at a priority above the screen beneath (its own buttons go just before its
// veil), takes the back key, and holds what lies beneath through DialogHost: the
// play scene pauses its run, a dialog beneath hands over its back key. Its pieces
// can slide (and fade) in when it opens and out before it closes.
//
// A dialog class derives from Dialog, makes its pieces (addSliding, addFading, or a
// plain addChild for what stays put), then calls open(). Its buttons end in
// close(): the press delay, the slide-out, then what lies beneath is let go, the
// button's action runs and the dialog is gone.
#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace eng {
class JsonArray;
class JsonObject;
class KeyListener;
class Menu;
class TouchListener;
}  // namespace eng

class Dialog;

// What a dialog asks of what lies beneath it: to hold still while covered, and to
// go on once the dialog has gone.
class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual void dialogOpened(Dialog& over) = 0;
  virtual void dialogClosed(Dialog& over) = 0;
};

class Dialog : public eng::LayerColor, public DialogHost {
 public:
  // Sliding in: the pieces are on their way. Open: everything is in place.
  // Covered: another dialog is up over this one. Closing: on its way out.
  enum class State { Sliding, Open, Covered, Closing };
  // A button's action follows its spring (AfterPress); the back key of some
  // dialogs, and their closing taps, act at once.
  enum class Closing { AtOnce, AfterPress };

  static constexpr eng::Color4B kVeil{0, 0, 0, 160};
  // Above every screen's own touches (the play scene takes them at 128, menus at 0).
  static constexpr int kTouchPriority = -129;
  static constexpr float kSlideSeconds = 0.75f;

  struct Style {
    eng::Color4B veil = kVeil;
    // A dialog opened over another takes touches before it: a lower number.
    int touchPriority = kTouchPriority;
  };

  explicit Dialog(Style style);
  Dialog() : Dialog(Style{}) {}
  const char* className() const override { return "Dialog"; }

  State state() const { return state_; }
  // Slides the pieces in (again, after a dialog above has gone); onOpened follows.
  void slideIn();
  // Slides the pieces out and then runs `then` (the dialog stays).
  void slideOut(std::function<void()> then);
  // The same once a pressed button has sprung: what opens over the dialog then.
  void slideOutAfterPress(std::function<void()> then);

  // A dialog over this one hands the back key over and back; coming back, it slides in.
  void dialogOpened(Dialog& over) override;
  void dialogClosed(Dialog& over) override;

  // This dialog's part of the dump: its class, state and what it shows.
  eng::JsonObject dumpDialog() const;

 protected:
  // Adds the dialog to `parent` at order z over `beneath` (nullptr: nothing is held),
  // takes touches and the back key, and slides in.
  void open(eng::Node* parent, int z, DialogHost* beneath);
  // Closes once: the press delay (AfterPress), the slide-out, then what lies beneath
  // is let go, `then` runs and the dialog removes itself. Later calls do nothing.
  void close(Closing when, std::function<void()> then);
  // Lets what lies beneath go on now rather than when the dialog has gone (the shop
  // slides the dialog under it back in at once); the close does not do it again.
  void releaseBeneath();

  // A piece placed at `start` that slides to `in` on opening and to `out` on closing.
  void addSliding(eng::Node* piece, int z, eng::Vec2 start, eng::Vec2 in, eng::Vec2 out);
  void addSliding(eng::Node* piece, int z, eng::Vec2 start, eng::Vec2 in) { addSliding(piece, z, start, in, start); }
  // A piece that fades in with the slide-in and out with the slide-out.
  void addFading(eng::Node* piece, int z);
  // A menu for the dialog's buttons: it takes touches just before the veil.
  eng::Menu* addMenu(int z);

  // The back key while the dialog is up and not covered.
  virtual void onBack() = 0;
  // A touch put down, moved and lifted anywhere (design points); the veil has
  // claimed it either way.
  virtual void onPress(eng::Vec2 /*at*/) {}
  virtual void onDrag(eng::Vec2 /*at*/, eng::Vec2 /*step*/) {}
  virtual void onTap(eng::Vec2 /*at*/) {}
  // Everything is in place after a slide-in (at once when nothing slides).
  virtual void onOpened() {}
  // What the dialog shows (nothing by default).
  virtual void dumpShows(eng::JsonObject& /*out*/) const {}

 private:
  struct Piece {
    eng::Node* node;
    eng::Vec2 in, out;
  };
  void slide(bool in, std::function<void()> then);

  Style style_;
  State state_ = State::Sliding;
  DialogHost* beneath_ = nullptr;
  eng::TouchListener* touch_ = nullptr;
  eng::KeyListener* key_ = nullptr;
  std::vector<Piece> sliding_;
  std::vector<eng::Node*> fading_;
};

// The dialogs up below `root`, bottom first.
eng::JsonArray dumpDialogs(const eng::Node& root);
