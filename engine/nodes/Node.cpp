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
  childrenDirty_ = true;
  if (running_) child->setRunningRecursive(true);
}

void Node::removeChild(Node* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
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
  if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildren() {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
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
  Action* raw = action.get();
  action->start(this);
  mayHaveWork_ = true;
  if (stepping_) pendingActions_.push_back(std::move(action));
  else actions_.push_back({std::move(action), false});
  return raw;
}

void Node::stopAction(Action* action) {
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
  mayHaveWork_ = true;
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
  updateScheduled_ = true;
  mayHaveWork_ = true;
}
void Node::unscheduleUpdate() { updateScheduled_ = false; }

void Node::pause() { paused_ = true; }
void Node::resume() {
  paused_ = false;
  mayHaveWork_ = true;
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
  stepping_ = true;
  if (updateScheduled_) update(dt);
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

  for (size_t i = 0; i < actions_.size() && !paused_; ++i) {
    ActionSlot& s = actions_[i];
    if (s.dead) continue;
    s.action->step(dt);
    if (actions_[i].action->isDone()) actions_[i].dead = true;
  }
  std::erase_if(actions_, [](const ActionSlot& s) { return s.dead; });
  for (auto& a : pendingActions_) actions_.push_back({std::move(a), false});
  pendingActions_.clear();
  stepping_ = false;
  mayHaveWork_ = !idle();
}

void Node::prefetchStep(Node* const* snapshot, size_t first, size_t n) {
  // The children and what they run lie scattered in memory, one pointer leading
  // to the next: a pipeline asks for the node a few places ahead, the action list
  // of one whose node has had time to arrive, and the first action of one nearer
  // still, so the fetches overlap instead of waiting one after another. Only
  // hints: nothing here changes what is stepped or in what order.
  constexpr size_t kNode = 6, kList = 4, kAction = 2;
  auto node = [&](size_t k) { return first + k < n ? snapshot[first + k] : nullptr; };
  if (first == 0)
    for (size_t k = 0; k < kNode; ++k)
      if (Node* c = node(k)) {
        __builtin_prefetch(c);
        __builtin_prefetch(reinterpret_cast<const char*>(c) + kStepBytes - 1);
      }
  if (Node* c = node(kNode)) {
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + kStepBytes - 1);
  }
  if (Node* c = node(kList); c && c->mayHaveWork_ && !c->actions_.empty()) __builtin_prefetch(c->actions_.data());
  if (Node* c = node(kAction); c && c->mayHaveWork_ && !c->actions_.empty())
    __builtin_prefetch(c->actions_.front().action.get());
}

void Node::stepTree(float dt) {
  // Callbacks may add, remove or reorder nodes: step a snapshot of the children and
  // skip any that left this parent meanwhile.
  stepSelf(dt);
  if (children_.empty()) return;
  // Headless runs draw no frames, so the order cannot wait for the next visit.
  sortChildren();
  // The snapshot sits on the stack for the usual few children.
  constexpr size_t kFew = 16;
  Node* few[kFew];
  std::vector<Node*> many;
  Node** snapshot = few;
  const size_t n = children_.size();
  if (n <= kFew) {
    std::copy(children_.begin(), children_.end(), few);
  } else {
    many = children_;
    snapshot = many.data();
  }
  for (size_t i = 0; i < n; ++i) {
    prefetchStep(snapshot, i, n);
    Node* c = snapshot[i];
    // An idle leaf (most of a tall board) is passed over without a call.
    if (c->parent_ == this && c->running_ && (c->mayHaveWork_ || !c->children_.empty())) c->stepTree(dt);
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
