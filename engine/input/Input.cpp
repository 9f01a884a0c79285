/*
 * Routes one touch at a time and the back key to registered listeners. A touch that begins is
 * offered in priority order, and the listeners that accept it become the claimers, which get its
 * later move, end or cancel. Handlers may remove listeners, even their own, so the touch loops
 * walk copies and check that an entry is still listed before calling it, while retired listeners
 * stay alive until the outermost delivery ends.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace eng {

void KeyListener::setEnabled(bool e) {
  enabled_ = e;
  // A fresh serial is taken even when the listener was already enabled, so calling this again
  // moves it to the front.
  if (e) serial_ = InputDispatcher::instance().nextSerial();
}

InputDispatcher& InputDispatcher::instance() {
  static InputDispatcher d;
  return d;
}

// Marks an event delivery; retired listeners die when the outermost one ends.
struct InputDispatcher::Delivering {
  InputDispatcher& d;
  explicit Delivering(InputDispatcher& in) : d(in) { ++d.delivering_; }
  ~Delivering() {
    // Deliveries nest, as when touchBegan cancels an earlier touch: the inner end takes the count
    // from 2 to 1 and must free nothing, since an outer handler may still be running.
    if (--d.delivering_ > 0) return;
    d.retiredTouch_.clear();
    d.retiredKeys_.clear();
  }
};

void InputDispatcher::retire(std::unique_ptr<TouchListener> l) {
  // Outside a delivery the listener is destroyed as this returns. The lists of raw pointers are
  // not touched here; remove() does that.
  if (delivering_ > 0) retiredTouch_.push_back(std::move(l));
}
void InputDispatcher::retire(std::unique_ptr<KeyListener> l) {
  if (delivering_ > 0) retiredKeys_.push_back(std::move(l));
}

void InputDispatcher::add(TouchListener* l) { touch_.push_back(l); }
void InputDispatcher::add(KeyListener* l) { keys_.push_back(l); }
void InputDispatcher::remove(TouchListener* l) {
  std::erase(touch_, l);
  // Dropping the claim as well keeps a touch in progress from reaching the listener again.
  std::erase(claimers_, l);
}
void InputDispatcher::remove(KeyListener* l) { std::erase(keys_, l); }

void InputDispatcher::reset() {
  // The touch is forgotten without calling onCancelled; registered listeners stay.
  claimers_.clear();
  down_ = false;
}

std::vector<TouchListener*> InputDispatcher::touchOrder() const {
  std::vector<TouchListener*> order = touch_;
  std::stable_sort(order.begin(), order.end(), [](const TouchListener* a, const TouchListener* b) {
    // With (priority, serial) of (0, 3), (0, 5) and (-1, 1) the order is (-1, 1), (0, 5), (0, 3).
    return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->serial_ > b->serial_;
  });
  return order;
}

void InputDispatcher::touchBegan(Vec2 location) {
  Delivering delivering(*this);
  // A second touch without an end for the first cancels the first, so its claimers can let go
  // before the new offer.
  if (down_) touchCancelled();
  down_ = true;
  current_.id = 0;
  current_.location = current_.startLocation = current_.previousLocation = location;
  claimers_.clear();
  for (TouchListener* l : touchOrder()) {
    // A handler may remove others while we offer the touch: only live ones get it.
    if (std::find(touch_.begin(), touch_.end(), l) == touch_.end()) continue;
    if (!l->enabled_ || !l->node_->isRunning() || !l->onBegan) continue;
    if (l->onBegan(current_)) {
      // A listener removed by its own handler took the touch but hears no more of it.
      if (std::find(touch_.begin(), touch_.end(), l) != touch_.end()) claimers_.push_back(l);
      if (l->swallow_) break;
    }
  }
}

void InputDispatcher::touchMoved(Vec2 location) {
  Delivering delivering(*this);
  if (!down_) return;
  current_.previousLocation = current_.location;
  current_.location = location;
  std::vector<TouchListener*> targets = claimers_;
  for (TouchListener* l : targets)
    if (std::find(claimers_.begin(), claimers_.end(), l) != claimers_.end() && l->onMoved && l->node_->isRunning())
      l->onMoved(current_);
}

void InputDispatcher::touchEnded(Vec2 location) {
  Delivering delivering(*this);
  if (!down_) return;
  current_.previousLocation = current_.location;
  current_.location = location;
  // The touch is closed before any handler runs, so a handler that asks touching() or starts
  // another touch finds a finished state. With claimers_ emptied, the check below goes to touch_
  // instead.
  down_ = false;
  std::vector<TouchListener*> targets;
  targets.swap(claimers_);
  for (TouchListener* l : targets)
    if (std::find(touch_.begin(), touch_.end(), l) != touch_.end() && l->onEnded && l->node_->isRunning())
      l->onEnded(current_);
}

void InputDispatcher::touchCancelled() {
  Delivering delivering(*this);
  if (!down_) return;
  down_ = false;
  std::vector<TouchListener*> targets;
  targets.swap(claimers_);
  // Unlike an end, a cancel is delivered even when the node is no longer running.
  for (TouchListener* l : targets)
    if (std::find(touch_.begin(), touch_.end(), l) != touch_.end() && l->onCancelled) l->onCancelled(current_);
}

void InputDispatcher::backKey() {
  Delivering delivering(*this);
  KeyListener* best = nullptr;
  // The highest serial among the usable listeners wins; with none, the key is ignored.
  for (KeyListener* l : keys_)
    if (l->enabled_ && l->onBack && l->node_->isShown() && (!best || l->serial_ > best->serial_)) best = l;
  if (best) best->onBack();
}

}  // namespace eng
