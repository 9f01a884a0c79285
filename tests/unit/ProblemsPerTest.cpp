// Every test starts with no problem said yet: a problem is logged once per run, and
// each test checks its own log lines as if it were a run of its own.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

class ForgetProblems : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { eng::forgetProblems(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetProblems);
  return true;
}();

}  // namespace
