#pragma once
// Input scripts, and the recordings of played sessions, which are scripts too.
// One command a line; '#' starts a comment (except on a store line, which is kept
// whole). Coordinates are design units, origin bottom-left; time is game time.
//
// Timed commands, run in order:
//   wait SECONDS | touch X Y | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 SECONDS | back | background | foreground | screenshot PATH | dump
//   turn DEGREES | fire | swap     the launcher, as keys and game controllers drive it
//   focus left|right|up|down | select   the focus of menus and dialogs, and its tap
//   clock SECONDS                  the wall clock (seconds since 1970) the game reads from now on
// The run's set-up, before every timed command, each at most once (a clock there is
// the one start-up reads):
//   seed N | screen W H | language zh|en|th|id | level N | pets LIST | clock SECONDS
//   store LINE                     the progress store to start from, one line of its text a command
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/storage/Settings.h"

struct ScriptCommand {
  enum Kind { Wait, Touch, Press, Move, Release, Drag, Back, Background, Foreground, Screenshot, Dump, Turn, Fire,
              Swap, Clock, Focus, Select };
  explicit ScriptCommand(Kind k = Wait) : kind(k) {}
  Kind kind;
  int line = 0;
  float args[5] = {0, 0, 0, 0, 0};
  long long clock = 0;  // Clock
  std::string text;     // Screenshot's path, Focus's direction
};

struct ScriptSetup {
  struct Screen {
    int width, height;
  };
  std::optional<uint64_t> seed;
  std::optional<Screen> screen;
  std::optional<std::string> language;  // a code the game speaks
  std::optional<int> level;
  std::optional<std::string> pets;      // as --pets takes them
  std::optional<long long> clock;
  std::optional<eng::Settings::Values> store;
};

struct Script {
  ScriptSetup setup;
  std::vector<ScriptCommand> commands;
};

// Parses a whole script. On an unknown or malformed command returns false and sets
// errorLine and error.
bool parseScript(const std::string& text, Script& out, int& errorLine, std::string& error);

// A focus command's direction, and its word.
std::optional<eng::FocusMove> focusMoveOf(const std::string& word);
const char* wordOf(eng::FocusMove m);

// The lines that parseScript reads back as this command or this set-up.
std::string formatCommand(const ScriptCommand& c);
std::string formatSetup(const ScriptSetup& s);
