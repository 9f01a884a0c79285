// Helper: number texts, random numbers and the shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "shell/Helper.h"

namespace {

// The cases with zeros inside a group, 1005 and 1002003, fail if groups are joined without
// padding: 1002003 would come out as "1,2,3".
TEST(HelperText, ScoresGetThousandsSeparators) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0"},           {999, "999"},         {1000, "1,000"},         {1005, "1,005"},
      {999999, "999,999"}, {1000000, "1,000,000"}, {12345678, "12,345,678"}, {1002003, "1,002,003"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Helper::getScore(n), text) << n;
}

TEST(HelperText, NumbersAndJoinedTexts) {
  EXPECT_EQ(Helper::integerToString(-5), "-5");
  EXPECT_EQ(Helper::longToString(1234567890123L), "1234567890123");
  EXPECT_EQ(Helper::joinStringWithNumber("Level ", 12), "Level 12");
  EXPECT_EQ(Helper::joinStringWithNumber("", -3), "-3");
}

TEST(HelperRandom, SecondArgumentIsACount) {
  eng::Random::seed(7);
  const std::vector<std::pair<int, int>> cases = {{2, 4}, {0, 3}, {-5, 2}, {220, 180}};
  for (const auto& [a, n] : cases) {
    std::set<int> seen;
    // With at most 180 values to hit, 20000 draws make a missed value practically impossible, so
    // the size check below proves that both ends are reachable. The pair {220, 180} means 220 to
    // 399, not 220 down to 180.
    for (int i = 0; i < 20000; ++i) {
      int r = Helper::getRandomNumber(a, n);
      ASSERT_GE(r, a);
      ASSERT_LE(r, a + n - 1);
      seen.insert(r);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(n)) << a << ", " << n;
  }
  EXPECT_EQ(Helper::getRandomNumber(9, 1), 9);
}

TEST(HelperRandom, ShuffleIsASeededUniformPermutation) {
  std::vector<int> base = {1, 2, 3, 4, 5, 6, 7, 8};
  eng::Random::seed(42);
  auto a = base;
  Helper::shuffle(a);
  // Seeding again rewinds the generator, so the second shuffle has to repeat the first exactly.
  eng::Random::seed(42);
  auto b = base;
  Helper::shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));

  // Every order of three items comes up, each about a sixth of the time.
  std::map<std::vector<int>, int> counts;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> v = {1, 2, 3};
    Helper::shuffle(v);
    ++counts[v];
  }
  ASSERT_EQ(counts.size(), 6u);
  // The expected count is 6000 / 6 = 1000 with a standard deviation of about 29, so 150 leaves a
  // margin of five deviations.
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, 1000, 150);

  std::vector<int> empty;
  Helper::shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
