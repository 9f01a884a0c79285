#include "Script.h"

#include <cmath>
#include <map>
#include <sstream>

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, int& errorLine, std::string& error) {
  static const std::map<std::string, std::pair<ScriptCommand::Kind, int>> kCommands = {
      {"wait", {ScriptCommand::Wait, 1}},         {"touch", {ScriptCommand::Touch, 2}},
      {"press", {ScriptCommand::Press, 2}},       {"move", {ScriptCommand::Move, 2}},
      {"release", {ScriptCommand::Release, 2}},   {"drag", {ScriptCommand::Drag, 5}},
      {"back", {ScriptCommand::Back, 0}},         {"background", {ScriptCommand::Background, 0}},
      {"foreground", {ScriptCommand::Foreground, 0}}, {"screenshot", {ScriptCommand::Screenshot, -1}},
      {"dump", {ScriptCommand::Dump, 0}},
  };
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    auto it = kCommands.find(name);
    if (it == kCommands.end()) {
      errorLine = number;
      error = "unknown command \"" + name + "\"";
      return false;
    }
    ScriptCommand c{it->second.first, number, {0, 0, 0, 0, 0}, ""};
    int count = it->second.second;
    if (count < 0) {
      words >> std::ws;
      std::getline(words, c.path);
      while (!c.path.empty() && std::isspace(static_cast<unsigned char>(c.path.back()))) c.path.pop_back();
      if (c.path.empty()) {
        errorLine = number;
        error = name + " needs a file name";
        return false;
      }
    } else {
      for (int i = 0; i < count; ++i) {
        if (!(words >> c.args[i]) || !std::isfinite(c.args[i])) {
          errorLine = number;
          error = name + " needs " + std::to_string(count) + " number(s)";
          return false;
        }
      }
      std::string extra;
      if (words >> extra) {
        errorLine = number;
        error = "unexpected \"" + extra + "\" after " + name;
        return false;
      }
      if ((c.kind == ScriptCommand::Wait && c.args[0] < 0) || (c.kind == ScriptCommand::Drag && c.args[4] < 0)) {
        errorLine = number;
        error = name + " needs a time of 0 or more";
        return false;
      }
    }
    out.push_back(c);
  }
  return true;
}
