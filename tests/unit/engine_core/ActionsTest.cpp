/*
 * Runs the engine's actions on nodes in a live scene and checks the positions, scales, opacities
 * and callback counts they leave behind. Each test adds a node to the fixture's scene, starts an
 * action on it and advances the director with steps(), where 60 steps make one second, so a 0.5 s
 * action takes 30. The table-driven tests run their cases one after another in the same scene,
 * with a fresh node for each case. Several tests stop, pause or move the node while its action is
 * still running.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/actions/Action.h"

using namespace eng;

using ActionsTest = EngineTest;

TEST_F(ActionsTest, TimedActionsReachTheirEndPointsOnTime) {
  Node* n = Node::create();
  scene_->addChild(n);
  n->setPosition(10, 20);
  n->runAction(moveTo(0.5f, {110, 220}));
  // After 29 of 30 steps x should be near 106.7, so the move must still be short of 110; the 30th
  // step has to land exactly.
  steps(29);
  EXPECT_LT(n->getPositionX(), 110);
  steps(1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 110);
  EXPECT_FLOAT_EQ(n->getPositionY(), 220);
  // The node drops a finished action in the very step that reaches the end, not one step later.
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EveryKindEndsExactlyWhereItShould) {
  struct Case {
    const char* name;
    std::function<ActionPtr()> make;
    std::function<void(Node*)> check;
  };
  // Ends are counted from the start at (100, 100): four rounds of {1, 0} give 104. rotateBy must
  // keep both full turns as 720, while rotateTo is compared modulo 360, because a shorter turn to
  // -90 is as good as 270.
  const Case cases[] = {
      {"moveBy", [] { return moveBy(0.25f, {5, -5}); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(105, 95)); }},
      {"jumpTo lands", [] { return jumpTo(0.3f, {150, 100}, 40, 2); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(150, 100)); }},
      {"bezierBy", [] { return bezierBy(0.2f, {0, 50}, {50, 50}, {50, 0}); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(150, 100)); }},
      {"scaleTo", [] { return scaleTo(0.1f, 2.5f); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 2.5f); }},
      {"scaleBy", [] { return scaleBy(0.1f, 0.5f); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 0.5f); }},
      {"rotateBy", [] { return rotateBy(0.1f, 720); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 720); }},
      {"rotateTo", [] { return rotateTo(0.1f, 270); },
       [](Node* n) { EXPECT_FLOAT_EQ(std::fmod(n->getRotation() + 360, 360.0f), 270); }},
      {"fadeOut", [] { return fadeOut(0.2f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"fadeTo", [] { return fadeTo(0.2f, 100); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
      {"tintTo", [] { return tintTo(0.2f, {10, 20, 30}); },
       [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30})); }},
      {"hide", [] { return hide(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
      {"easeBackIn ends at the target", [] { return easeBackIn(moveTo(0.4f, {0, 0})); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
      {"spawn", [] { return spawn(moveBy(0.1f, {10, 0}), scaleTo(0.3f, 3)); },
       [](Node* n) {
         EXPECT_EQ(n->getPosition(), Vec2(110, 100));
         EXPECT_FLOAT_EQ(n->getScale(), 3);
       }},
      {"repeat", [] { return repeat(moveBy(0.1f, {1, 0}), 4); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(104, 100)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::create();
    scene_->addChild(n);
    n->setPosition(100, 100);
    n->runAction(c.make());
    // One second outlasts the longest case, 0.4 s, so every action has ended before its check.
    steps(60);
    c.check(n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, BackInEasingPullsBackBeforeGoingForward) {
  Node* n = Node::create();
  scene_->addChild(n);
  n->runAction(easeBackIn(moveTo(1.0f, {100, 0})));
  // A quarter of the way in, the back-in curve is still below zero, which puts x behind its start
  // at 0.
  steps(15);
  EXPECT_LT(n->getPositionX(), 0);
  steps(45);
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeAndCallsInOrder) {
  Node* n = Node::create();
  scene_->addChild(n);
  std::vector<int> calls;
  long long calledAt = -1;
  n->runAction(sequence(delay(0.1f), callFunc([&] { calls.push_back(1); }), delay(0.4f), callFunc([&] {
                          calls.push_back(2);
                          calledAt = Director::instance().frameCount();
                        })));
  // Read before the first step, so the difference below counts the steps up to the second
  // callback: 6 for the first delay and 24 for the other.
  long long start = Director::instance().frameCount();
  steps(40);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(calledAt - start, 30);  // 0.5 s in all, not 0.5 s plus rounding per part
}

TEST_F(ActionsTest, RepeatForeverNeverEndsAndStopsOnRequest) {
  Node* n = Node::create();
  scene_->addChild(n);
  int count = 0;
  // Each round takes 6 steps, so 60 steps give 10 calls. The returned pointer is the handle that
  // stopAction needs.
  Action* a = n->runAction(repeatForever(sequence(delay(0.1f), callFunc([&] { ++count; }))));
  steps(60);
  EXPECT_EQ(count, 10);
  n->stopAction(a);
  steps(60);
  EXPECT_EQ(count, 10);
}

TEST_F(ActionsTest, ACallbackThatStopsItsOwnSequenceGoesNoFurther) {
  Node* n = Node::create();
  scene_->addChild(n);
  // The callback stops the sequence from inside that sequence's own step, so the move after it
  // must not start, not even with the time left in this step. Twenty steps would be plenty for a
  // surviving move to reach (50, 50).
  n->runAction(sequence(callFunc([n] { n->stopAllActions(); }), moveTo(0.1f, {50, 50})));
  steps(20);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(ActionsTest, PausedNodesKeepTheirActionsAndTimers) {
  Node* n = Node::create();
  scene_->addChild(n);
  int fired = 0;
  // One unit a step, so the position shows directly how many steps the action has taken.
  n->runAction(moveBy(1.0f, {60, 0}));
  n->schedule("t", 0.5f, [&](float) { ++fired; });
  steps(30);
  n->pause();
  // Two paused seconds: a timer that kept running would fire four more times, and the move would
  // finish.
  steps(120);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
  EXPECT_EQ(fired, 1);
  n->resume();
  steps(30);
  EXPECT_FLOAT_EQ(n->getPositionX(), 60);
  EXPECT_EQ(fired, 2);
}

TEST_F(ActionsTest, AStopFromACallbackHaltsEveryLevelOfNesting) {
  struct Case {
    const char* name;
    // Every shape places stop ahead of mark, so a single mark means that something ran on after
    // the stop.
    std::function<ActionPtr(std::function<void()> stop, std::function<void()> mark)> make;
  };
  const Case cases[] = {
      {"sequence in repeatForever",
       [](auto stop, auto mark) { return repeatForever(sequence(callFunc(stop), callFunc(mark))); }},
      {"sequence in repeat", [](auto stop, auto mark) { return repeat(sequence(callFunc(stop), callFunc(mark)), 3); }},
      {"spawn", [](auto stop, auto mark) { return spawn(callFunc(stop), callFunc(mark)); }},
      {"sequence in spawn in sequence",
       [](auto stop, auto mark) {
         // The stop comes three steps in and has two marks to prevent: the one beside it in the
         // inner sequence and the one that follows the spawn in the outer sequence.
         return sequence(spawn(sequence(delay(0.05f), callFunc(stop), callFunc(mark))), callFunc(mark));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::create();
    scene_->addChild(n);
    int marks = 0;
    n->runAction(c.make([n] { n->stopAllActions(); }, [&marks] { ++marks; }));
    steps(30);
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, FadesStartFromTheOpacityTheNodeHas) {
  struct Case {
    uint8_t start;
    std::function<ActionPtr()> make;
    int halfway;  // opacity after half the time
  };
  const Case cases[] = {
      {0, [] { return fadeOut(0.5f); }, 0},      // already transparent: no flash
      {255, [] { return fadeIn(0.5f); }, 255},   // already opaque: no blink
      {128, [] { return fadeOut(0.5f); }, 64},
      {0, [] { return fadeIn(0.5f); }, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.start) << " to " << c.halfway);
    Node* n = Node::create();
    scene_->addChild(n);
    n->setOpacity(c.start);
    n->runAction(c.make());
    // Starting at the opposite extremes lets the first sample replace both values.
    int lowest = 255, highest = 0;
    // Fifteen steps are half of each 0.5 s fade. Sampling after every step catches a flash that
    // lasts for one step only.
    for (int i = 0; i < 15; ++i) {
      steps(1);
      lowest = std::min<int>(lowest, n->getOpacity());
      highest = std::max<int>(highest, n->getOpacity());
    }
    EXPECT_NEAR(n->getOpacity(), c.halfway, 1);
    // The opacity moves one way only, from where it was.
    EXPECT_GE(std::min(lowest, highest), std::min<int>(c.start, c.halfway) - 1);
    // One unit of slack allows for rounding to whole opacities: from 128 to 64, every sample must
    // lie between 63 and 129.
    EXPECT_LE(std::max(lowest, highest), std::max<int>(c.start, c.halfway) + 1);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, RotateToTurnsTheShorterWayFromAnyAngle) {
  struct Case {
    float from, to, halfTurn;
  };
  // halfTurn is the signed turn at half time. From -350 to 350 the difference is 700, which is -20
  // once whole turns are removed, so half is -10; from -100 to 170 it is 270, or -90, so half is
  // -45.
  const Case cases[] = {{0, 90, 45},      {10, 350, -10},    {350, 10, 10},  {-350, 350, -10},
                        {350, -350, 10},  {720, 90, 45},     {-100, 170, -45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    Node* n = Node::create();
    scene_->addChild(n);
    n->setRotation(c.from);
    n->runAction(rotateTo(1.0f, c.to));
    steps(30);
    // remainder() brings the difference into -180 to 180, so the check holds whether or not the
    // node's angle was wrapped: from 10, both 0 and 360 count as -10.
    EXPECT_NEAR(std::remainder(n->getRotation() - c.from, 360.0f), c.halfTurn, 0.01f);
    steps(30);
    EXPECT_NEAR(std::remainder(n->getRotation() - c.to, 360.0f), 0, 0.01f);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, JumpsRiseAsOftenAsAsked) {
  struct Case {
    int jumps;
    float quarterHeight;  // height above the straight line a quarter of the way
  };
  // A quarter of the way, one jump is a quarter through its arc, 4 * 40 * 0.25 * 0.75 = 30; two
  // jumps are at the top of the first, 40; four have just landed. Zero jumps must give a plain
  // straight move.
  const Case cases[] = {{0, 0}, {1, 30}, {2, 40}, {4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jumps);
    Node* n = Node::create();
    scene_->addChild(n);
    n->runAction(jumpBy(1.0f, {100, 0}, 40, c.jumps));
    steps(15);
    EXPECT_NEAR(n->getPositionY(), c.quarterHeight, 0.5f);
    steps(45);
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, RoundsTooShortToMeasureRepeatOncePerStep) {
  // A round within the time tolerance counts as taking no time; one shorter than a
  // float step could resolve used to spin for ever.
  for (float d : {0.0f, 1e-9f, 5e-5f}) {
    SCOPED_TRACE(d);
    Node* n = Node::create();
    scene_->addChild(n);
    int count = 0;
    n->runAction(repeatForever(sequence(delay(d), callFunc([&count] { ++count; }))));
    // Ten steps must give exactly ten calls, so no step skips a round or fits in a second one.
    steps(10);
    EXPECT_EQ(count, 10);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, ACallbackThatPausesItsNodeHoldsTheRestUntilResumed) {
  struct Case {
    const char* name;
    std::function<ActionPtr(std::function<void()> pause)> make;
  };
  // A delay of 0.09 s ends inside the sixth step with 0.01 s left over. If the move used that time
  // despite the pause, the node would already be at 0.6 instead of 0.
  const Case cases[] = {
      {"sequence", [](auto pause) { return sequence(callFunc(pause), moveBy(0.5f, {30, 0})); }},
      {"sequence in repeat",
       [](auto pause) { return repeat(sequence(delay(0.09f), callFunc(pause), moveBy(0.5f, {30, 0})), 1); }},
      {"spawn", [](auto pause) { return spawn(callFunc(pause), moveBy(0.5f, {30, 0})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::create();
    scene_->addChild(n);
    n->runAction(c.make([n] { n->pause(); }));
    steps(20);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    n->resume();
    // Forty steps cover the whole 0.5 s move, which has to start from its beginning after the
    // resume.
    steps(40);
    EXPECT_EQ(n->getPosition(), Vec2(30, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, MovementComposesWithOutsideMoves) {
  // A bubble nudged by an action while the board under it scrolls ends up shifted by
  // the scroll, not back where the nudge began.
  struct Case {
    const char* name;
    std::function<ActionPtr()> make;
    Vec2 end;  // without the outside move
  };
  const Case cases[] = {
      {"moveBy", [] { return moveBy(0.5f, {10, 0}); }, {110, 100}},
      {"moveTo", [] { return moveTo(0.5f, {150, 150}); }, {150, 150}},
      {"jumpBy", [] { return jumpBy(0.5f, {0, 0}, 20, 1); }, {100, 100}},
      {"bezierTo", [] { return bezierTo(0.5f, {100, 200}, {200, 200}, {200, 100}); }, {200, 100}},
      {"there and back", [] { return sequence(moveBy(0.25f, {0, 8}), moveBy(0.25f, {0, -8})); }, {100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::create();
    scene_->addChild(n);
    n->setPosition(100, 100);
    n->runAction(c.make());
    // The scroll goes on for ten steps after the 0.5 s actions end and adds up to 40 units, so
    // moveTo's y of 150 must finish at 110.
    for (int i = 0; i < 40; ++i) {
      n->setPositionY(n->getPositionY() - 1);  // the scroll, one unit a step
      steps(1);
    }
    EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), c.end.y - 40, 1e-3);
  }
}
