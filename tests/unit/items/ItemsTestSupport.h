#pragma once
// Shared by the tests of the boss's and the pets' rules: scripted draws and a pet
// record written in one line.
#include <deque>

#include "play/PetRules.h"
#include "play/ReactiveRules.h"

// Shuffles keep their order; rolls of 1..100 come from the queue (100 when empty).
struct Draws {
  std::deque<int> rolls;
  int rollsTaken = 0;
  IndexDraw draw() {
    return [this](int n) {
      if (n != 100) return n - 1;
      ++rollsTaken;
      if (rolls.empty()) return 99;
      const int r = rolls.front();
      rolls.pop_front();
      return r - 1;
    };
  }
};

inline PetRules::PetRecord pet(int id, int limit, float odds, int slot = 0) {
  PetRules::PetRecord p;
  p.id = id;
  p.limit = limit;
  p.odds = odds;
  p.slot = slot;
  return p;
}
