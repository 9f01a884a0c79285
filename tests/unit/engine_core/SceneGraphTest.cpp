/*
 * Checks how nodes live, move, order and transform within a running scene, stepping the director
 * by hand through the fixture's steps(). Lifetime tests count live nodes before creating their own
 * and compare afterwards, so nodes the fixture already holds do not matter. Removal, scene
 * replacement and scheduled callbacks take effect as steps run, so the checks made before and
 * after a step differ on purpose.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/actions/Action.h"

using namespace eng;

using SceneGraphTest = EngineTest;

TEST_F(SceneGraphTest, ANodeRemovedInItsOwnCallbackLivesUntilTheFrameEnds) {
  size_t before = Node::liveNodeCount();
  Node* n = Node::create();
  Node* child = Node::create();
  n->addChild(child);
  scene_->addChild(n);
  bool touchedAfterRemoval = false;
  n->runAction(sequence(delay(0.05f), callFunc([&] {
                          n->removeFromParent();
                          // Still valid inside the callback that removed it.
                          n->setPosition(1, 2);
                          child->setTag(7);
                          touchedAfterRemoval = n->getPositionX() == 1 && child->getTag() == 7;
                        })));
  // At 60 steps a second two steps are about 0.033 s, short of the 0.05 s delay, so both nodes
  // still count. Two more steps pass the delay, and by then the removed node and its child are
  // gone.
  steps(2);
  EXPECT_EQ(Node::liveNodeCount(), before + 2);
  steps(2);
  EXPECT_TRUE(touchedAfterRemoval);
  EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(SceneGraphTest, ANodeMovedToAnotherParentWithinAFrameSurvives) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* n = Node::create();
  scene_->addChild(a);
  scene_->addChild(b);
  a->addChild(n);
  n->removeFromParent();
  // The new parent must take the node before the step below ends, since a node without a parent is
  // destroyed then.
  b->addChild(n);
  steps(1);
  EXPECT_EQ(n->getParent(), b);
  EXPECT_TRUE(n->isRunning());
}

TEST_F(SceneGraphTest, NodesNeverAddedAreDestroyedAtTheEndOfTheFrame) {
  size_t before = Node::liveNodeCount();
  Node::create();
  // Two nodes here and one above make the three; the child has a parent, but that parent is itself
  // never added, so both go.
  Node::create()->addChild(Node::create());
  EXPECT_EQ(Node::liveNodeCount(), before + 3);
  steps(1);
  EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(SceneGraphTest, ReplacingTheSceneHappensAtTheEndOfTheStep) {
  Scene* next = Scene::create();
  bool entered = false;
  struct Probe : Node {
    bool* flag;
    explicit Probe(bool* f) : flag(f) {}
    void onEnter() override { *flag = true; }
  };
  next->addChild(Node::make<Probe>(&entered));
  Director::instance().replaceScene(next);
  EXPECT_EQ(Director::instance().runningScene(), scene_);
  EXPECT_FALSE(entered);
  steps(1);
  EXPECT_EQ(Director::instance().runningScene(), next);
  EXPECT_TRUE(entered);
}

TEST_F(SceneGraphTest, ChildrenDrawAndStepInZOrderThenArrival) {
  std::vector<int> order;
  auto add = [&](int z, int id) {
    Node* n = Node::create();
    n->setTag(id);
    scene_->addChild(n, z);
    // The id is captured by value because the callback runs in a later step, after this lambda has
    // returned.
    n->scheduleOnce("o", 0, [&order, id](float) { order.push_back(id); });
  };
  add(5, 1);
  add(-1, 2);
  add(5, 3);
  add(0, 4);
  // No frame is drawn in between (headless): stepping alone must keep the order.
  steps(1);
  // By z: id 2 at -1, id 4 at 0, then 1 and 3, which tie at 5 and keep the order they were added.
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
  order.clear();
  scene_->getChildByTag(4)->setLocalZOrder(9);
  for (Node* c : scene_->getChildren()) {
    int id = c->getTag();
    c->scheduleOnce("o", 0, [&order, id](float) { order.push_back(id); });
  }
  steps(1);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(SceneGraphTest, TransformsConvertBetweenSpaces) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  parent->setRotation(90);  // clockwise
  scene_->addChild(parent);
  Node* child = Node::create();
  child->setPosition(10, 0);
  parent->addChild(child);
  Vec2 w = child->convertToWorldSpace({0, 0});
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 80, 1e-3);  // 10 to the right, turned clockwise, doubled: 20 down
  Vec2 back = child->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);

  Node* box = Node::create();
  box->setContentSize({40, 20});
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(50, 50);
  // The anchor is the middle, so the origin is 50 - 0.5 * 40 = 30 across and 50 - 0.5 * 20 = 40
  // up.
  EXPECT_EQ(box->getBoundingBox(), (Rect{30, 40, 40, 20}));
}

TEST_F(SceneGraphTest, ANodeCannotBecomeItsOwnAncestor) {
  size_t before = Node::liveNodeCount();
  Node* a = Node::create();
  Node* b = Node::create();
  scene_->addChild(a);
  a->addChild(b);
  // The cast gives both list elements one type, which the braced list needs to be deduced.
  for (Node* bad : {a, static_cast<Node*>(scene_)}) {
    b->addChild(bad);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), scene_);
    EXPECT_EQ(b->getScene(), scene_);
  }
  a->removeFromParent();
  steps(1);
  // A refused addChild must leave no extra hold on a node: one would keep the count above its
  // start.
  EXPECT_EQ(Node::liveNodeCount(), before);
}
