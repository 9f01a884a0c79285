#pragma once
// Timed actions. Build them with the factory functions below and hand them to
// Node::runAction, which takes ownership:
//   node->runAction(sequence(moveTo(0.5f, {100, 200}), delay(0.3f), callFunc([] { ... })));
// Time that an action does not need in its last step passes on to the next action of
// a sequence or the next round of a repeat, so chains keep exact time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class Node;
class Action;

// Times closer than this count as equal (steps of 1/60 s do not sum exactly).
constexpr float kTimeEpsilon = 1e-4f;
using ActionPtr = std::unique_ptr<Action>;

class Action {
 public:
  virtual ~Action() = default;
  // Binds to a target and resets to the beginning.
  virtual void start(Node* target);
  // Advances by dt. Returns the part of dt not needed once the action has finished
  // (0 while it is still running).
  virtual float step(float dt) = 0;
  virtual ActionPtr clone() const = 0;
  virtual float duration() const { return 0; }
  // How many of the next steps of dt surely pass unseen: nothing but the
  // action's own clock moves (no callback, no change to its node, no end), so
  // they may be taken later, together, with the same result.
  virtual unsigned quietSteps(float /*dt*/) const { return 0; }
  // Takes that many quiet steps at once, exactly as one at a time would.
  virtual void passQuietly(float dt, unsigned steps) {
    for (unsigned k = 0; k < steps; ++k) step(dt);
  }
  bool isDone() const { return done_; }
  // Set when the node stops this action; a sequence stopped by one of its own
  // callbacks goes no further. Compositions pass it on to the actions they hold,
  // so a callback deep inside a repeat or spawn halts every level.
  virtual void stop() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  Node* target() const { return target_; }
  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }

 protected:
  // Stopped, or its node paused, by a callback during this step: compositions go no
  // further (a finished part answers a later step with all of its time left over).
  bool halted() const;
  Node* target_ = nullptr;
  bool done_ = false;
  bool stopped_ = false;
  int tag_ = -1;
};

// An action over a fixed duration that maps progress t in [0, 1] onto its target.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(float d) : duration_(d < 0 ? 0 : d) {}
  void start(Node* target) override;
  float step(float dt) override;
  float duration() const override { return duration_; }
  // Applies progress t (0 at start, 1 at the end; easing may overshoot).
  virtual void update(float t) = 0;

 protected:
  float duration_;
  float elapsed_ = 0;
};

// ---- movement and shape
ActionPtr moveTo(float d, Vec2 p);
ActionPtr moveBy(float d, Vec2 delta);
// `jumps` hops of `height` on the way (0: a straight slide).
ActionPtr jumpTo(float d, Vec2 p, float height, int jumps);
ActionPtr jumpBy(float d, Vec2 delta, float height, int jumps);
// Cubic Bézier from the start position: control points c1, c2 and end point.
ActionPtr bezierTo(float d, Vec2 c1, Vec2 c2, Vec2 end);
ActionPtr bezierBy(float d, Vec2 c1, Vec2 c2, Vec2 end);
ActionPtr scaleTo(float d, float s);
ActionPtr scaleTo(float d, float sx, float sy);
ActionPtr scaleBy(float d, float s);
ActionPtr rotateTo(float d, float deg);
ActionPtr rotateBy(float d, float deg);
// ---- appearance (fades go from the node's opacity at the start)
ActionPtr fadeIn(float d);
ActionPtr fadeOut(float d);
ActionPtr fadeTo(float d, uint8_t opacity);
ActionPtr tintTo(float d, Color3B c);
// ---- instant
ActionPtr show();
ActionPtr hide();
ActionPtr callFunc(std::function<void()> fn);
ActionPtr removeSelf();
// ---- time and composition
ActionPtr delay(float d);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
// Back-in easing (pulls back before going forward) over a timed action.
ActionPtr easeBackIn(ActionPtr action);
// sequence(delay(wait), easeBackIn(moveTo(d, p)), callFunc(then)) as one action,
// step for step the same: a wait, a move that pulls back first, a call at the end.
// A board's bubbles falling together run hundreds of these at once.
ActionPtr waitThenEaseBackInMoveTo(float wait, float d, Vec2 p, std::function<void()> then);

template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> v;
  v.push_back(std::move(first));
  (v.push_back(std::forward<A>(rest)), ...);
  return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> v;
  v.push_back(std::move(first));
  (v.push_back(std::forward<A>(rest)), ...);
  return spawn(std::move(v));
}

// With a tag, for stopActionByTag / getActionByTag.
inline ActionPtr tagged(ActionPtr a, int tag) {
  a->setTag(tag);
  return a;
}

}  // namespace eng
