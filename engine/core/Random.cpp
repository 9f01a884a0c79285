#include "engine/core/Random.h"

namespace eng {
namespace {
// PCG32 (XSH RR): small state, good statistics, fully specified, so sequences
// are identical on every platform.
uint64_t gState = 0x853c49e6748fea9bULL;
const uint64_t kInc = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::seed(uint64_t s) {
  gState = 0;
  next();
  gState += s;
  next();
}

uint32_t Random::next() {
  uint64_t old = gState;
  gState = old * 6364136223846793005ULL + kInc;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::below(int n) {
  if (n <= 0) return 0;
  // Rejection sampling keeps the result unbiased.
  uint32_t bound = static_cast<uint32_t>(n);
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = next();
    if (r >= threshold) return static_cast<int>(r % bound);
  }
}

float Random::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace eng
