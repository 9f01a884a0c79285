#pragma once
// The scene graph. A node owns its children; game code holds plain, non-owning
// pointers. Nodes are made with Node::make<T>(...) (or a class's own create()).
// A node without a parent at the end of a frame is destroyed then, never earlier:
// a node removed inside an action, timer or touch callback stays valid until the
// frame ends, and a node may be moved to another parent within a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Json.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class TouchListener;
class KeyListener;

class RenderContext;

class Node {
 public:
  static constexpr int kForever = -1;

  template <class T = Node, class... Args>
  static T* make(Args&&... args) {
    T* n = new T(std::forward<Args>(args)...);
    n->trackAsOrphan();
    return n;
  }
  static Node* create() { return make<Node>(); }

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Name of the class, for dumps and logs.
  virtual const char* className() const { return "Node"; }

  // ---- hierarchy
  void addChild(Node* child);
  void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  // Detaches; the node is destroyed at the end of the frame unless re-added.
  void removeFromParent();
  void removeChild(Node* child);
  void removeChildByTag(int tag);
  void removeAllChildren();
  Node* getParent() const { return parent_; }
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  // The scene this node is attached to (nullptr when not in a scene).
  Scene* getScene() const;
  // True when the node is attached to the running scene.
  bool isRunning() const;

  // ---- geometry (design units, origin bottom-left of the parent's content)
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 getPosition() const { return position_; }
  // Asks for the memory of the node's place ahead of a walk over many nodes
  // that will read it (a hint: changes nothing).
  void prefetchPlace() const { __builtin_prefetch(&position_); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  Size getContentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  void setRotation(float deg) { rotation_ = deg; }
  float getRotation() const { return rotation_; }

  // Transform from this node's content space to its parent's.
  Affine nodeToParent() const;
  Affine nodeToWorld() const;
  Affine worldToNode() const { return nodeToWorld().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
  // The content rectangle in the parent's space (axis-aligned bounds).
  Rect getBoundingBox() const;

  // ---- appearance
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Running, and neither it nor any ancestor hidden: what a player can see.
  bool isShown() const;
  // Opacity cascades: what is drawn is the product of the opacities up the tree.
  void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return zOrder_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& getName() const { return name_; }

  // ---- actions
  Action* runAction(std::unique_ptr<Action> action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // ---- per-frame update and timers. Every timer follows one rule: it fires when its
  // interval has elapsed, carrying the remainder, but at most once per step.
  using TimerFn = std::function<void(float dt)>;
  // Fires every `interval` seconds; `repeat` more times after the first (kForever: endless);
  // the first firing comes after `delay` (when > 0) or after one interval.
  void schedule(const std::string& key, float interval, TimerFn fn, int repeat = kForever,
                float delay = 0);
  void scheduleOnce(const std::string& key, float delay, TimerFn fn);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllTimers();
  // Calls update(dt) every step.
  void scheduleUpdate();
  void unscheduleUpdate();
  bool isUpdateScheduled() const { return updateScheduled_; }
  virtual void update(float dt) {}

  // Pausing a node pauses its actions and timers (not its children's).
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void pauseRecursive();
  void resumeRecursive();

  // ---- input. Listeners belong to their node and act only while it is running.
  TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
  KeyListener* addKeyListener(std::unique_ptr<KeyListener> listener);
  void removeListeners();

  // ---- lifecycle hooks, called when the node joins or leaves the running scene.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish() {}
  virtual void onExit();

  // ---- engine internals
  // Draws itself (content space → output through ctx); children are drawn by visit.
  virtual void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {}
  virtual void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity);
  // One fixed step for this node's timers, update and actions (not its children).
  void stepSelf(float dt);
  // Steps the whole subtree in drawing order; safe against changes made by callbacks.
  void stepTree(float dt);
  // Nothing stepSelf would run: paused, or no update, timer or action.
  bool idle() const {
    return paused_ || (!updateScheduled_ && timers_.empty() && actions_.empty() && pendingActions_.empty());
  }
  // What stepTree would do anything for: work of its own, children to sort, or a
  // child that may need a step. A parent steps only the children that may.
  bool needsStep() const { return mayHaveWork_ || childrenDirty_ || (!busy_.empty() && anyBusyChild()); }
  // Children in drawing order (z-order, then order of arrival).
  void sortChildren();
  static void destroyOrphans();
  static size_t liveNodeCount();

 protected:
  void trackAsOrphan();
  // For a node that owns another node outside its child list (a clipping node's stencil):
  // hold=true keeps a detached node from being destroyed at the end of the frame (the
  // owner deletes it); hold=false hands it back to that end-of-frame destruction.
  static void holdOutsideTree(Node* n, bool hold);
  void setRunningRecursive(bool running);

  Node* parent_ = nullptr;
  bool running_ = false;
  // False only while idle() holds: set by everything that can end idleness (an
  // action, a timer, the update, resume), cleared by a step that finds the node idle.
  bool mayHaveWork_ = false;
  bool paused_ = false;
  bool childrenDirty_ = false;
  std::vector<Node*> children_;

 private:
  friend class Director;
  struct Timer;
  struct ActionSlot;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<ActionSlot> actions_;
  std::vector<std::unique_ptr<Action>> pendingActions_;
  bool updateScheduled_ = false;
  bool stepping_ = false;
  // Steps that pass unseen (every action quiet, no timer, no update): each is
  // only counted (owed_) and taken, in order, before anything else touches the
  // actions (settle), so a long wait costs a count per step.
  unsigned asleep_ = 0;
  unsigned owed_ = 0;
  float sleepDt_ = 0;
  // Set once the actions as they are now have been asked whether they are quiet;
  // asked again when one is added or one ends.
  bool quietAsked_ = false;
  void settle() {
    if (asleep_ | owed_) wakeUp();
  }
  void wakeUp();
  void fallAsleep(float dt);
  void stepTimers(float dt);

  // The children that may need a step, so that a parent's step costs nothing for
  // the idle ones (most of a tall board). Bit i stands for children_[i]; it is set
  // whenever that child comes to need a step (wake) and cleared by the parent's
  // step once the child no longer does, so it may be set for an idle child but is
  // never clear for one that needs a step.
  std::vector<uint64_t> busy_;
  // The step over this node's children under way (see stepTree), or nullptr.
  struct ChildWalk;
  ChildWalk* walk_ = nullptr;
  // Where this node stood in its parent's children when last looked up: a hint
  // that saves the search while it is still right.
  size_t slot_ = 0;
  bool anyBusyChild() const;
  // Tells the ancestors that this node may need a step now.
  void wake();
  // Sets a child's bit; false when it was set already (its ancestors know).
  bool markBusy(Node* child);
  size_t indexOfChild(Node* child);
  // Before the children are reordered or one is taken out during a step over them.
  void freezeWalk();
  // Clears the bits of these children, found idle by a walk that was frozen.
  void clearIdle(const std::vector<Node*>& idle);

 protected:
  Vec2 position_;
  Vec2 anchor_{0, 0};
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  int zOrder_ = 0;
  unsigned arrival_ = 0;
  int tag_ = -1;
  std::string name_;

 private:
  std::vector<std::unique_ptr<TouchListener>> touchListeners_;
  std::vector<std::unique_ptr<KeyListener>> keyListeners_;
};

// A scene: the root of what the director runs. Its content size is the visible design size.
class Scene : public Node {
 public:
  static Scene* create() { return make<Scene>(); }
  Scene();
  const char* className() const override { return "Scene"; }
  // Extra state a scene adds to the scripted driver's dump, as members of its object.
  virtual void dumpState(JsonObject& /*out*/) const {}
};

// A layer fills the visible design area.
class Layer : public Node {
 public:
  static Layer* create() { return make<Layer>(); }
  Layer();
  const char* className() const override { return "Layer"; }
};

// A layer filled with one colour. The colour's alpha is the fill's own: it does not
// cascade, so what is put on a veil is drawn at its own opacity.
class LayerColor : public Layer {
 public:
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, float width, float height);
  explicit LayerColor(Color4B color);
  const char* className() const override { return "LayerColor"; }
  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  uint8_t getFillAlpha() const { return fillAlpha_; }

 private:
  uint8_t fillAlpha_ = 255;
};

}  // namespace eng
