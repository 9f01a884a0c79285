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
