#pragma once
// Input scripts: one command a line, '#' starts a comment.
//   wait SECONDS | touch X Y | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 SECONDS | back | background | foreground | screenshot PATH | dump
// Coordinates are design units, origin bottom-left; time is game time.
#include <string>
#include <vector>

struct ScriptCommand {
  enum Kind { Wait, Touch, Press, Move, Release, Drag, Back, Background, Foreground, Screenshot, Dump };
  Kind kind;
  int line = 0;
  float args[5] = {0, 0, 0, 0, 0};
  std::string path;
};

// Parses a whole script. On an unknown or malformed command returns false and sets
// errorLine and error.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, int& errorLine, std::string& error);
