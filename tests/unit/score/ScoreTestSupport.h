#pragma once
// Shared helpers of the run-rule tests: a run of a given level, a shot that
// clears a group and drops bubbles, and the count-up run to its end.
#include <gtest/gtest.h>

#include <vector>

#include "play/ScoreRules.h"

inline RunModel makeRun(int level, int limitType, int limitLeft, int targetNeed, int basicScore = 10000) {
  RunModel m;
  ScoreRules::startGame(m, LevelSetup{level, limitType, limitLeft, targetNeed, basicScore});
  return m;
}

// Fires a shot and lands it: a matched group of `cleared` plain bubbles (marks
// as given, matched first) and `fallen` scored falls.
inline void landShot(RunModel& m, int cleared, int fallen, std::vector<int> marks = {}) {
  ASSERT_TRUE(ScoreRules::shotBubble(m, false));
  for (int mark : marks) ScoreRules::addRate(m, BubbleKind::Plain, mark);
  for (int i = 0; i < cleared; ++i)
    ScoreRules::scoreRemoval(m, BubbleKind::Plain, ExtraMark::None, true, static_cast<float>(cleared));
  for (int i = 0; i < fallen; ++i) ScoreRules::scoreFall(m, BubbleKind::Plain, true, static_cast<float>(fallen));
}

// Every step of the count-up until it reports its end (at most 1000 steps).
inline std::vector<ScoreRules::CountStep> countUp(RunModel& m) {
  std::vector<ScoreRules::CountStep> steps;
  for (int i = 0; i < 1000; ++i) {
    steps.push_back(ScoreRules::addScoreAnim(m));
    if (steps.back().finished) break;
  }
  return steps;
}
