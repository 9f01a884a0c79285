#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace eng;

using TimersTest = EngineTest;

TEST_F(TimersTest, FireOnTheirIntervalAndAtMostOncePerStep) {
  struct Case {
    float interval;
    int steps;
    int expected;
  };
  // 1/60 s steps: intervals shorter than a step still fire only once per step.
  const Case cases[] = {{0.01f, 60, 60}, {0.015f, 60, 60}, {1.0f / 60, 60, 60}, {0.1f, 60, 10},
                        {0.5f, 60, 2},   {1.0f, 59, 0},    {1.0f, 60, 1},       {0.025f, 60, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    Node* n = Node::create();
    scene_->addChild(n);
    int fired = 0;
    n->schedule("t", c.interval, [&](float) { ++fired; });
    steps(c.steps);
    EXPECT_EQ(fired, c.expected);
    n->removeFromParent();
  }
}

TEST_F(TimersTest, RepeatDelayAndOnce) {
  Node* n = Node::create();
  scene_->addChild(n);
  std::vector<long long> at;
  auto frame = [] { return Director::instance().frameCount(); };
  long long start = frame();
  n->schedule("r", 0.25f, [&](float) { at.push_back(frame() - start); }, 2, 0.5f);
  int once = 0;
  n->scheduleOnce("o", 0.2f, [&](float) { ++once; });
  steps(120);
  EXPECT_EQ(at, (std::vector<long long>{30, 45, 60}));
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(n->isScheduled("r"));
}

TEST_F(TimersTest, ATimerCanUnscheduleAndRescheduleItself) {
  Node* n = Node::create();
  scene_->addChild(n);
  int fired = 0;
  std::function<void(float)> check = [&](float) {
    ++fired;
    n->unschedule("check");
    if (fired < 3) n->schedule("check", 0.5f, check);
  };
  n->schedule("check", 0.5f, check);
  steps(300);
  EXPECT_EQ(fired, 3);
}

TEST_F(TimersTest, UpdateRunsEveryStepUntilUnscheduled) {
  struct Counter : Node {
    int n = 0;
    void update(float) override {
      if (++n == 5) unscheduleUpdate();
    }
  };
  auto* c = Node::make<Counter>();
  scene_->addChild(c);
  c->scheduleUpdate();
  steps(20);
  EXPECT_EQ(c->n, 5);
}

// A leaf with nothing to run is passed over without a call; whatever gives it
// work, from wherever, must have it stepped exactly as if it were visited each
// step: in the same step when woken by a sibling stepped before it, in the next
// when woken by one after it.
TEST_F(TimersTest, AnIdleLeafGivenWorkAnyWayIsSteppedAsIfVisitedEveryStep) {
  struct Counter : Node {
    int updates = 0;
    void update(float) override { ++updates; }
  };
  enum class Wake { UpdateFromSiblingBefore, UpdateFromSiblingAfter, TimerAfterGoingIdle, ResumeWithUpdate };
  struct Case {
    const char* name;
    Wake wake;
    int afterOne, afterTwo;  // updates after one and after two more steps
  };
  const Case cases[] = {{"update, woken by a sibling before it", Wake::UpdateFromSiblingBefore, 1, 3},
                        {"update, woken by a sibling after it", Wake::UpdateFromSiblingAfter, 0, 2},
                        {"a timer after its last one fired", Wake::TimerAfterGoingIdle, 0, 1},
                        {"resumed with its update scheduled", Wake::ResumeWithUpdate, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* before = Node::create();
    auto* leaf = Node::make<Counter>();
    auto* after = Node::create();
    scene_->addChild(before, 0);
    scene_->addChild(leaf, 1);
    scene_->addChild(after, 2);
    int fired = 0;
    if (c.wake == Wake::TimerAfterGoingIdle) leaf->scheduleOnce("first", 0, [&](float) { ++fired; });
    if (c.wake == Wake::ResumeWithUpdate) {
      leaf->scheduleUpdate();
      leaf->pause();
    }
    steps(3);  // idle (or paused) by now: passed over
    EXPECT_EQ(leaf->updates, 0);
    switch (c.wake) {
      case Wake::UpdateFromSiblingBefore:
        before->scheduleOnce("wake", 0, [&](float) { leaf->scheduleUpdate(); });
        break;
      case Wake::UpdateFromSiblingAfter:
        after->scheduleOnce("wake", 0, [&](float) { leaf->scheduleUpdate(); });
        break;
      case Wake::TimerAfterGoingIdle:
        EXPECT_EQ(fired, 1);
        leaf->scheduleOnce("second", 1.5f / 60, [&](float) { ++fired; ++leaf->updates; });
        break;
      case Wake::ResumeWithUpdate:
        leaf->resume();
        break;
    }
    steps(1);
    EXPECT_EQ(leaf->updates, c.afterOne);
    steps(2);
    EXPECT_EQ(leaf->updates, c.afterTwo);
    for (Node* n : {before, static_cast<Node*>(leaf), after}) n->removeFromParent();
  }
}
