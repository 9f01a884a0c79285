/*
 * Turns the text of a level table into a CsvLevel, line by line. loadCsvByLevel fetches the bytes
 * and loadCsvFromString walks them: GetLineFromBuffer copies a line into lineBuffer, SplitString
 * cuts it into fields, and setLevelInfo or setRow converts and clamps the numbers. A refused line
 * is logged and passed over, so loading goes on. The buffers and currentLevel are reused by the
 * next load, which is why loadCsvByLevel hands out a copy.
 */
#include "data/csvManager.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "shell/AssetNames.h"

std::vector<std::string> tmpVec;
size_t splitPos = std::string::npos;

// text must not be an element of out, which is emptied first. Splitting "1|2|3" at '|' gives three
// pieces and leaves splitPos at 3.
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
  // long can be wider than int: 3000000000 becomes INT_MAX here instead of changing its value in
  // the cast.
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

namespace {

// Stores v clamped into r; notes in clamped whether that changed it.
int clampInto(const ValueRange& r, int v, bool& clamped) {
  const int c = r.clamp(v);
  // The flag is only raised, so one bool serves a whole line: a limit type of 5 is stored as 2,
  // and later values in range don't clear the flag.
  clamped = clamped || c != v;
  return c;
}

}  // namespace

LineResult CsvLevel::setLevelInfo(const std::vector<std::string>& f) {
  if (f.size() < 5) return LineResult::Refused;
  bool clamped = false;
  targetLimit = clampInto(LevelRange::kLimit, StringToInt(f[0]), clamped);
  limitType = clampInto(LevelRange::kLimitType, StringToInt(f[1]), clamped);
  targetNeed = clampInto(LevelRange::kTarget, StringToInt(f[2]), clamped);
  rowMax = clampInto(LevelRange::kRows, StringToInt(f[3]), clamped);
  basicScore = clampInto(LevelRange::kBasicScore, StringToInt(f[4]), clamped);
  return clamped ? LineResult::Clamped : LineResult::Stored;
}

LineResult CsvLevel::setRow(const std::vector<std::string>& f) {
  if (f.size() < 10) return LineResult::Refused;
  static constexpr const ValueRange* kCellRanges[] = {&LevelRange::kKind, &LevelRange::kColour};
  bool clamped = false;
  // Built aside and moved into rows only once all nine cells pass, so a bad last cell leaves no
  // partial row.
  Row row(9);
  for (size_t c = 0; c < 9; ++c) {
    Cell& cell = row[c];
    StringToIntVec(f[c + 1], '|', cell);
    if (cell.size() < 2) return LineResult::Refused;
    for (size_t i = 0; i < cell.size(); ++i)
      cell[i] = clampInto(i < 2 ? *kCellRanges[i] : LevelRange::kExtra, cell[i], clamped);
  }
  rows.emplace(StringToInt(f[0]), std::move(row));
  return clamped ? LineResult::Clamped : LineResult::Stored;
}

bool CsvLevel::hasBubble() const {
  // rows is sorted by ID, so the walk starts at 1 and stops at the first ID past rowMax. cell[1]
  // exists because setRow refuses shorter cells.
  for (auto it = rows.lower_bound(1); it != rows.end() && it->first <= rowMax; ++it)
    for (const Cell& cell : it->second)
      if (cell[1] != BubbleColor::None) return true;
  return false;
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
  // One byte of out is reserved for the terminator. The line feed is consumed but not stored:
  // "1,2\r\nx" leaves "1,2" in out and returns the position of x.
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
    eng::logProblem("csv missing", name, "CsvManager: %s not found, no rows loaded", name.c_str());
    content.clear();
  }
  // Also called after a failed read: the empty content makes it drop the previous level's rows.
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
  const LineResult header = currentLevel.setLevelInfo(fields);
  if (header == LineResult::Refused)
    eng::logProblem("csv header", name, "CsvManager: %s:%d: header has %zu of 5 fields, previous values kept",
                    name.c_str(), lineNo, fields.size());
  if (header == LineResult::Clamped) clampedAt(name, lineNo);
  next();
  next();
  // The zero byte test is needed for one inside the data: GetLineFromBuffer does not move past it,
  // so the loop would never end.
  while (pos < end && *pos != '\0') {
    next();
    SplitString(line, ',', fields);
    const LineResult r = currentLevel.setRow(fields);
    if (r == LineResult::Refused)
      eng::logProblem("csv row", name,
                      "CsvManager: %s:%d: not a row of ten fields with cells of two or three numbers, skipped",
                      name.c_str(), lineNo);
    if (r == LineResult::Clamped) clampedAt(name, lineNo);
  }
}

void CsvManager::clampedAt(const std::string& name, int lineNo) {
  eng::logProblem("csv range", name, "CsvManager: %s:%d: a value outside what the game can use, brought into range",
                  name.c_str(), lineNo);
}
