// Level tables: the string helpers, line reading and the loader's handling of
// real-world files (line endings, duplicates, long lines, malformed lines).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace {

using Strings = std::vector<std::string>;

// A text with n separators gives n + 1 pieces, empty ones included, so even an empty text gives
// one piece. The position of the last separator is left in the global splitPos, or npos if there
// was none.
TEST(CsvStrings, SplitKeepsEmptyPiecesAndTheLastSeparator) {
  struct Case {
    std::string text;
    Strings pieces;
    size_t lastSeparator;
  };
  const std::vector<Case> cases = {
      {"a,b,c", {"a", "b", "c"}, 3},
      {"", {""}, std::string::npos},
      {"abc", {"abc"}, std::string::npos},
      {"a,", {"a", ""}, 1},
      {",,", {"", "", ""}, 1},
      {",x", {"", "x"}, 0},
  };
  // The vector starts with an old entry and is reused for all cases, so SplitString has to replace
  // its contents rather than append.
  Strings out = {"stale"};
  for (const auto& c : cases) {
    SplitString(c.text, ',', out);
    EXPECT_EQ(out, c.pieces) << c.text;
    // Each call overwrites splitPos, so it has to be read before the next split. For "a," it is 1.
    EXPECT_EQ(splitPos, c.lastSeparator) << c.text;
  }
}

TEST(CsvStrings, NumbersConvertLikeTheCLibrary) {
  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit, so "1|2" gives 1. Text without a number gives 0, and values too large for an int stop
  // at its limits.
  const std::vector<std::pair<std::string, int>> ints = {
      {"42", 42}, {"  7x", 7}, {"-3", -3}, {"+5", 5}, {"abc", 0}, {"", 0}, {"1|2", 1}, {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN}};
  for (const auto& [text, value] : ints) EXPECT_EQ(StringToInt(text), value) << text;

  const std::vector<std::pair<std::string, float>> floats = {{"1.5", 1.5f}, {" 2.25abc", 2.25f}, {"x", 0.0f}};
  for (const auto& [text, value] : floats) EXPECT_FLOAT_EQ(StringToFloat(text), value) << text;

  // Every piece gives a number, with 0 for an empty or unreadable one: "3||" becomes 3, 0, 0. An
  // empty text gives a single 0 and not an empty vector.
  const std::vector<std::pair<std::string, std::vector<int>>> vecs = {
      {"4|1|2", {4, 1, 2}}, {"0|0", {0, 0}}, {"", {0}}, {"3||", {3, 0, 0}}, {"x|7", {0, 7}}};
  std::vector<int> out = {99};
  for (const auto& [text, values] : vecs) {
    StringToIntVec(text, '|', out);
    EXPECT_EQ(out, values) << text;
  }
}

// A carriage return is dropped at the end of a line but kept inside it. The consumed count
// includes the line ending, so "abc\r\ndef" moves on by 5 and the next read starts at "def".
TEST(CsvStrings, LineReadingStopsAtLineFeedZeroOrFullBuffer) {
  struct Case {
    std::string input;
    std::string line;
    size_t consumed;
  };
  // A full buffer holds 1023 characters and the closing zero. In the last case the line feed does
  // not fit into that read and is left, so a further call would return an empty line.
  const std::vector<Case> cases = {
      {"abc\ndef", "abc", 4},
      {"abc\r\ndef", "abc", 5},
      {"abc", "abc", 3},
      {"\n", "", 1},
      {"\r", "", 1},
      {"a\rb\n", "a\rb", 4},
      {"", "", 0},
      {std::string(1100, 'a'), std::string(1023, 'a'), 1023},
      {std::string(1023, 'b') + "\n", std::string(1023, 'b'), 1023},
  };
  CsvManager m;
  // The buffer is filled with marks and shared by the cases, so a line without its closing zero
  // would show leftover characters in the comparison.
  std::vector<char> out(CsvManager::kLineLength + 1, '#');
  for (const auto& c : cases) {
    const char* next = m.GetLineFromBuffer(out.data(), c.input.c_str(), CsvManager::kLineLength);
    EXPECT_EQ(std::string(out.data()), c.line) << c.input.substr(0, 20);
    EXPECT_EQ(static_cast<size_t>(next - c.input.c_str()), c.consumed) << c.input.substr(0, 20);
  }
  // With no output buffer the input pointer comes back unmoved; with no input the result is null.
  const char* in = "x";
  EXPECT_EQ(m.GetLineFromBuffer(nullptr, in, CsvManager::kLineLength), in);
  EXPECT_EQ(m.GetLineFromBuffer(out.data(), nullptr, CsvManager::kLineLength), nullptr);
}

// Level files written into a temporary overlay folder; log lines collected.
class CsvLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X characters, so the pattern must be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/coralune-csv-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/csv");
    savedOverlay_ = eng::FileUtils::instance().overlay();
    eng::FileUtils::instance().setOverlay(dir_);
    // The sink captures this fixture, so it must not stay installed after the test. The previous
    // sink is kept and put back in TearDown.
    savedSink_ = eng::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
  }
  void TearDown() override {
    eng::setLogSink(savedSink_);
    eng::FileUtils::instance().setOverlay(savedOverlay_);
    std::error_code ec;
    // The error code overload reports a failed removal without throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }

  void write(int level, const std::string& content) {
    // Binary mode keeps the line endings as the test gave them. The temporary stream closes at the
    // end of the statement, so the file is complete before it is loaded.
    std::ofstream(dir_ + "/csv/level_" + std::to_string(level) + ".csv", std::ios::binary) << content;
  }

  // Two title lines, the header, two more lines, then the rows, each ended by eol.
  static std::string file(const std::string& header, const Strings& rows, const std::string& eol = "\n") {
    std::string s = "limit,type,target,rows,basic" + eol + "comment" + eol + header + eol + "ID,c1,c2,c3,c4,c5,c6,c7,c8,c9" +
                    eol + "-" + eol;
    for (const auto& r : rows) s += r + eol;
    return s;
  }

  // A row of nine identical cells.
  static std::string row(int id, const std::string& cell) {
    // The id and nine cells make ten fields, the fewest the loader accepts as a row.
    std::string s = std::to_string(id);
    for (int i = 0; i < 9; ++i) s += "," + cell;
    return s;
  }

  size_t logsMentioning(const std::string& what) const {
    size_t n = 0;
    // Adds 1 for each log line containing the text, however often it occurs within that line.
    for (const auto& l : logLines_) n += l.find(what) != std::string::npos;
    return n;
  }

  std::string dir_;
  std::string savedOverlay_;
  eng::LogSink savedSink_;
  Strings logLines_;
  // The manager keeps its header values from one load to the next within a test. Each test gets a
  // fresh fixture and so a fresh manager.
  CsvManager m_;
};

TEST_F(CsvLoader, HeaderAndCellsParseAlikeWithLfCrLfAndNoFinalLineFeed) {
  const Strings rows = {"1,0|3,4|1|2,0|0,1|5,0|3,0|3,0|3,0|3,16|7", row(2, "6|1")};
  const std::string lf = file("60,1,500,12,900", rows, "\n");
  const std::string crlf = file("60,1,500,12,900", rows, "\r\n");
  // The last two contents lose their final line ending, one character for a line feed and two for
  // the carriage return pair. The last row must still be read.
  const std::vector<std::string> contents = {lf, crlf, lf.substr(0, lf.size() - 1), crlf.substr(0, crlf.size() - 2)};
  for (size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    write(5, contents[i]);
    // The load returns a level by value, while getCsvLevel points at the manager's own. Both are
    // compared below and must hold the same rows.
    CsvLevel copy = m_.loadCsvByLevel(5);
    const CsvLevel* level = m_.getCsvLevel();
    EXPECT_EQ(level->getTargetLimit(), 60);
    EXPECT_EQ(level->getLimitType(), 1);
    EXPECT_EQ(level->getTargetNeed(), 500);
    EXPECT_EQ(level->getRowMax(), 12);
    EXPECT_EQ(level->getBasicScore(), 900);
    ASSERT_EQ(level->rows.size(), 2u);
    CsvLevel::Row r1 = level->getRowByID(1);
    ASSERT_EQ(r1.size(), 9u);
    EXPECT_EQ(r1[0], (CsvLevel::Cell{0, 3}));
    EXPECT_EQ(r1[1], (CsvLevel::Cell{4, 1, 2}));
    EXPECT_EQ(r1[2], (CsvLevel::Cell{0, 0}));
    EXPECT_EQ(r1[8], (CsvLevel::Cell{16, 7}));
    EXPECT_EQ(level->getRowByID(2)[8], (CsvLevel::Cell{6, 1}));
    EXPECT_EQ(copy.getRowByID(1), r1);
  }
  // None of the four forms is a format problem, so nothing may be logged.
  EXPECT_TRUE(logLines_.empty());
}

TEST_F(CsvLoader, KeyTargetDuplicateRowsAndMissingIds) {
  write(8, file("30,2,0,20,0", {row(1, "0|1"), row(2, "0|2"), row(1, "0|5")}));
  m_.loadCsvByLevel(8);
  const CsvLevel* level = m_.getCsvLevel();
  EXPECT_EQ(level->getTargetLimit(), 30);
  EXPECT_EQ(level->getLimitType(), 2);
  EXPECT_EQ(level->getTargetNeed(), 0);
  EXPECT_EQ(level->getRowMax(), 20);
  EXPECT_EQ(level->getRowByID(1)[0], (CsvLevel::Cell{0, 1}));  // the first of the two rows 1
  // An id without a row gives an empty row and no error. The header's 20 rows do not create the
  // missing ones.
  EXPECT_TRUE(level->getRowByID(3).empty());
  EXPECT_TRUE(level->getRowByID(0).empty());
}

TEST_F(CsvLoader, MissingOrEmptyFileKeepsThePreviousHeaderAndNoRows) {
  write(1, file("45,1,700,9,300", {row(1, "0|1")}));
  write(2, "");
  for (int missing : {2, 4242}) {
    // Level 1 is loaded again in each pass, so there are rows to lose and header values to keep.
    // Level 2 exists but is empty; 4242 was never written.
    m_.loadCsvByLevel(1);
    ASSERT_EQ(m_.getCsvLevel()->rows.size(), 1u);
    CsvLevel copy = m_.loadCsvByLevel(missing);
    // The rows are cleared even when nothing could be read, so the bubbles of the earlier level
    // cannot turn up in this one.
    EXPECT_TRUE(copy.rows.empty()) << missing;
    EXPECT_TRUE(m_.getCsvLevel()->rows.empty()) << missing;
    EXPECT_EQ(m_.getCsvLevel()->getTargetLimit(), 45) << missing;
    EXPECT_EQ(m_.getCsvLevel()->getTargetNeed(), 700) << missing;
    EXPECT_EQ(m_.getCsvLevel()->getBasicScore(), 300) << missing;
  }
}

TEST_F(CsvLoader, LineLongerThanTheBufferContinuesAsTheNextLine) {
  // Row 3's line is padded with an ignored eleventh field so that its 1024th
  // byte starts a second, complete row line.
  std::string first = row(3, "0|1") + ",";
  // Row 3 and its comma take 38 characters, so 985 more fill the line to 1023. The next read then
  // starts exactly at row 5.
  first += std::string(static_cast<size_t>(CsvManager::kLineLength - 1) - first.size(), 'x');
  std::string longLine = first + row(5, "0|2");
  ASSERT_GT(longLine.size(), 1023u);
  write(7, file("10,2,0,3,100", {longLine, row(4, "0|4")}));
  m_.loadCsvByLevel(7);
  const CsvLevel* level = m_.getCsvLevel();
  // The one long line counts as two rows, 3 and 5, and row 4 follows as usual.
  EXPECT_EQ(level->rows.size(), 3u);
  EXPECT_EQ(level->getRowByID(3)[0], (CsvLevel::Cell{0, 1}));
  EXPECT_EQ(level->getRowByID(5)[8], (CsvLevel::Cell{0, 2}));
  EXPECT_EQ(level->getRowByID(4)[0], (CsvLevel::Cell{0, 4}));
  EXPECT_TRUE(logLines_.empty());
}

TEST_F(CsvLoader, LinesOutsideTheFormatAreSkippedWithOneLogLineEach) {
  struct Case {
    const char* what;
    std::string badLine;
  };
  const std::vector<Case> cases = {
      {"fewer than ten fields", "2,0|1,0|1"},
      {"blank line", ""},
      {"cell with one number", "2,0|1,0|1,5,0|1,0|1,0|1,0|1,0|1,0|1"},
      {"empty cell", "2,0|1,0|1,0|1,0|1,,0|1,0|1,0|1,0|1"},
  };
  // Problems of the same file are logged once in a run, so each case takes a new level number.
  // Reusing one would leave its log empty.
  int n = 9;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logLines_.clear();
    // The bad line sits between two good ones, so the test also shows that reading goes on after
    // it.
    write(n, file("20,1,100,3,50", {row(1, "0|1"), c.badLine, row(3, "0|3")}));
    m_.loadCsvByLevel(n);
    const CsvLevel* level = m_.getCsvLevel();
    EXPECT_EQ(level->rows.size(), 2u);
    EXPECT_TRUE(level->getRowByID(2).empty());
    EXPECT_EQ(level->getRowByID(3)[0], (CsvLevel::Cell{0, 3}));
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_EQ(logsMentioning("csv/level_" + std::to_string(n) + ".csv:7:"), 1u);
    ++n;
  }
}

TEST_F(CsvLoader, ShortHeaderKeepsThePreviousValuesButReadsTheRows) {
  write(1, file("45,1,700,9,300", {row(1, "0|1")}));
  m_.loadCsvByLevel(1);
  // Three header fields are too few, and none of them is taken: the limit stays 45 and does not
  // become 60. The rows do not depend on the header and are read.
  write(2, file("60,2,500", {row(1, "0|6"), row(2, "0|6")}));
  m_.loadCsvByLevel(2);
  const CsvLevel* level = m_.getCsvLevel();
  EXPECT_EQ(level->getTargetLimit(), 45);
  EXPECT_EQ(level->getLimitType(), 1);
  EXPECT_EQ(level->getRowMax(), 9);
  EXPECT_EQ(level->rows.size(), 2u);
  EXPECT_EQ(logsMentioning("csv/level_2.csv:3:"), 1u);
}

TEST_F(CsvLoader, TruncatedFilesAndZeroBytesNeverReadPastTheData) {
  // Only two lines: no header, no rows.
  m_.loadCsvFromString("a\nb", "two-lines");
  EXPECT_TRUE(m_.getCsvLevel()->rows.empty());
  EXPECT_EQ(logsMentioning("two-lines:3:"), 1u);
  // A zero byte ends the data: the row after it is not read.
  std::string content = file("20,1,100,3,50", {row(1, "0|1")}) + std::string(1, '\0') + row(2, "0|2") + "\n";
  // The content is passed as a string with its full length, so row 2 is really there behind the
  // zero byte and must still be left out.
  m_.loadCsvFromString(content, "zero");
  EXPECT_EQ(m_.getCsvLevel()->rows.size(), 1u);
  EXPECT_TRUE(m_.getCsvLevel()->getRowByID(2).empty());
}

TEST_F(CsvLoader, TheSharedLoaderKeepsTheLastLevel) {
  write(3, file("25,2,0,4,80", {row(1, "7|1")}));
  CsvManager* inst = CsvManager::GetInst();
  // Both calls must return the same object, as its level is shared by all who ask for it.
  EXPECT_EQ(inst, CsvManager::GetInst());
  inst->loadCsvByLevel(3);
  EXPECT_EQ(inst->getCsvLevel()->getRowByID(1)[0], (CsvLevel::Cell{7, 1}));
  EXPECT_EQ(inst->getCsvLevel()->getTargetLimit(), 25);
}

// Values no sum of the game survives (and nothing a level needs) are brought into the
// range the game can use as the file loads: one line names the file and the first line.
TEST_F(CsvLoader, HeaderAndCellValuesAreClampedToWhatTheGameCanUse) {
  // The header is the text as written in the file; the numbers are the values expected after
  // clamping.
  struct Case {
    std::string header;
    int limit, type, target, rows, basic;
  };
  // The cases show both ends of each range: limit 0 to 9999, type 0 to 2, target 99999999 either
  // side of zero, rows 0 to 160 and basic score 0 to 99999999. A row count of 161 becomes 160.
  const std::vector<Case> cases = {
      {"2147483647,2,500,12,900", 9999, 2, 500, 12, 900},
      {"60,1,2147483647,2147483647,2147483647", 60, 1, 99999999, 160, 99999999},
      {"-2147483648,-2147483648,-2147483648,-2147483648,-2147483648", 0, 0, -99999999, 0, 0},
      {"99999999999,7,0,161,-1", 9999, 2, 0, 160, 0},
  };
  int level = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    logLines_.clear();
    write(level, file(c.header, {row(1, "0|1")}));
    m_.loadCsvByLevel(level);
    const CsvLevel* l = m_.getCsvLevel();
    EXPECT_EQ(l->getTargetLimit(), c.limit);
    EXPECT_EQ(l->getLimitType(), c.type);
    EXPECT_EQ(l->getTargetNeed(), c.target);
    EXPECT_EQ(l->getRowMax(), c.rows);
    EXPECT_EQ(l->getBasicScore(), c.basic);
    // Several values in each header are out of range, yet the file gets a single log line.
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_EQ(logsMentioning("csv/level_" + std::to_string(level) + ".csv:3:"), 1u);
    ++level;
  }

  // Cells: kind, colour and extra each into their range; a second bad line says nothing more.
  logLines_.clear();
  write(30, file("10,2,0,3,100",
                 {row(1, "0|1"), "2,99|1,0|2147483647,4|1|-2147483648,-5|3,0|1,0|1,0|1,0|1,0|1", row(3, "0|-1")}));
  m_.loadCsvByLevel(30);
  const CsvLevel::Row r = m_.getCsvLevel()->getRowByID(2);
  ASSERT_EQ(r.size(), 9u);
  // Kind 99 comes down to 16 and, further on, -5 comes up to 0. The row is kept with corrected
  // cells rather than skipped.
  EXPECT_EQ(r[0], (CsvLevel::Cell{16, 1}));
  EXPECT_EQ(r[1], (CsvLevel::Cell{0, 9}));
  // The extra value may go down to -1, while a colour stops at 0, as row 3 shows.
  EXPECT_EQ(r[2], (CsvLevel::Cell{4, 1, -1}));
  EXPECT_EQ(r[3], (CsvLevel::Cell{0, 3}));
  EXPECT_EQ(m_.getCsvLevel()->getRowByID(3)[0], (CsvLevel::Cell{0, 0}));
  ASSERT_EQ(logLines_.size(), 1u);
  EXPECT_EQ(logsMentioning("csv/level_30.csv:7:"), 1u);
}

// A line of ten megabytes is read as ten thousand lines of the buffer's length, none
// of them a row: the file says so once, and the count comes at the end of the run.
TEST_F(CsvLoader, AFloodOfBadLinesIsOneLogLineAndACountAtTheEnd) {
  std::string huge(10u << 20, 'x');
  write(40, file("10,2,0,3,100", {row(1, "0|1"), huge, row(3, "0|3")}));
  m_.loadCsvByLevel(40);
  EXPECT_EQ(m_.getCsvLevel()->rows.size(), 2u);
  EXPECT_EQ(logLines_.size(), 1u);
  m_.loadCsvByLevel(40);  // the same file again in the same run
  EXPECT_EQ(logLines_.size(), 1u);
  // The repeats were counted silently, and this call writes the total as one further line.
  eng::logProblemCounts();
  ASSERT_EQ(logLines_.size(), 2u);
  // This division rounds up: 10485760 bytes in pieces of 1023 make 10250 full ones and a last one
  // of 10, so 10251. The file was loaded twice, which gives 20502.
  const size_t pieces = ((10u << 20) + CsvManager::kLineLength - 2) / (CsvManager::kLineLength - 1);
  EXPECT_NE(logLines_[1].find(std::to_string(2 * pieces) + " times"), std::string::npos) << logLines_[1];
  EXPECT_NE(logLines_[1].find("csv/level_40.csv"), std::string::npos);
}

// Whether the rows the board lays out (1 to the row count) hold a single bubble.
TEST_F(CsvLoader, ALevelHasABubbleOnlyInTheRowsItLaysOut) {
  struct Case {
    const char* what;
    std::string content;
    bool bubble;
  };
  // Colour 0 means an empty cell whatever the kind, so "5|0" is no bubble. Rows count from 1 up to
  // the header's row count, which leaves out row 0 and any row beyond it.
  const std::vector<Case> cases = {
      {"a plain level", file("10,2,0,2,100", {row(1, "0|0"), row(2, "0|3")}), true},
      {"an empty file", "", false},
      {"the header only", file("10,2,0,3,100", {}), false},
      {"no header", "a\nb\n", false},
      {"only empty cells", file("10,2,0,2,100", {row(1, "0|0"), row(2, "5|0")}), false},
      {"bubbles beyond the row count", file("10,2,0,1,100", {row(1, "0|0"), row(2, "0|3")}), false},
      {"a row count of 0", file("10,2,0,0,100", {row(1, "0|3")}), false},
      {"bubbles in row 0 only", file("10,2,0,3,100", {row(0, "0|3")}), false},
  };
  for (const auto& c : cases) {
    // One manager serves all cases, so the empty file still has the row count 2 of the case
    // before. The answer is false because its rows were cleared.
    m_.loadCsvFromString(c.content, c.what);
    EXPECT_EQ(m_.getCsvLevel()->hasBubble(), c.bubble) << c.what;
  }
}

}  // namespace
