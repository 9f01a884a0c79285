#pragma once
// Helper: the game's small shared utilities, as static functions.
// Each section is implemented in its own source file; engine-dependent helpers
// (positions, buttons, animations, sound) join this class in further sections.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class Helper {
 public:
  // ---- Text and numbers (shell/Helper.cpp) ----------------------------------
  static std::string integerToString(int n);
  static std::string longToString(long n);
  // The text followed by the number in decimal.
  static std::string joinStringWithNumber(const std::string& text, int n);
  // n with thousands separators: "999", "1,000", "1,000,000".
  static std::string getScore(int n);
  // A countdown as MM:SS for 0 to 3599 seconds; anything else reads "59:59".
  static std::string getTime(int seconds);

  // ---- Random numbers (shell/Helper.cpp) ------------------------------------
  // A whole number from a to a + n - 1 (n is a count, not an upper bound).
  static int getRandomNumber(int a, int n);
  // For i from 1 to n - 1, swap element i with element (random mod (i + 1)).
  template <class T>
  static void shuffle(std::vector<T>& items) {
    for (size_t i = 1; i < items.size(); ++i)
      std::swap(items[i], items[static_cast<size_t>(eng::Random::below(static_cast<int>(i + 1)))]);
  }

  // ---- Scramble of stored integers (shell/Helper.cpp) -----------------------
  static int Value_encrypt(int value);
  // The value back, or 0 when the stored number is not of the scrambled form.
  static int Value_decrypt(int stored);

  // ---- Life clock (shell/HelperLives.cpp) -----------------------------------
  // Wall-clock seconds since the epoch. Every read of the time goes through here.
  static long long now();
  // Replaces the clock (tests); an empty function restores the system clock.
  static void setClock(std::function<long long()> clock);
  // Stores the snapshot: the time now, currLife and currTime; flushes.
  static void saveTime();
  // Seconds since the snapshot; 0 when the snapshot is not earlier than now.
  static int getDelta_T();
  // Recomputes currLife and currTime from the snapshot and the time elapsed.
  static void timeCompareForLife();
  // One second of the on-screen countdown. False when the countdown stops
  // (lives at 5 or more; currTime is then 60).
  static bool lifeCountdownStep();
  // What the countdown label shows: MM:SS below 5 lives, "--:--" otherwise.
  static std::string lifeCountdownText();
  // Spends one life (stored, then a snapshot). False, and nothing changes, with no lives.
  static bool spendLife();
};
