#pragma once
// The desktop's --autoplay: levels played by the autoplayer on many seeds, one
// process per run, as many at once as there are jobs, and a table per level.
#include <cstdint>
#include <string>
#include <vector>

#include "play/AutoPlayer.h"

struct AutoPlayOptions {
  std::vector<int> levels;
  int seeds = 5;
  uint64_t firstSeed = 1;
  int jobs = 0;  // 0: one per core
  std::string json;  // where the JSON report goes, if anywhere
  double aimSeconds = AutoPlayer::Pilot::kThinkSeconds;  // before each shot
  // The soak: the board checked after every step and landing, and (in a sanitizer
  // build) every run checked for leaks before it ends.
  AutoPlayer::BoardCheck check = AutoPlayer::BoardCheck::Off;
  std::string assets, overlay;
  int width = 540, height = 960;
};

// "1-10,15,20-22" to the level numbers, in order; false for anything else.
bool parseLevelList(const std::string& text, std::vector<int>& out);

// Runs every level on every seed and prints the table to stdout. Returns the
// process's exit status: 0 when every run came back, 1 when a run crashed, leaked or
// broke the board, or a file could not be written.
int runAutoPlay(const AutoPlayOptions& opt);
