// Waits that nothing sees are slept through: a node whose actions are all quiet
// only counts its steps and takes them later, together. What it then does, and
// on which step, must be what stepping it one step at a time does.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"
#include "engine/nodes/ParticleSystem.h"

using namespace eng;

namespace {

using QuietStepsTest = EngineTest;

struct Kind {
  const char* name;
  // Builds the action; `mark` records a callback.
  std::function<ActionPtr(std::function<void()> mark)> make;
};

const Kind kKinds[] = {
    {"one delay", [](auto mark) { return sequence(delay(1.3f), callFunc(mark)); }},
    {"delays in turn",
     [](auto mark) { return sequence(delay(0.7f), callFunc(mark), delay(2.05f), delay(0.01f), callFunc(mark)); }},
    {"a long wait", [](auto mark) { return sequence(delay(97.3f), callFunc(mark)); }},
    {"a move, then a wait",
     [](auto mark) { return sequence(moveBy(0.4f, {10, 0}), delay(0.9f), callFunc(mark), moveBy(0.2f, {0, 5})); }},
    {"waits in a repeat", [](auto mark) { return repeat(sequence(delay(0.55f), callFunc(mark)), 3); }},
    {"a wait shorter than a step", [](auto mark) { return sequence(delay(0.004f), callFunc(mark)); }},
};

// The steps after which each callback ran.
using Marks = std::vector<int>;

// An action's quiet steps, taken at once, leave it where taking them one by
// one does, and none of those single steps shows anything.
TEST_F(QuietStepsTest, QuietStepsTakenAtOnceEqualTheSameStepsOneByOne) {
  for (const Kind& kind : kKinds)
    for (float dt : {1.0f / 60, 1.0f / 30, 0.01f}) {
      SCOPED_TRACE(kind.name);
      SCOPED_TRACE(dt);
      Node* one = Node::create();
      Node* all = Node::create();
      int step = 0;
      Marks oneMarks, allMarks;
      ActionPtr a = kind.make([&] { oneMarks.push_back(step); });
      ActionPtr b = kind.make([&] { allMarks.push_back(step); });
      a->start(one);
      b->start(all);
      int quiet = 0;
      while (!a->isDone() && step < 20000) {
        const unsigned q = a->quietSteps(dt);
        if (q > 0) {
          b->passQuietly(dt, q);
          const size_t before = oneMarks.size();
          for (unsigned k = 0; k < q; ++k, ++step) {
            a->step(dt);
            ASSERT_FALSE(a->isDone());
            ASSERT_EQ(oneMarks.size(), before);
            ASSERT_EQ(one->getPosition(), all->getPosition());
          }
          quiet += static_cast<int>(q);
        }
        ++step;
        a->step(dt);
        b->step(dt);
        ASSERT_EQ(a->isDone(), b->isDone());
        ASSERT_EQ(one->getPosition(), all->getPosition());
      }
      EXPECT_TRUE(a->isDone());
      EXPECT_FALSE(oneMarks.empty());
      EXPECT_EQ(oneMarks, allMarks);
      if (kind.make([] {})->duration() > 1) EXPECT_GT(quiet, 0);
      for (Node* n : {one, all}) n->removeFromParent();
    }
}

// The same through a node that sleeps, touched while it sleeps: the steps on
// which its callbacks run are those of the action stepped alone.
TEST_F(QuietStepsTest, ASleepingNodeTouchedMidWaitActsOnTheSameSteps) {
  constexpr float kLong = 1.0f / 30;
  enum class Touch { None, PauseForTwentySteps, AnotherAction, LongerSteps, StopAtStepSixty };
  struct Case {
    const char* name;
    Touch touch;
  };
  const Case cases[] = {{"untouched", Touch::None},
                        {"paused for twenty steps", Touch::PauseForTwentySteps},
                        {"given another action", Touch::AnotherAction},
                        {"stepped with longer steps a while", Touch::LongerSteps},
                        {"stopped", Touch::StopAtStepSixty}};
  for (const Kind& kind : kKinds)
    for (const Case& c : cases) {
      SCOPED_TRACE(kind.name);
      SCOPED_TRACE(c.name);
      int step = 0;
      Marks alone, slept, extraAlone, extraSlept;
      // Alone: the action stepped by hand, with the same pauses and steps.
      Node* bare = Node::create();
      ActionPtr a = kind.make([&] { alone.push_back(step); });
      a->start(bare);
      ActionPtr extraA;
      // Slept: the same on a node in the scene, behind a sibling that touches it
      // in the middle of the step.
      Node* toucher = Node::create();
      Node* n = Node::create();
      scene_->addChild(toucher, 0);
      scene_->addChild(n, 1);
      n->runAction(kind.make([&] { slept.push_back(step); }));
      bool paused = false, stopped = false;
      for (step = 1; step <= 6000; ++step) {
        const float dt = c.touch == Touch::LongerSteps && step >= 20 && step < 90 ? kLong : Director::kStep;
        auto touch = [&] {
          if (c.touch == Touch::PauseForTwentySteps && step == 45) {
            n->pause();
            paused = true;
          }
          if (c.touch == Touch::PauseForTwentySteps && step == 65) {
            n->resume();
            paused = false;
          }
          if (c.touch == Touch::AnotherAction && step == 50) {
            n->runAction(sequence(delay(0.75f), callFunc([&] { extraSlept.push_back(step); })));
            extraA = sequence(delay(0.75f), callFunc([&] { extraAlone.push_back(step); }));
            extraA->start(bare);
          }
          if (c.touch == Touch::StopAtStepSixty && step == 60) {
            n->stopAllActions();
            stopped = true;
          }
        };
        toucher->scheduleOnce("touch", 0, [&](float) { touch(); });
        scene_->stepTree(dt);
        if (!paused && !stopped) {
          if (!a->isDone()) a->step(dt);
          if (extraA && !extraA->isDone()) extraA->step(dt);
        }
      }
      EXPECT_EQ(slept, alone);
      EXPECT_EQ(extraSlept, extraAlone);
      if (c.touch == Touch::AnotherAction) EXPECT_EQ(extraSlept.size(), 1u);
      EXPECT_EQ(n->getPosition(), bare->getPosition());
      for (Node* x : {bare, toucher, n}) x->removeFromParent();
    }
}

// A stopped effect with nothing left waits without its update until it is
// reset; told to remove itself when spent, it still goes at its next step.
TEST_F(QuietStepsTest, ASpentEffectWaitsUntilResetAndStillRemovesItselfWhenAsked) {
  ParticleConfig config;
  config.maxParticles = 5;
  config.life = 0.25f;
  config.duration = 0.1f;
  auto* fx = ParticleSystem::create(config);
  scene_->addChild(fx);
  fx->stopSystem();
  steps(3);
  EXPECT_EQ(fx->getParticleCount(), 0u);
  // Reset long after: it emits again, as a fresh one does.
  steps(100);
  fx->resetSystem();
  steps(3);
  EXPECT_GT(fx->getParticleCount(), 0u);
  // Spent again, then told to go: gone on the next step.
  steps(60);
  EXPECT_EQ(fx->getParticleCount(), 0u);
  EXPECT_FALSE(fx->isActive());
  EXPECT_EQ(fx->getParent(), scene_);
  fx->setAutoRemoveOnFinish(true);
  steps(1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
