#pragma once
// Level tables: "csv/level_%d.csv" in the asset folder, read into one CsvLevel.
//
// File layout: lines 1, 2, 4 and 5 are not read; line 3 is the header (limit
// amount, limit type, target score, row count, basic score); every line from 6 on
// is a row: the row ID, then nine cells "kind|colour" or "kind|colour|extra".
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleKinds.h"
#include "board/Grid.h"

// ---- String helpers (shared scratch state: not reentrant) -------------------

// Scratch pieces of StringToIntVec.
extern std::vector<std::string> tmpVec;
// Position of the last separator SplitString found (std::string::npos if none).
extern size_t splitPos;

// Empties out, then appends the pieces between separators; empty pieces are kept,
// so n separators give n + 1 pieces.
void SplitString(const std::string& text, char separator, std::vector<std::string>& out);
// Decimal conversion as the C library does it: leading space skipped, digits up to
// the first non-digit, 0 without digits; clamped to the int range.
int StringToInt(const std::string& text);
float StringToFloat(const std::string& text);
// Empties out, splits the text (into tmpVec) and appends StringToInt of each piece.
void StringToIntVec(const std::string& text, char separator, std::vector<int>& out);

// ---- One level ---------------------------------------------------------------

// What a header or row line gave.
enum class LineResult {
  Stored,
  Clamped,  // stored, with a value outside the range the game can use brought into it
  Refused,  // not a line of the format: nothing stored
};

// The ranges the game can use, inclusive. A limit of hours of seconds or thousands of
// shots, a score target beyond any reachable score, a row count beyond the board: a
// table's values are brought into these as it loads, so no sum on them can overflow.
struct ValueRange {
  int low, high;
  int clamp(int v) const { return v < low ? low : v > high ? high : v; }
};
namespace LevelRange {
inline constexpr ValueRange kLimit{0, 9999};
inline constexpr ValueRange kLimitType{0, 2};
inline constexpr ValueRange kTarget{-99999999, 99999999};  // 0 or less: hit the key bubble
inline constexpr ValueRange kRows{0, BOARD_ROWS};
inline constexpr ValueRange kBasicScore{0, 99999999};
inline constexpr ValueRange kKind{BubbleKind::Plain, BubbleKind::Timer};
inline constexpr ValueRange kColour{BubbleColor::None, BubbleColor::Rainbow};
inline constexpr ValueRange kExtra{ExtraMark::None, BubbleColor::Rainbow};  // a mark, or a dual's second colour
}  // namespace LevelRange

class CsvLevel {
 public:
  using Cell = std::vector<int>;  // kind, colour, optional extra
  using Row = std::vector<Cell>;  // nine cells, leftmost column first

  // Header columns 1 to 5, each clamped to its range. Refused (nothing stored) when
  // fewer than five fields.
  LineResult setLevelInfo(const std::vector<std::string>& fields);
  // Row ID and nine cells, each value clamped to its range; a row whose ID is already
  // present is dropped. Refused (nothing stored) when the line has fewer than ten
  // fields or a cell fewer than two integers.
  LineResult setRow(const std::vector<std::string>& fields);
  // True when a row the board lays out (IDs 1 to rowMax) holds a bubble: a level
  // without one could never be won.
  bool hasBubble() const;
  // A copy of the row, or an empty sequence when there is none with that ID.
  Row getRowByID(int id) const;
  void clearAll() { rows.clear(); }

  int getTargetLimit() const { return targetLimit; }
  int getLimitType() const { return limitType; }
  int getTargetNeed() const { return targetNeed; }
  int getRowMax() const { return rowMax; }
  int getBasicScore() const { return basicScore; }

  std::map<int, Row> rows;
  int targetLimit = 0;  // seconds or shots
  int targetNeed = 0;   // score to reach; 0 or less: hit the key bubble
  int limitType = 0;    // 0 none, 1 seconds, 2 shots
  int rowMax = 0;
  int basicScore = 0;
};

// ---- The loader ----------------------------------------------------------------

class CsvManager {
 public:
  static constexpr int kLineLength = 1024;

  // The one loader of the game, made on first use.
  static CsvManager* GetInst();

  CsvManager();

  // Reads "csv/level_<level>.csv" into currentLevel and returns a copy of it. A
  // missing or empty file leaves no rows and the previous header values.
  CsvLevel loadCsvByLevel(int level);
  // Parses file content into currentLevel, as loadCsvByLevel does with the file's
  // bytes; name is only used in log lines.
  void loadCsvFromString(const std::string& content, const std::string& name);
  CsvLevel* getCsvLevel() { return &currentLevel; }

  // Copies one line into out (at most len - 1 bytes, terminated; a carriage
  // return ending the line is dropped) and returns the input position after it.
  // Stops at a zero byte (not consumed), a full buffer, or a line feed (consumed).
  const char* GetLineFromBuffer(char* out, const char* in, int len);

  static CsvManager* inst;

 private:
  static void clampedAt(const std::string& name, int lineNo);

  std::unique_ptr<char[]> lineBuffer;
  std::vector<std::string> fields;
  CsvLevel currentLevel;
};
