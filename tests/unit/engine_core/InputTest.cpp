/*
 * Feeds touches and back-key presses straight into the input dispatcher and checks which listeners
 * hear them and in what order. Nodes in the fixture's scene own the listeners, and each handler
 * logs a name, so a whole exchange can be compared as one list. Dispatch itself needs no frame;
 * steps(1) is used only to have a removed node destroyed.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {
struct Recorder {
  std::vector<std::string> log;
  // claim is what onBegan returns: a listener that declines gets no moved or ended events for that
  // touch. The handlers hold a pointer to this Recorder, so it must outlive any event sent to
  // them. The node takes ownership, and the returned pointer only refers to the listener.
  TouchListener* attach(Node* n, const std::string& name, int priority, bool swallow, bool claim) {
    auto l = std::make_unique<TouchListener>(priority, swallow);
    l->onBegan = [this, name, claim](const Touch&) {
      log.push_back(name + ".began");
      return claim;
    };
    l->onMoved = [this, name](const Touch&) { log.push_back(name + ".moved"); };
    l->onEnded = [this, name](const Touch&) { log.push_back(name + ".ended"); };
    return n->addTouchListener(std::move(l));
  }
};
}  // namespace

using InputTest = EngineTest;

TEST_F(InputTest, PriorityOrderSwallowingAndClaiming) {
  Recorder r;
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  scene_->addChild(a);
  scene_->addChild(b);
  scene_->addChild(c);
  // Lower numbers go first, so -5, 0 and 10 are asked in that order whatever the order of adding.
  // A listener that declines swallows nothing even with swallow set, so the touch still reaches
  // "low".
  r.attach(a, "low", 10, true, true);
  r.attach(b, "high", -5, false, true);    // claims without swallowing
  r.attach(c, "picky", 0, true, false);    // declines
  auto& in = InputDispatcher::instance();
  in.touchBegan({1, 1});
  in.touchMoved({2, 2});
  in.touchEnded({3, 3});
  EXPECT_EQ(r.log, (std::vector<std::string>{"high.began", "picky.began", "low.began", "high.moved", "low.moved",
                                             "high.ended", "low.ended"}));
}

TEST_F(InputTest, ASwallowingClaimerHidesTheTouchFromLaterListeners) {
  Recorder r;
  Node* a = Node::create();
  Node* b = Node::create();
  scene_->addChild(a);
  scene_->addChild(b);
  r.attach(a, "screen", 0, true, true);
  r.attach(b, "dialog", 0, true, true);  // same priority, added later: first
  auto& in = InputDispatcher::instance();
  in.touchBegan({1, 1});
  in.touchEnded({1, 1});
  EXPECT_EQ(r.log, (std::vector<std::string>{"dialog.began", "dialog.ended"}));
}

TEST_F(InputTest, ListenersOfDetachedOrDestroyedNodesGetNothing) {
  Recorder r;
  Node* a = Node::create();
  scene_->addChild(a);
  r.attach(a, "gone", 0, true, true);
  a->removeFromParent();
  auto& in = InputDispatcher::instance();
  // Until the next step the node is detached but not yet destroyed, and its listener must already
  // be silent.
  in.touchBegan({1, 1});
  in.touchEnded({1, 1});
  steps(1);  // destroyed now
  in.touchBegan({1, 1});
  in.touchEnded({1, 1});
  EXPECT_TRUE(r.log.empty());
}

TEST_F(InputTest, AClaimerRemovedMidTouchGetsNoMoreEvents) {
  for (bool frameEnds : {true, false}) {  // destroyed, or only detached so far
    SCOPED_TRACE(frameEnds);
    Recorder r;
    Node* a = Node::create();
    scene_->addChild(a);
    r.attach(a, "a", 0, true, true);
    auto& in = InputDispatcher::instance();
    in.touchBegan({1, 1});
    a->removeFromParent();
    if (frameEnds) steps(1);
    in.touchMoved({2, 2});
    in.touchEnded({2, 2});
    EXPECT_EQ(r.log, (std::vector<std::string>{"a.began"}));
    steps(1);
  }
}

TEST_F(InputTest, BackKeyGoesToTheMostRecentlyEnabledListenerOnScreen) {
  std::vector<std::string> got;
  auto make = [&](Node* n, const std::string& name) {
    auto k = std::make_unique<KeyListener>();
    k->onBack = [&got, name] { got.push_back(name); };
    return n->addKeyListener(std::move(k));
  };
  Node* screen = Node::create();
  Node* dialog = Node::create();
  scene_->addChild(screen);
  scene_->addChild(dialog);
  KeyListener* ks = make(screen, "screen");
  make(dialog, "dialog");
  auto& in = InputDispatcher::instance();
  in.backKey();
  dialog->setVisible(false);  // no longer on screen
  in.backKey();
  dialog->setVisible(true);
  // The listener was never disabled, so this call must still renew its place. The dialog is
  // visible again, yet the third press goes to the screen.
  ks->setEnabled(true);  // re-enabled: most recent now
  in.backKey();
  EXPECT_EQ(got, (std::vector<std::string>{"dialog", "screen", "screen"}));
}

TEST_F(InputTest, AHandlerMayRemoveItsOwnListenersMidEvent) {
  // Each handler drops its node's listeners and then still uses what it captured.
  enum When { Began, Moved, Ended, Back };
  for (When when : {Began, Moved, Ended, Back}) {
    SCOPED_TRACE(when);
    std::vector<std::string> log;
    Node* n = Node::create();
    scene_->addChild(n);
    auto l = std::make_unique<TouchListener>();
    std::string name = "self";
    // name is copied into the handler. If removeListeners() freed the running handler at once, the
    // push_back after it would read freed memory.
    auto handle = [&log, n, name, when](When now) {
      if (now == when) n->removeListeners();
      log.push_back(name);
    };
    l->onBegan = [handle](const Touch&) {
      handle(Began);
      return true;
    };
    l->onMoved = [handle](const Touch&) { handle(Moved); };
    l->onEnded = [handle](const Touch&) { handle(Ended); };
    n->addTouchListener(std::move(l));
    auto k = std::make_unique<KeyListener>();
    k->onBack = [handle] { handle(Back); };
    n->addKeyListener(std::move(k));
    auto& in = InputDispatcher::instance();
    // Each when stops the log at a known length. With Moved, the log holds this back key, began
    // and moved, so 3, which is 1 + 2; with Back, this first call is the only entry.
    in.backKey();
    in.touchBegan({1, 1});
    in.touchMoved({2, 2});
    in.touchEnded({2, 2});
    in.backKey();
    in.touchBegan({1, 1});
    in.touchEnded({1, 1});
    // Everything up to and including the removing call, nothing after it.
    EXPECT_EQ(log.size(), when == Back ? 1u : static_cast<size_t>(when) + 2);
    n->removeFromParent();
    steps(1);
  }
}
