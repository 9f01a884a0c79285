/*
 * Turns elapsed time into changes on a node: its place, size, angle, opacity or colour, or a
 * callback at a set moment. After start, each step moves an interval action's clock and hands the
 * progress to update, while compositions pass the step down to the actions they hold. The time a
 * step leaves unused travels back up as its return value and feeds the next part or round. Values
 * to start from are read from the node in start, so an action built early still begins from the
 * node's state when its turn comes. After an inner step a composition checks halted(), because a
 * callback may have stopped the action or paused the node.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nodes/Node.h"

namespace eng {

// Clears both flags so the same object can run again, which a repeat relies on for each round. The
// tag is kept, and the target is a plain pointer that is not owned.
void Action::start(Node* target) {
  target_ = target;
  done_ = false;
  stopped_ = false;
}

bool Action::halted() const { return stopped_ || (target_ && target_->isPaused()); }

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
}

// With a duration of 0.5 and a clock at 0.45, a step of 0.1 ends the action and returns about
// 0.05. The clamp to 0 covers an end reached slightly early through the epsilon, where the
// difference is negative. A zero duration uses no time, so all of dt goes back.
float IntervalAction::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  // Steps of 1/60 s do not add up exactly in floating point: an action due within a
  // hair of this step ends in it.
  if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
    // Exactly 1, not the quotient, so the end value does not depend on how the steps fell.
    update(1.0f);
    done_ = true;
    return duration_ <= 0 ? dt : std::max(0.0f, elapsed_ - duration_);
  }
  update(elapsed_ / duration_);
  return 0;
}

namespace {

// ---- movement

// Movement composes with whatever else moves the node meanwhile (a board scrolling
// under a bubble that wobbles): each update applies the change since the last one
// and keeps any outside shift.
class Motion : public IntervalAction {
 public:
  using IntervalAction::IntervalAction;
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = last_ = t->getPosition();
  }

 protected:
  // Example: the last write was x = 10 from a start of 0, and something else then shifted the node
  // to 15. The start becomes 5, so an offset of 20 now gives 25. Writing the position without this
  // would undo the outside shift.
  void place(Vec2 offsetFromStart) {
    Vec2 now = target_->getPosition();
    from_ += now - last_;
    last_ = from_ + offsetFromStart;
    target_->setPosition(last_);
  }
  // from_ is the start position plus the outside shifts seen so far; last_ is the position written
  // last, against which the next shift is measured.
  Vec2 from_, last_;
};

class MoveAction : public Motion {
 public:
  MoveAction(float d, Vec2 v, bool relative) : Motion(d), v_(v), relative_(relative) {}
  // The distance is fixed here, so even a move to an absolute point ends off that point by any
  // outside shift made on the way.
  void start(Node* t) override {
    Motion::start(t);
    delta_ = relative_ ? v_ : v_ - from_;
  }
  void update(float t) override { place(delta_ * t); }
  ActionPtr clone() const override { return std::make_unique<MoveAction>(duration_, v_, relative_); }

 private:
  Vec2 v_, delta_;
  bool relative_;
};

class JumpAction : public Motion {
 public:
  JumpAction(float d, Vec2 v, float h, int n, bool relative)
      : Motion(d), v_(v), height_(h), jumps_(std::max(0, n)), relative_(relative) {}
  void start(Node* t) override {
    Motion::start(t);
    delta_ = relative_ ? v_ : v_ - from_;
  }
  // Each hop is a parabola over its own share of t. With 2 jumps, t = 0.25 gives frac = 0.5 and y
  // = height, the top of the first hop; at t = 0.5 the node is back on the line.
  void update(float t) override {
    float frac = std::fmod(t * jumps_, 1.0f);
    if (t >= 1.0f) frac = 0;
    float y = height_ * 4 * frac * (1 - frac);
    place({delta_.x * t, delta_.y * t + y});
  }
  ActionPtr clone() const override {
    return std::make_unique<JumpAction>(duration_, v_, height_, jumps_, relative_);
  }

 private:
  Vec2 v_, delta_;
  float height_;
  int jumps_;
  bool relative_;
};

class BezierAction : public Motion {
 public:
  BezierAction(float d, Vec2 c1, Vec2 c2, Vec2 e, bool relative)
      : Motion(d), c1_(c1), c2_(c2), end_(e), relative_(relative) {}
  void start(Node* t) override {
    Motion::start(t);
    // A fixed copy, because place() moves from_ along with outside shifts; taking the curve from
    // from_ would bend it and count the shift twice.
    start_ = from_;
  }
  void update(float t) override {
    // Relative control points are offsets from the start; absolute ones are positions.
    Vec2 p0 = relative_ ? Vec2{} : start_;
    Vec2 p1 = c1_, p2 = c2_, p3 = end_;
    float u = 1 - t;
    Vec2 p = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    place(relative_ ? p : p - start_);
  }
  ActionPtr clone() const override {
    return std::make_unique<BezierAction>(duration_, c1_, c2_, end_, relative_);
  }

 private:
  Vec2 c1_, c2_, end_, start_;
  bool relative_;
};

class ScaleAction : public IntervalAction {
 public:
  ScaleAction(float d, float sx, float sy, bool relative)
      : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
  // A relative scale multiplies: 2 scaled by 1.5 ends at 3. The factors stay untouched in sx_ and
  // sy_, so a clone or a new round works from the scale found then.
  void start(Node* t) override {
    IntervalAction::start(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
    toX_ = relative_ ? fromX_ * sx_ : sx_;
    toY_ = relative_ ? fromY_ * sy_ : sy_;
  }
  // Writes the scale outright, unlike Motion, so a change made elsewhere during the run is
  // overwritten.
  void update(float t) override {
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
  }
  ActionPtr clone() const override { return std::make_unique<ScaleAction>(duration_, sx_, sy_, relative_); }

 private:
  float sx_, sy_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
  bool relative_;
};

class RotateAction : public IntervalAction {
 public:
  RotateAction(float d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->getRotation();
    if (relative_) {
      delta_ = deg_;
    } else {
      // The shorter way round, as a turn to an absolute angle is expected to look.
      from_ = std::fmod(from_, 360.0f);
      // From 350 to 10 the difference of -340 becomes +20, so the node ends at 370, the same
      // direction as 10 but not the same number.
      delta_ = std::remainder(deg_ - from_, 360.0f);  // within [-180, 180]
    }
  }
  void update(float t) override { target_->setRotation(from_ + delta_ * t); }
  ActionPtr clone() const override { return std::make_unique<RotateAction>(duration_, deg_, relative_); }

 private:
  float deg_, from_ = 0, delta_ = 0;
  bool relative_;
};

// ---- appearance

class FadeAction : public IntervalAction {
 public:
  FadeAction(float d, int to) : IntervalAction(d), to_(to) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->getOpacity();
  }
  // Eased progress can fall below 0. Fading from 0 to 255 at t = -0.1 gives about -26, which would
  // wrap to a high opacity in the cast without the clamp.
  void update(float t) override {
    float v = from_ + (to_ - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
  }
  ActionPtr clone() const override { return std::make_unique<FadeAction>(duration_, to_); }

 private:
  int to_;
  int from_ = 255;
};

class TintAction : public IntervalAction {
 public:
  TintAction(float d, Color3B c) : IntervalAction(d), to_(c) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    from_ = t->getColor();
  }
  void update(float t) override {
    // The subtraction is done in int, so a channel can go down as well as up.
    auto mix = [t](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
  }
  ActionPtr clone() const override { return std::make_unique<TintAction>(duration_, to_); }

 private:
  Color3B to_, from_;
};

class DelayAction : public IntervalAction {
 public:
  explicit DelayAction(float d) : IntervalAction(d) {}
  void update(float) override {}
  // With a duration of 1 and steps of 1/60, a fresh delay reports 57 quiet steps; the remaining
  // ones are taken normally, so the end always falls in a real step.
  unsigned quietSteps(float dt) const override {
    if (done_ || dt <= 0) return 0;
    // Steps that end well short of the end: two to spare, and each step's
    // rounding of the running sum (at most half a unit in its last place, the
    // sum staying below the duration) counted against it.
    const float perStep = dt + duration_ * std::numeric_limits<float>::epsilon();
    const float steps = (duration_ - kTimeEpsilon - elapsed_ - 2 * dt) / perStep;
    // The cap keeps the conversion to unsigned in range for very long delays; the caller can ask
    // again later.
    return steps >= 1 ? static_cast<unsigned>(std::min(steps, 1e6f)) : 0;
  }
  // The same sum, added step by step.
  void passQuietly(float dt, unsigned steps) override {
    // A single multiplication would round differently and could move the end to another step.
    for (unsigned k = 0; k < steps; ++k) elapsed_ += dt;
  }
  ActionPtr clone() const override { return std::make_unique<DelayAction>(duration_); }
};

// ---- instant

class InstantAction : public Action {
 public:
  explicit InstantAction(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  // Takes no time: all of dt is returned, so a sequence goes on to its next part within the same
  // step. done_ is set before the call, so a later step does not run the callback again.
  float step(float dt) override {
    if (!done_) {
      done_ = true;
      fn_(target_);
    }
    return dt;
  }
  // Copies the function object, so whatever its captures point to is shared between the clones.
  ActionPtr clone() const override { return std::make_unique<InstantAction>(fn_); }

 private:
  std::function<void(Node*)> fn_;
};

// ---- composition

class SequenceAction : public Action {
 public:
  explicit SequenceAction(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
  // Only the first part starts here. The others start when reached, so a second move measures from
  // where the first one ended.
  void start(Node* t) override {
    Action::start(t);
    index_ = 0;
    if (!actions_.empty()) actions_[0]->start(t);
  }
  // One step may cross several parts: if the first ends with 0.04 unused, the second starts and
  // gets 0.04 at once. An empty sequence finishes immediately and returns all of dt.
  float step(float dt) override {
    if (done_) return dt;
    float left = dt;
    while (index_ < actions_.size()) {
      left = actions_[index_]->step(left);
      // On a halt index_ stays on the finished part. After a pause that part returns the whole new
      // dt, and the loop moves on without running it twice.
      if (!actions_[index_]->isDone() || halted()) return 0;
      ++index_;
      if (index_ < actions_.size()) actions_[index_]->start(target_);
    }
    done_ = true;
    return left;
  }
  void stop() override {
    Action::stop();
    for (auto& a : actions_) a->stop();
  }
  float duration() const override {
    float d = 0;
    for (auto& a : actions_) d += a->duration();
    return d;
  }
  // Only the part under way counts: the next one starts when it ends.
  unsigned quietSteps(float dt) const override {
    return done_ || index_ >= actions_.size() ? 0 : actions_[index_]->quietSteps(dt);
  }
  // Valid only after quietSteps gave a count above 0, which guarantees that index_ names a part.
  void passQuietly(float dt, unsigned steps) override { actions_[index_]->passQuietly(dt, steps); }
  ActionPtr clone() const override {
    std::vector<ActionPtr> c;
    for (auto& a : actions_) c.push_back(a->clone());
    return std::make_unique<SequenceAction>(std::move(c));
  }
 private:
  std::vector<ActionPtr> actions_;
  size_t index_ = 0;
};

// Runs its parts side by side and ends with the longest. It keeps the base quietSteps of 0, so it
// is never skipped ahead, even when it holds only delays.
class SpawnAction : public Action {
 public:
  explicit SpawnAction(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
  void start(Node* t) override {
    Action::start(t);
    for (auto& a : actions_) a->start(t);
  }
  float step(float dt) override {
    if (done_) return dt;
    bool all = true;
    // The part that ends last in this step decides what is left. If two parts end now with 0.08
    // and 0.05 unused, the spawn returns 0.05. Parts finished in earlier steps do not count.
    float minLeft = dt;
    for (auto& a : actions_) {
      if (!a->isDone()) {
        float left = a->step(dt);
        // The parts after the halting one miss this step; if the node was only paused, they go on
        // with the next one.
        if (halted()) return 0;
        if (a->isDone()) minLeft = std::min(minLeft, left);
      }
      all = all && a->isDone();
    }
    if (!all) return 0;
    done_ = true;
    return minLeft;
  }
  void stop() override {
    Action::stop();
    for (auto& a : actions_) a->stop();
  }
  float duration() const override {
    float d = 0;
    for (auto& a : actions_) d = std::max(d, a->duration());
    return d;
  }
  ActionPtr clone() const override {
    std::vector<ActionPtr> c;
    for (auto& a : actions_) c.push_back(a->clone());
    return std::make_unique<SpawnAction>(std::move(c));
  }

 private:
  std::vector<ActionPtr> actions_;
};

class RepeatAction : public Action {
 public:
  RepeatAction(ActionPtr a, int times) : inner_(std::move(a)), times_(times) {}
  void start(Node* t) override {
    Action::start(t);
    count_ = 0;
    inner_->start(t);
  }
  // With rounds of 0.04 and a step of 0.1, two rounds finish and the third receives the remaining
  // 0.02, so the rhythm does not drift with the frame length.
  float step(float dt) override {
    if (done_) return dt;
    if (times_ == 0) {
      done_ = true;
      return dt;
    }
    float left = dt;
    // A round that takes no time (or less than can be told apart) would spin: allow
    // one such round per step.
    bool zeroRound = inner_->duration() < kTimeEpsilon;
    for (;;) {
      left = inner_->step(left);
      if (!inner_->isDone() || halted()) return 0;
      ++count_;
      if (times_ > 0 && count_ >= times_) {
        done_ = true;
        return left;
      }
      inner_->start(target_);
      // A round of no length gives up its leftover time here, so three repeats of a callback take
      // three steps.
      if (zeroRound || left <= 0) return 0;
    }
  }
  void stop() override {
    Action::stop();
    inner_->stop();
  }
  // An endless repeat reports 0, so the total of a sequence holding one leaves it out.
  float duration() const override { return times_ < 0 ? 0 : inner_->duration() * times_; }
  // The round under way; the next starts when it ends.
  unsigned quietSteps(float dt) const override { return done_ || times_ == 0 ? 0 : inner_->quietSteps(dt); }
  void passQuietly(float dt, unsigned steps) override { inner_->passQuietly(dt, steps); }
  ActionPtr clone() const override { return std::make_unique<RepeatAction>(inner_->clone(), times_); }

 private:
  ActionPtr inner_;
  int times_;  // < 0: forever
  int count_ = 0;
};

// Negative until t is about 0.63, which makes the pull back: t = 0.5 gives about -0.088. The end
// is returned as an exact 1, free of rounding in the formula.
float easeBackInAt(float t) {
  const float overshoot = 1.70158f;
  return (t >= 1.0f) ? 1.0f : t * t * ((overshoot + 1) * t - overshoot);
}

// Runs on its own clock and calls only start and update on the inner action, never its step, so
// the inner clock and done flag do not move.
class EaseBackInAction : public IntervalAction {
 public:
  explicit EaseBackInAction(std::unique_ptr<IntervalAction> inner)
      : IntervalAction(inner->duration()), inner_(std::move(inner)) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    inner_->start(t);
  }
  void update(float t) override { inner_->update(easeBackInAt(t)); }
  ActionPtr clone() const override {
    // The cast down holds because each interval action here clones to its own type; release hands
    // the copy over without a second owner.
    auto c = inner_->clone();
    return std::make_unique<EaseBackInAction>(
        std::unique_ptr<IntervalAction>(static_cast<IntervalAction*>(c.release())));
  }

 private:
  std::unique_ptr<IntervalAction> inner_;
};

// The three parts of that sequence kept in one object: each part's clock and
// its end are computed as the part's own action computes them, and what passes
// from one part to the next (the time left over, a stop between parts) as the
// sequence passes it.
class WaitThenEaseBackInMove : public Motion {
 public:
  WaitThenEaseBackInMove(float wait, float d, Vec2 to, std::function<void()> then)
      : Motion(d), wait_(wait < 0 ? 0 : wait), to_(to), then_(std::move(then)) {}
  // Calls Action::start directly, leaving the move's clock and start position to be set when the
  // wait ends, since the node may be shifted until then.
  void start(Node* t) override {
    Action::start(t);
    part_ = Part::Wait;
    partDone_ = false;
    waited_ = 0;
  }
  // The parts follow one another within a step: with a wait of 0.05 and steps of 0.03, the second
  // step ends the wait and gives the move its first 0.01.
  float step(float dt) override {
    if (done_) return dt;
    float left = dt;
    if (part_ == Part::Wait) {
      // True on entry only when the wait had ended but the action was halted before the move
      // began; the clock is then skipped and the whole dt passes on.
      if (!partDone_) {
        waited_ += left;
        if (wait_ > 0 && waited_ + kTimeEpsilon < wait_) return 0;
        left = wait_ <= 0 ? left : std::max(0.0f, waited_ - wait_);
        partDone_ = true;
      }
      if (halted()) return 0;
      // The move starts as moveTo does (its own clock, from where the node is).
      part_ = Part::Move;
      partDone_ = false;
      elapsed_ = 0;
      from_ = last_ = target_->getPosition();
      delta_ = to_ - from_;
    }
    if (part_ == Part::Move) {
      if (!partDone_) {
        elapsed_ += left;
        if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) {
          place(delta_ * easeBackInAt(elapsed_ / duration_));
          return 0;
        }
        place(delta_ * easeBackInAt(1.0f));
        left = duration_ <= 0 ? left : std::max(0.0f, elapsed_ - duration_);
        partDone_ = true;
      }
      if (halted()) return 0;
      part_ = Part::Call;
      partDone_ = false;
    }
    if (!partDone_) {
      // Set before the call, so if the callback pauses the node, the next step finishes the action
      // without calling again.
      partDone_ = true;
      if (then_) then_();
    }
    if (halted()) return 0;
    done_ = true;
    return left;
  }
  // Empty because step places the node itself, which lets it check for a halt between parts.
  void update(float) override {}
  float duration() const override { return wait_ + duration_; }
  // Same reckoning as the delay's, against wait_. Once the move begins each step changes the node,
  // so the answer is 0.
  unsigned quietSteps(float dt) const override {
    if (done_ || part_ != Part::Wait || partDone_ || dt <= 0) return 0;
    const float perStep = dt + wait_ * std::numeric_limits<float>::epsilon();
    const float steps = (wait_ - kTimeEpsilon - waited_ - 2 * dt) / perStep;
    return steps >= 1 ? static_cast<unsigned>(std::min(steps, 1e6f)) : 0;
  }
  void passQuietly(float dt, unsigned steps) override {
    for (unsigned k = 0; k < steps; ++k) waited_ += dt;
  }
  ActionPtr clone() const override { return std::make_unique<WaitThenEaseBackInMove>(wait_, duration_, to_, then_); }

 private:
  enum class Part { Wait, Move, Call };
  float wait_;
  Vec2 to_, delta_;
  std::function<void()> then_;
  Part part_ = Part::Wait;
  // The current part has ended but the next has not begun; this carries a halt between parts over
  // to a later step.
  bool partDone_ = false;
  float waited_ = 0;
};

}  // namespace

ActionPtr waitThenEaseBackInMoveTo(float wait, float d, Vec2 p, std::function<void()> then) {
  return std::make_unique<WaitThenEaseBackInMove>(wait, d, p, std::move(then));
}
ActionPtr moveTo(float d, Vec2 p) { return std::make_unique<MoveAction>(d, p, false); }
ActionPtr moveBy(float d, Vec2 v) { return std::make_unique<MoveAction>(d, v, true); }
ActionPtr jumpTo(float d, Vec2 p, float h, int n) { return std::make_unique<JumpAction>(d, p, h, n, false); }
ActionPtr jumpBy(float d, Vec2 v, float h, int n) { return std::make_unique<JumpAction>(d, v, h, n, true); }
ActionPtr bezierTo(float d, Vec2 c1, Vec2 c2, Vec2 e) {
  return std::make_unique<BezierAction>(d, c1, c2, e, false);
}
ActionPtr bezierBy(float d, Vec2 c1, Vec2 c2, Vec2 e) {
  return std::make_unique<BezierAction>(d, c1, c2, e, true);
}
ActionPtr scaleTo(float d, float s) { return std::make_unique<ScaleAction>(d, s, s, false); }
ActionPtr scaleTo(float d, float sx, float sy) { return std::make_unique<ScaleAction>(d, sx, sy, false); }
ActionPtr scaleBy(float d, float s) { return std::make_unique<ScaleAction>(d, s, s, true); }
ActionPtr rotateTo(float d, float deg) { return std::make_unique<RotateAction>(d, deg, false); }
ActionPtr rotateBy(float d, float deg) { return std::make_unique<RotateAction>(d, deg, true); }
ActionPtr fadeIn(float d) { return std::make_unique<FadeAction>(d, 255); }
ActionPtr fadeOut(float d) { return std::make_unique<FadeAction>(d, 0); }
ActionPtr fadeTo(float d, uint8_t o) { return std::make_unique<FadeAction>(d, o); }
ActionPtr tintTo(float d, Color3B c) { return std::make_unique<TintAction>(d, c); }
ActionPtr show() {
  return std::make_unique<InstantAction>([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
  return std::make_unique<InstantAction>([](Node* n) { n->setVisible(false); });
}
ActionPtr callFunc(std::function<void()> fn) {
  return std::make_unique<InstantAction>([fn = std::move(fn)](Node*) {
    if (fn) fn();
  });
}
ActionPtr removeSelf() {
  return std::make_unique<InstantAction>([](Node* n) { n->removeFromParent(); });
}
ActionPtr delay(float d) { return std::make_unique<DelayAction>(d); }
ActionPtr sequence(std::vector<ActionPtr> a) { return std::make_unique<SequenceAction>(std::move(a)); }
ActionPtr spawn(std::vector<ActionPtr> a) { return std::make_unique<SpawnAction>(std::move(a)); }
// Negative counts become 0 here, because inside RepeatAction a negative count means forever.
ActionPtr repeat(ActionPtr a, int times) { return std::make_unique<RepeatAction>(std::move(a), std::max(0, times)); }
ActionPtr repeatForever(ActionPtr a) { return std::make_unique<RepeatAction>(std::move(a), -1); }
ActionPtr easeBackIn(ActionPtr a) {
  // An instant action or a composition fails this cast and comes back unchanged, as does a null
  // pointer.
  auto* interval = dynamic_cast<IntervalAction*>(a.get());
  if (!interval) return a;  // only timed leaf actions can be eased
  // Ownership leaves the old pointer only after the cast succeeded, and the same object goes
  // straight into the new one.
  a.release();
  return std::make_unique<EaseBackInAction>(std::unique_ptr<IntervalAction>(interval));
}

}  // namespace eng
