// The director's real-time advance, on a clock the test moves by hand.
#include <vector>

#include "EngineFixture.h"

namespace {

class RealTimeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Director::instance().setClock([this] { return now_; });
    eng::Director::instance().advanceRealTime();  // starts the count at 0
  }
  // Moves the clock on and lets the director catch up; returns the steps taken.
  int after(double seconds) {
    now_ += seconds;
    return eng::Director::instance().advanceRealTime();
  }
  double now_ = 100;
  static constexpr double kStep = 1.0 / 60;
};

TEST_F(RealTimeTest, StepsFollowTheElapsedTimeAndCarryTheRemainder) {
  struct Case {
    double elapsed;
    int steps;  // after the previous rows' remainders
  };
  // 0.5 + 0.5 + 1 + 0.75 + 0.25 + 2.9 steps of time.
  const std::vector<Case> cases = {{0.5 * kStep, 0}, {0.5 * kStep, 1}, {kStep, 1},
                                   {0.75 * kStep, 0}, {0.25 * kStep, 1}, {2.9 * kStep, 2}};
  long long frames = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after(cases[i].elapsed), cases[i].steps);
    frames += cases[i].steps;
    EXPECT_EQ(eng::Director::instance().frameCount(), frames);
  }
  // The 0.9 left over shows in the time to the next step.
  EXPECT_NEAR(eng::Director::instance().timeToNextStep(), 0.1 * kStep, 1e-6);
  EXPECT_EQ(after(0.1 * kStep), 1);
  // A long stretch of frames at exactly the step rate: one step each, never drifting.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(after(kStep), 1) << i;
}

TEST_F(RealTimeTest, AStallIsMadeUpByAtMostTheCapAndTheRestDropped) {
  EXPECT_EQ(after(3.0), eng::Director::kMaxCatchUpSteps);
  // Nothing of the stall is left to replay: the next frame is an ordinary one.
  EXPECT_EQ(after(kStep), 1);
  EXPECT_EQ(after(0.0), 0);
  // A clock that goes backwards (a host's mistake) takes no steps and no time.
  EXPECT_EQ(after(-1.0), 0);
  EXPECT_EQ(after(kStep), 1);
}

TEST_F(RealTimeTest, TheHookRunsBeforeEveryStepAlsoWhilePausedAndCanStop) {
  auto& d = eng::Director::instance();
  int hooks = 0;
  auto hook = [&] {
    ++hooks;
    return true;
  };
  now_ += 3 * kStep;
  EXPECT_EQ(d.advanceRealTime(hook), 3);
  EXPECT_EQ(hooks, 3);
  EXPECT_EQ(d.frameCount(), 3);

  // Paused: the hook still runs (scripted input goes on), game time does not.
  d.pause();
  now_ += 2 * kStep;
  EXPECT_EQ(d.advanceRealTime(hook), 2);
  EXPECT_EQ(hooks, 5);
  EXPECT_EQ(d.frameCount(), 3);

  // A hook that resumes the director: that step is still skipped, the next one runs.
  now_ += 2 * kStep;
  EXPECT_EQ(d.advanceRealTime([&] {
    d.resume();
    return true;
  }),
            2);
  EXPECT_EQ(d.frameCount(), 4);

  // Stopping early keeps the rest of the time for later.
  now_ += 3 * kStep;
  int allowed = 1;
  EXPECT_EQ(d.advanceRealTime([&] { return allowed-- > 0; }), 1);
  EXPECT_EQ(d.advanceRealTime(), 2);
  EXPECT_EQ(d.frameCount(), 7);
}

TEST_F(RealTimeTest, AnEndedDirectorTakesNoMoreSteps) {
  auto& d = eng::Director::instance();
  d.end();
  EXPECT_EQ(after(3 * kStep), 0);
  EXPECT_EQ(d.frameCount(), 0);
}

}  // namespace
