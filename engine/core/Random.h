#pragma once
// The one seeded generator every random choice of the game goes through, so a
// run with the same seed and input is the same run.
#include <cstdint>

namespace eng {

class Random {
 public:
  static void seed(uint64_t s);
  // Uniform 32-bit value.
  static uint32_t next();
  // Uniform in [0, n) for n > 0; 0 for n <= 0.
  static int below(int n);
  // Uniform in [0, 1).
  static float unit();
};

}  // namespace eng
