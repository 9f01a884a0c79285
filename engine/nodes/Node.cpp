#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/video/RenderContext.h"

namespace eng {

namespace {
std::unordered_set<Node*>& orphans() {
  static std::unordered_set<Node*> s;
  return s;
}
size_t gLiveNodes = 0;
unsigned gArrival = 0;
constexpr float kPi = 3.14159265358979f;
}  // namespace

struct Node::Timer {
  std::string key;
  TimerFn fn;
  float interval;
  int repeat;  // firings left after the next one; < 0 forever
  float delay;
  float elapsed = 0;
  bool started = false;  // the delay is over
  bool dead = false;
};

struct Node::ActionSlot {
  std::unique_ptr<Action> action;
  bool dead = false;
};

namespace {
constexpr size_t kWordBits = 64;
bool testBit(const uint64_t* bits, size_t i) { return (bits[i / kWordBits] >> (i % kWordBits)) & 1u; }
void setBit(uint64_t* bits, size_t i) { bits[i / kWordBits] |= uint64_t{1} << (i % kWordBits); }
void clearBit(uint64_t* bits, size_t i) { bits[i / kWordBits] &= ~(uint64_t{1} << (i % kWordBits)); }
size_t wordsFor(size_t n) { return (n + kWordBits - 1) / kWordBits; }
// The first set bit at or after `from`, or n. Called twice for every busy child.
[[gnu::always_inline]] inline size_t nextBit(const uint64_t* bits, size_t from, size_t n) {
  if (from >= n) return n;
  size_t w = from / kWordBits;
  uint64_t word = bits[w] & (~uint64_t{0} << (from % kWordBits));
  while (!word) {
    if (++w >= wordsFor(n)) return n;
    word = bits[w];
  }
  return std::min(n, w * kWordBits + static_cast<size_t>(__builtin_ctzll(word)));
}
// Takes bit i out, moving the bits above it down one place.
void eraseBit(std::vector<uint64_t>& bits, size_t i) {
  const size_t w = i / kWordBits, b = i % kWordBits;
  const uint64_t below = b ? bits[w] & (~uint64_t{0} >> (kWordBits - b)) : 0;
  const uint64_t above = b + 1 < kWordBits ? (bits[w] >> (b + 1)) << b : 0;
  bits[w] = below | above;
  for (size_t k = w + 1; k < bits.size(); ++k) {
    bits[k - 1] |= (bits[k] & 1u) << (kWordBits - 1);
    bits[k] >>= 1;
  }
}

// What a step reads of a node first (its place, flags and children) fills its
// first two cache lines.
void prefetchNode(const Node* n) {
  __builtin_prefetch(n);
  __builtin_prefetch(reinterpret_cast<const char*>(n) + 64);
}
}  // namespace

// One step over a node's children: the children as they stood when it began
// (their own list while none has been taken out or moved; a copy after that) and
// which of them may need a step, found from the busy bits then and woken since.
struct Node::ChildWalk {
  static constexpr size_t kFewWords = 8;
  explicit ChildWalk(const std::vector<uint64_t>& busy, size_t count) : n(count) {
    if (busy.size() <= kFewWords) {
      std::copy(busy.begin(), busy.end(), few);
      std::fill(few + busy.size(), few + kFewWords, 0);
      bits = few;
    } else {
      many = busy;
      bits = many.data();
    }
  }
  size_t n;
  uint64_t few[kFewWords];
  std::vector<uint64_t> many;
  uint64_t* bits;
  bool frozen = false;
  std::vector<Node*> snapshot;
  // Once frozen: the children found with nothing to step, in turn, whose bits
  // are cleared after the walk (their places have moved).
  std::vector<Node*> idle;
};

Node::Node() { ++gLiveNodes; }

Node::~Node() {
  --gLiveNodes;
  orphans().erase(this);
  removeListeners();
  for (Node* c : children_) {
    c->parent_ = nullptr;
    delete c;
  }
}

void Node::trackAsOrphan() { orphans().insert(this); }

void Node::holdOutsideTree(Node* n, bool hold) {
  if (hold) orphans().erase(n);
  else orphans().insert(n);
}

void Node::destroyOrphans() {
  // Destroying one node may destroy others (its children), so re-check membership.
  while (true) {
    std::vector<Node*> doomed;
    for (Node* n : orphans())
      if (!n->parent_ && !Director::instance().holds(n)) doomed.push_back(n);
    if (doomed.empty()) break;
    for (Node* n : doomed) {
      if (orphans().count(n)) {
        if (n->running_) n->setRunningRecursive(false);
        delete n;
      }
    }
  }
  // Attached nodes no longer need watching.
  for (auto it = orphans().begin(); it != orphans().end();) {
    if ((*it)->parent_) it = orphans().erase(it);
    else ++it;
  }
}

size_t Node::liveNodeCount() { return gLiveNodes; }

// ---- hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) return;
  for (const Node* p = this; p; p = p->parent_)
    if (p == child) {
      log("Node: a %s cannot be added below itself", child->className());
      return;
    }
  if (child->parent_) child->parent_->removeChild(child);
  orphans().erase(child);
  child->parent_ = this;
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->arrival_ = ++gArrival;
  children_.push_back(child);
  busy_.resize(wordsFor(children_.size()));
  child->slot_ = children_.size() - 1;
  childrenDirty_ = true;
  if (running_) child->setRunningRecursive(true);
  if (child->needsStep()) markBusy(child);
  wake();
}

void Node::removeChild(Node* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  freezeWalk();
  eraseBit(busy_, static_cast<size_t>(it - children_.begin()));
  children_.erase(it);
  busy_.resize(wordsFor(children_.size()));
  if (child->running_) child->setRunningRecursive(false);
  child->parent_ = nullptr;
  orphans().insert(child);
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeChildByTag(int tag) {
  if (Node* c = getChildByTag(tag)) removeChild(c);
}

void Node::removeAllChildren() {
  auto copy = children_;
  for (Node* c : copy) removeChild(c);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

bool Node::isRunning() const { return running_; }

bool Node::isShown() const {
  if (!running_) return false;
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

void Node::setLocalZOrder(int z) {
  if (zOrder_ == z) return;
  zOrder_ = z;
  if (parent_) {
    parent_->childrenDirty_ = true;
    parent_->wake();
  }
}

void Node::sortChildren() {
  if (!childrenDirty_) return;
  freezeWalk();
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
  std::fill(busy_.begin(), busy_.end(), 0);
  for (size_t i = 0; i < children_.size(); ++i) {
    children_[i]->slot_ = i;
    if (children_[i]->needsStep()) setBit(busy_.data(), i);
  }
}

bool Node::anyBusyChild() const {
  for (uint64_t w : busy_)
    if (w) return true;
  return false;
}

size_t Node::indexOfChild(Node* child) {
  if (child->slot_ < children_.size() && children_[child->slot_] == child) return child->slot_;
  child->slot_ = static_cast<size_t>(std::find(children_.begin(), children_.end(), child) - children_.begin());
  return child->slot_;
}

bool Node::markBusy(Node* child) {
  const size_t i = indexOfChild(child);
  if (i >= children_.size() || testBit(busy_.data(), i)) return false;
  setBit(busy_.data(), i);
  // A child of the walk under way that comes to need a step before its turn is
  // stepped in its turn, as if every child were looked at.
  if (walk_) {
    size_t at = walk_->n;
    if (!walk_->frozen) at = i;
    else if (auto it = std::find(walk_->snapshot.begin(), walk_->snapshot.end(), child); it != walk_->snapshot.end())
      at = static_cast<size_t>(it - walk_->snapshot.begin());
    if (at < walk_->n) setBit(walk_->bits, at);
  }
  return true;
}

void Node::wake() {
  for (Node* n = this; n->parent_ && n->parent_->markBusy(n); n = n->parent_) {
  }
}

void Node::freezeWalk() {
  if (!walk_ || walk_->frozen) return;
  walk_->snapshot.assign(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(walk_->n));
  walk_->frozen = true;
}

void Node::setRunningRecursive(bool running) {
  if (running_ == running) return;
  running_ = running;
  if (running) onEnter();
  else onExit();
  for (Node* c : children_) c->setRunningRecursive(running);
}

void Node::onEnter() {}
void Node::onExit() {}

// ---- geometry

Affine Node::nodeToParent() const {
  float rad = -rotation_ * kPi / 180.0f;  // clockwise positive
  float cs = std::cos(rad), sn = std::sin(rad);
  float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
  Affine t;
  t.a = cs * scaleX_;
  t.b = sn * scaleX_;
  t.c = -sn * scaleY_;
  t.d = cs * scaleY_;
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  return t;
}

Affine Node::nodeToWorld() const {
  Affine t = nodeToParent();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  Affine t = nodeToParent();
  Vec2 c[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
               t.apply({contentSize_.width, contentSize_.height}), t.apply({0, contentSize_.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---- actions

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  settle();
  Action* raw = action.get();
  action->start(this);
  quietAsked_ = false;
  if (!mayHaveWork_) {
    mayHaveWork_ = true;
    wake();
  }
  if (stepping_) pendingActions_.push_back(std::move(action));
  else actions_.push_back({std::move(action), false});
  return raw;
}

void Node::stopAction(Action* action) {
  settle();
  for (auto& s : actions_)
    if (s.action.get() == action) {
      s.action->stop();
      s.dead = true;
    }
  for (auto it = pendingActions_.begin(); it != pendingActions_.end(); ++it)
    if (it->get() == action) {
      pendingActions_.erase(it);
      break;
    }
  if (!stepping_) std::erase_if(actions_, [](const ActionSlot& s) { return s.dead; });
}

void Node::stopActionByTag(int tag) {
  if (Action* a = getActionByTag(tag)) stopAction(a);
}

void Node::stopAllActions() {
  settle();
  for (auto& s : actions_) {
    s.action->stop();
    s.dead = true;
  }
  pendingActions_.clear();
  if (!stepping_) actions_.clear();
}

Action* Node::getActionByTag(int tag) const {
  for (auto& s : actions_)
    if (!s.dead && s.action->tag() == tag) return s.action.get();
  for (auto& a : pendingActions_)
    if (a->tag() == tag) return a.get();
  return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
  size_t n = pendingActions_.size();
  for (auto& s : actions_) n += s.dead ? 0 : 1;
  return n;
}

// ---- timers

void Node::schedule(const std::string& key, float interval, TimerFn fn, int repeat, float delay) {
  settle();
  for (auto& t : timers_)
    if (t->key == key) t->dead = true;
  auto t = std::make_unique<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = std::max(0.0f, interval);
  t->repeat = repeat;
  t->delay = std::max(0.0f, delay);
  t->started = t->delay <= 0;
  timers_.push_back(std::move(t));
  if (!mayHaveWork_) {
    mayHaveWork_ = true;
    wake();
  }
}

void Node::scheduleOnce(const std::string& key, float delay, TimerFn fn) {
  schedule(key, 0, std::move(fn), 0, delay);
  // A one-shot with no delay still waits for the next step.
  timers_.back()->started = true;
  timers_.back()->interval = delay;
}

void Node::unschedule(const std::string& key) {
  for (auto& t : timers_)
    if (t->key == key) t->dead = true;
  if (!stepping_) std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

bool Node::isScheduled(const std::string& key) const {
  for (auto& t : timers_)
    if (t->key == key && !t->dead) return true;
  return false;
}

void Node::unscheduleAllTimers() {
  for (auto& t : timers_) t->dead = true;
  if (!stepping_) timers_.clear();
}

void Node::scheduleUpdate() {
  settle();
  updateScheduled_ = true;
  if (!mayHaveWork_) {
    mayHaveWork_ = true;
    wake();
  }
}
void Node::unscheduleUpdate() { updateScheduled_ = false; }

void Node::pause() { paused_ = true; }
void Node::resume() {
  paused_ = false;
  if (!mayHaveWork_) {
    mayHaveWork_ = true;
    wake();
  }
}
void Node::pauseRecursive() {
  pause();
  for (Node* c : children_) c->pauseRecursive();
}
void Node::resumeRecursive() {
  resume();
  for (Node* c : children_) c->resumeRecursive();
}

void Node::stepSelf(float dt) {
  // Most nodes (a board's bubbles) have nothing of their own to run.
  if (idle()) {
    mayHaveWork_ = false;
    return;
  }
  if (asleep_ > 0 && dt == sleepDt_) {
    --asleep_;
    ++owed_;
    return;
  }
  settle();
  stepping_ = true;
  if (updateScheduled_) update(dt);
  if (!timers_.empty()) stepTimers(dt);
  if (!actions_.empty()) {
    for (size_t i = 0; i < actions_.size() && !paused_; ++i) {
      ActionSlot& s = actions_[i];
      if (s.dead) continue;
      s.action->step(dt);
      if (actions_[i].action->isDone()) {
        actions_[i].dead = true;
        quietAsked_ = false;
      }
    }
    std::erase_if(actions_, [](const ActionSlot& s) { return s.dead; });
  }
  if (!pendingActions_.empty()) {
    for (auto& a : pendingActions_) actions_.push_back({std::move(a), false});
    pendingActions_.clear();
  }
  stepping_ = false;
  mayHaveWork_ = !idle();
  if (mayHaveWork_) fallAsleep(dt);
}

void Node::stepTimers(float dt) {
  // Timers added by callbacks during this loop wait for the next step.
  size_t n = timers_.size();
  for (size_t i = 0; i < n && !paused_; ++i) {
    Timer* t = timers_[i].get();
    if (t->dead) continue;
    t->elapsed += dt;
    float due = t->started ? t->interval : t->delay;
    if (t->elapsed + kTimeEpsilon < due) continue;
    // Carry the remainder, but never more than one interval: a timer shorter than a
    // step fires once per step, not several times.
    t->elapsed = std::clamp(t->elapsed - due, 0.0f, t->interval);
    t->started = true;
    if (t->repeat == 0) t->dead = true;
    else if (t->repeat > 0) --t->repeat;
    TimerFn fn = t->fn;  // the callback may reschedule its own key
    fn(dt);
  }
  std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

void Node::fallAsleep(float dt) {
  if (quietAsked_ || updateScheduled_ || !timers_.empty() || actions_.empty()) return;
  quietAsked_ = true;
  unsigned quiet = ~0u;
  for (const ActionSlot& s : actions_) {
    quiet = std::min(quiet, s.action->quietSteps(dt));
    if (quiet == 0) return;
  }
  asleep_ = quiet;
  sleepDt_ = dt;
}

void Node::wakeUp() {
  asleep_ = 0;
  if (owed_ == 0) return;
  const unsigned owed = owed_;
  owed_ = 0;
  // The owed steps move nothing but the actions' own clocks (quietSteps), so
  // each action may take all of its steps at once.
  for (ActionSlot& s : actions_) s.action->passQuietly(sleepDt_, owed);
}

void Node::stepTree(float dt) {
  // Callbacks may add, remove or reorder nodes: the children are stepped as they
  // stood when the step began, in drawing order, skipping any that left this
  // parent meanwhile; those added meanwhile wait for the next step. Of those, only
  // the ones that may need a step are looked at (the busy bits); one woken by a
  // sibling before its turn is stepped in its turn (markBusy).
  stepSelf(dt);
  if (children_.empty()) return;
  // Headless runs draw no frames, so the order cannot wait for the next visit.
  sortChildren();
  ChildWalk walk(busy_, children_.size());
  ChildWalk* const outer = walk_;
  walk_ = &walk;
  auto at = [&](size_t k) { return walk.frozen ? walk.snapshot[k] : children_[k]; };
  // The busy children lie scattered in memory: ask for the one a few turns ahead
  // while this one is stepped, so the fetches overlap (a hint only).
  constexpr int kAhead = 4;
  size_t ahead = nextBit(walk.bits, 0, walk.n);
  for (int k = 0; k < kAhead && ahead < walk.n; ++k, ahead = nextBit(walk.bits, ahead + 1, walk.n))
    prefetchNode(at(ahead));
  for (size_t i = nextBit(walk.bits, 0, walk.n); i < walk.n; i = nextBit(walk.bits, i + 1, walk.n)) {
    if (ahead < walk.n) {
      prefetchNode(at(ahead));
      ahead = nextBit(walk.bits, ahead + 1, walk.n);
    }
    Node* c = at(i);
    if (c->parent_ != this) continue;
    if (c->running_ && c->needsStep()) c->stepTree(dt);
    if (c->needsStep()) continue;
    // While no child has been taken out or moved, children_[i] is still c.
    if (!walk.frozen) clearBit(busy_.data(), i);
    else walk.idle.push_back(c);
  }
  walk_ = outer;
  if (!walk.idle.empty()) clearIdle(walk.idle);
}

void Node::clearIdle(const std::vector<Node*>& idle) {
  // Children taken out leave the others in their order (new ones come after),
  // so one pass finds where each of these stands now; one not found (gone, or
  // back at the end) keeps its bit, which is never wrong.
  size_t at = 0;
  for (Node* c : idle) {
    size_t j = at;
    while (j < children_.size() && children_[j] != c) ++j;
    if (j == children_.size()) continue;
    at = j + 1;
    if (!c->needsStep()) clearBit(busy_.data(), j);
  }
}

// ---- input

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> l) {
  TouchListener* raw = l.get();
  raw->node_ = this;
  raw->serial_ = InputDispatcher::instance().nextSerial();
  touchListeners_.push_back(std::move(l));
  InputDispatcher::instance().add(raw);
  return raw;
}

KeyListener* Node::addKeyListener(std::unique_ptr<KeyListener> l) {
  KeyListener* raw = l.get();
  raw->node_ = this;
  raw->serial_ = InputDispatcher::instance().nextSerial();
  keyListeners_.push_back(std::move(l));
  InputDispatcher::instance().add(raw);
  return raw;
}

void Node::removeListeners() {
  auto& in = InputDispatcher::instance();
  for (auto& l : touchListeners_) {
    in.remove(l.get());
    in.retire(std::move(l));
  }
  for (auto& l : keyListeners_) {
    in.remove(l.get());
    in.retire(std::move(l));
  }
  touchListeners_.clear();
  keyListeners_.clear();
}

// ---- drawing

void Node::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParent();
  auto opacity = static_cast<uint8_t>((parentOpacity * opacity_ + 127) / 255);
  sortChildren();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(ctx, world, opacity);
  draw(ctx, world, opacity);
  for (; i < children_.size(); ++i) children_[i]->visit(ctx, world, opacity);
}

// ---- Scene, Layer, LayerColor

Scene::Scene() { contentSize_ = Director::instance().visibleSize(); }
Layer::Layer() { contentSize_ = Director::instance().visibleSize(); }

LayerColor::LayerColor(Color4B c) {
  color_ = {c.r, c.g, c.b};
  fillAlpha_ = c.a;
}

LayerColor* LayerColor::create(Color4B color) { return make<LayerColor>(color); }
LayerColor* LayerColor::create(Color4B color, float w, float h) {
  auto* l = make<LayerColor>(color);
  l->setContentSize({w, h});
  return l;
}

void LayerColor::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  const auto alpha = static_cast<uint8_t>(opacity * fillAlpha_ / 255);
  ctx.fillRect(world, {0, 0, contentSize_.width, contentSize_.height}, {color_.r, color_.g, color_.b, alpha});
}

}  // namespace eng
