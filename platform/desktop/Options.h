#pragma once
// The desktop binary's command line.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
  static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
  int width = kDefaultWidth, height = kDefaultHeight;
  bool windowGiven = false;  // else a window takes the size it had last time
  std::string dataDir, assets, overlay, screenshot, script, record, frameLog;
  std::optional<uint64_t> seed;
  std::optional<std::string> language;  // a code the game speaks
  bool mute = false, headless = false, checkAssets = false;
  long long frames = -1;
  int level = 0;  // > 0: start straight in the play scene of this level
  std::optional<std::string> pets;  // the pets of every level played, as given
  std::string autoplay;  // levels for the autoplayer; empty: play as usual
  int seeds = 5, jobs = 0;
  std::optional<double> aimSeconds;  // autoplay: the aiming time before each shot
  bool soak = false;  // autoplay: check the board and every run's memory
  std::string json;
};

// The text --help prints; the manual page's options are made from it.
std::string usageText();
// "coralune VERSION", as --version prints it.
std::string versionText();

// Reads the command line into o. Returns -1 to go on, else the exit status (0 after
// --help or --version, which print their text; 2 after a one-line error on stderr).
int parseOptions(int argc, char** argv, Options& o);
// The one-line error for a bad option or script (try --help); returns 2.
int optionError(const std::string& msg);
