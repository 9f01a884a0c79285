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
    {"a wait, a fall and a call in one", [](auto mark) { return waitThenEaseBackInMoveTo(1.6f, 0.8f, {3, -40}, mark); }},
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

namespace {

// The one action a falling bubble runs is the sequence it stands for, step for
// step: the same places, the same step for its call and its end, with the
// node moved from outside, paused, or paused by the call itself.
TEST_F(QuietStepsTest, TheWaitMoveAndCallInOneActionIsTheSequenceItStandsFor) {
  enum class Meddle { None, MovedMidway, PausedMidway, CallPauses };
  struct Case {
    const char* name;
    float wait, duration;
    Meddle meddle;
  };
  const Case cases[] = {{"plain", 0.35f, 2.7f, Meddle::None},
                        {"no wait", 0, 1.1f, Meddle::None},
                        {"no move", 0.4f, 0, Meddle::None},
                        {"a wait shorter than a step", 0.004f, 0.5f, Meddle::None},
                        {"a long fall", 0.5f, 12.75f, Meddle::None},
                        {"moved from outside on the way", 0.2f, 1.5f, Meddle::MovedMidway},
                        {"paused on the way", 0.3f, 1.5f, Meddle::PausedMidway},
                        {"its call pauses the node", 0.1f, 0.6f, Meddle::CallPauses}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parts = Node::create();
    Node* one = Node::create();
    scene_->addChild(parts);
    scene_->addChild(one);
    int step = 0;
    Marks partsCalled, oneCalled;
    for (Node* n : {parts, one}) n->setPosition(40, 700);
    const Vec2 to{40, 60};
    auto call = [&](Node* n, Marks& marks) {
      return [&, n] {
        marks.push_back(step);
        if (c.meddle == Meddle::CallPauses) n->pause();
      };
    };
    parts->runAction(sequence(delay(c.wait), easeBackIn(moveTo(c.duration, to)), callFunc(call(parts, partsCalled))));
    one->runAction(waitThenEaseBackInMoveTo(c.wait, c.duration, to, call(one, oneCalled)));
    for (step = 1; step <= 1200; ++step) {
      for (Node* n : {parts, one}) {
        if (c.meddle == Meddle::MovedMidway && step == 40) n->setPosition(n->getPosition() + Vec2{7, 3});
        if (c.meddle == Meddle::PausedMidway && step == 30) n->pause();
        if (c.meddle == Meddle::PausedMidway && step == 50) n->resume();
        if (c.meddle == Meddle::CallPauses && step == 1000) n->resume();
      }
      steps(1);
      ASSERT_EQ(parts->getPosition(), one->getPosition()) << "step " << step;
      ASSERT_EQ(parts->getNumberOfRunningActions(), one->getNumberOfRunningActions()) << "step " << step;
    }
    EXPECT_EQ(partsCalled.size(), 1u);
    EXPECT_EQ(oneCalled, partsCalled);
    EXPECT_EQ(one->getPosition(), to + (c.meddle == Meddle::MovedMidway ? Vec2{7, 3} : Vec2{}));
    EXPECT_EQ(one->getNumberOfRunningActions(), 0u);
    for (Node* n : {parts, one}) n->removeFromParent();
  }
}

}  // namespace
