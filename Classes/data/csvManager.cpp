#include "data/csvManager.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "shell/AssetNames.h"

std::vector<std::string> tmpVec;
size_t splitPos = std::string::npos;

void SplitString(const std::string& text, char separator, std::vector<std::string>& out) {
  out.clear();
  splitPos = std::string::npos;
  size_t start = 0;
  for (size_t pos = text.find(separator); pos != std::string::npos; pos = text.find(separator, start)) {
    out.push_back(text.substr(start, pos - start));
    splitPos = pos;
    start = pos + 1;
  }
  out.push_back(text.substr(start));
}

int StringToInt(const std::string& text) {
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

float StringToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

void StringToIntVec(const std::string& text, char separator, std::vector<int>& out) {
  out.clear();
  SplitString(text, separator, tmpVec);
  for (const auto& piece : tmpVec) out.push_back(StringToInt(piece));
}

bool CsvLevel::setLevelInfo(const std::vector<std::string>& f) {
  if (f.size() < 5) return false;
  targetLimit = StringToInt(f[0]);
  limitType = StringToInt(f[1]);
  targetNeed = StringToInt(f[2]);
  rowMax = StringToInt(f[3]);
  basicScore = StringToInt(f[4]);
  return true;
}

bool CsvLevel::setRow(const std::vector<std::string>& f) {
  if (f.size() < 10) return false;
  Row row(9);
  for (size_t c = 0; c < 9; ++c) {
    StringToIntVec(f[c + 1], '|', row[c]);
    if (row[c].size() < 2) return false;
  }
  rows.emplace(StringToInt(f[0]), std::move(row));
  return true;
}

CsvLevel::Row CsvLevel::getRowByID(int id) const {
  auto it = rows.find(id);
  return it == rows.end() ? Row{} : it->second;
}

CsvManager* CsvManager::inst = nullptr;

CsvManager* CsvManager::GetInst() {
  if (!inst) inst = new CsvManager();
  return inst;
}

CsvManager::CsvManager() : lineBuffer(new char[kLineLength]) { lineBuffer[0] = '\0'; }

const char* CsvManager::GetLineFromBuffer(char* out, const char* in, int len) {
  if (!out) {
    eng::log("Assert failed: data/csvManager:134: no output buffer");
    return in;
  }
  if (!in) {
    eng::log("Assert failed: data/csvManager:135: no input");
    return in;
  }
  if (len <= 0) return in;
  int stored = 0;
  while (*in != '\0' && stored < len - 1) {
    char c = *in++;
    if (c == '\n') break;
    out[stored++] = c;
  }
  out[stored] = '\0';
  if (stored > 0 && out[stored - 1] == '\r') out[stored - 1] = '\0';
  return in;
}

CsvLevel CsvManager::loadCsvByLevel(int level) {
  const std::string name = LEVEL_CSV(level);
  std::string content;
  if (!eng::FileUtils::instance().readFile(name, content)) {
    eng::log("CsvManager: %s not found, no rows loaded", name.c_str());
    content.clear();
  }
  loadCsvFromString(content, name);
  return currentLevel;
}

void CsvManager::loadCsvFromString(const std::string& content, const std::string& name) {
  currentLevel.clearAll();
  if (content.empty()) return;
  // c_str() ends in a zero byte, where line reading stops: nothing reads past the data.
  const char* pos = content.c_str();
  const char* end = pos + content.size();
  char* line = lineBuffer.get();
  int lineNo = 0;
  auto next = [&] {
    pos = GetLineFromBuffer(line, pos, kLineLength);
    ++lineNo;
  };
  next();
  next();
  next();
  SplitString(line, ',', fields);
  if (!currentLevel.setLevelInfo(fields))
    eng::log("CsvManager: %s:%d: header has %zu of 5 fields, previous values kept", name.c_str(), lineNo,
             fields.size());
  next();
  next();
  while (pos < end && *pos != '\0') {
    next();
    SplitString(line, ',', fields);
    if (!currentLevel.setRow(fields))
      eng::log("CsvManager: %s:%d: not a row of ten fields with cells of two or three numbers, skipped", name.c_str(),
               lineNo);
  }
}
