#pragma once
// Touch and back-key delivery.
//
// Touches: one finger at a time. Listeners are tried in priority order (lower number
// first; among equal priorities, the one added later first, so a dialog added on top
// goes before the screen beneath). A began touch is offered to each listener in turn;
// a listener that returns true claims it and gets its moved and ended events; a
// swallowing claimer stops the offer there. Listeners act only while their node is in
// the running scene and they are enabled.
//
// Back key: goes to the most recently enabled key listener whose node is on screen
// (in the running scene and visible up the tree).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class Node;

struct Touch {
  int id = 0;
  Vec2 location;       // design units, origin bottom-left
  Vec2 startLocation;
  Vec2 previousLocation;
};

class TouchListener {
 public:
  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;

  explicit TouchListener(int priority = 0, bool swallow = true) : priority_(priority), swallow_(swallow) {}
  int priority() const { return priority_; }
  void setPriority(int p) { priority_ = p; }
  bool swallows() const { return swallow_; }
  void setSwallow(bool s) { swallow_ = s; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  Node* node() const { return node_; }

 private:
  friend class Node;
  friend class InputDispatcher;
  int priority_;
  bool swallow_;
  bool enabled_ = true;
  Node* node_ = nullptr;
  unsigned serial_ = 0;
};

class KeyListener {
 public:
  std::function<void()> onBack;

  bool isEnabled() const { return enabled_; }
  // Enabling makes this the most recent listener: the back key comes here first.
  void setEnabled(bool e);
  Node* node() const { return node_; }

 private:
  friend class Node;
  friend class InputDispatcher;
  bool enabled_ = true;
  Node* node_ = nullptr;
  unsigned serial_ = 0;
};

class InputDispatcher {
 public:
  static InputDispatcher& instance();

  void touchBegan(Vec2 location);
  void touchMoved(Vec2 location);
  void touchEnded(Vec2 location);
  void touchCancelled();
  void backKey();
  // Whether a touch is down.
  bool touching() const { return down_; }
  // The listeners in the order a touch that begins is offered to them (those of
  // nodes not in the running scene and disabled ones included).
  std::vector<TouchListener*> touchOrder() const;

  // Used by nodes.
  void add(TouchListener* l);
  void add(KeyListener* l);
  void remove(TouchListener* l);
  void remove(KeyListener* l);
  // Destroys removed listeners, but only once no event is being delivered: a handler
  // that removes its own listener is still running inside it.
  void retire(std::unique_ptr<TouchListener> l);
  void retire(std::unique_ptr<KeyListener> l);
  unsigned nextSerial() { return ++serial_; }
  void reset();

 private:
  struct Delivering;
  int delivering_ = 0;
  std::vector<std::unique_ptr<TouchListener>> retiredTouch_;
  std::vector<std::unique_ptr<KeyListener>> retiredKeys_;
  std::vector<TouchListener*> touch_;
  std::vector<KeyListener*> keys_;
  std::vector<TouchListener*> claimers_;
  Touch current_;
  bool down_ = false;
  unsigned serial_ = 0;
};

}  // namespace eng
