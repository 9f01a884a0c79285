// Helper: text and numbers, random numbers, the scramble of stored integers.
#include "shell/Helper.h"

#include <cstdint>
#include <cstdio>

std::string Helper::integerToString(int n) { return std::to_string(n); }

std::string Helper::longToString(long n) { return std::to_string(n); }

std::string Helper::joinStringWithNumber(const std::string& text, int n) { return text + std::to_string(n); }

std::string Helper::getScore(int n) {
  char buf[32];
  if (n < 1000)
    std::snprintf(buf, sizeof buf, "%d", n);
  else if (n < 1000000)
    std::snprintf(buf, sizeof buf, "%d,%03d", n / 1000, n % 1000);
  else
    std::snprintf(buf, sizeof buf, "%d,%03d,%03d", n / 1000000, n / 1000 % 1000, n % 1000);
  return buf;
}

std::string Helper::getTime(int seconds) {
  // Compared as unsigned, so a negative count is as out of range as a large one.
  if (static_cast<unsigned>(seconds) >= 3600u) return "59:59";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

int Helper::getRandomNumber(int a, int n) { return a + eng::Random::below(n); }

// Scramble of stored integers: stored = value * kMultiplier + kAddend, in 32-bit
// two's-complement arithmetic.
// - The multiplier is odd and greater than 1, so a number typed into the settings
//   file by hand is accepted only when it happens to be of the scrambled form, one
//   chance in 19. A larger multiplier would catch more edits but shrinks the range
//   that survives the round trip: |value| up to (2^31 - kAddend) / kMultiplier,
//   about 113 million, comfortably above any score, coin count or level number the
//   game stores.
// - The addend moves small values away from themselves: 0 is stored as 31415 and 1
//   as 31434, never as 1 (the first-run marker depends on that), and plain small
//   numbers typed in by hand (0, 1, 5, 100...) do not decode.
namespace {
constexpr int32_t kMultiplier = 19;
constexpr int32_t kAddend = 31415;
}  // namespace

int Helper::Value_encrypt(int value) {
  uint32_t s = static_cast<uint32_t>(value) * static_cast<uint32_t>(kMultiplier) + static_cast<uint32_t>(kAddend);
  return static_cast<int32_t>(s);
}

int Helper::Value_decrypt(int stored) {
  int32_t d = static_cast<int32_t>(static_cast<uint32_t>(stored) - static_cast<uint32_t>(kAddend));
  if (d % kMultiplier != 0) return 0;
  return d / kMultiplier;
}
