/*
 * Checks the settings store from its text format up to its behaviour on disk. Most file tests
 * write with one Settings object and read back with a second, so that values must come from the
 * file and not from memory. Damaged content is expected to be moved aside under a numbered name
 * with a log line, while a path that cannot be read as a file is left as it is. The last test
 * kills a writing process again and again to show that the file stays loadable.
 */
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include <sys/stat.h>

#include "Bounded.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace std::string_literals;
using svc_test::TempDir;

namespace {

// Looks in this one folder, not in those below it, so callers pass the folder that holds the
// settings file. The folder must exist, or the iterator throws.
std::vector<std::string> damagedFiles(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

// The s suffix on the escapes entry keeps the text after the nul, which a plain literal would
// lose. That entry also holds a backslash followed by x41 as plain characters, which must not come
// back as the letter A.
const std::pair<std::string, std::string> kStrings[] = {
    {"plain", "hello"},
    {"with spaces", "  two  spaces  "},
    {"lines\nin key", "line one\nline two\r\n"},
    {"unicode", "coral \xe7\x8f\x8a\xe7\x91\x9a \xe0\xb8\x9b\xe0\xb8\xb0 \xf0\x9f\x90\xa0"},
    {"escapes", "back\\slash \\x41 tab\t nul\0 del\x7f"s},
    {"", "empty key"},
    {"empty", ""},
};

TEST(SettingsStore, RoundTripsEveryTypeThroughTheFile) {
  TempDir dir;
  std::string file = dir / "deep/er/settings.dat";  // open creates the folders
  {
    eng::Settings s;
    s.open(file);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "deep/er"));
    s.setInt("min", INT_MIN);
    s.setInt("max", INT_MAX);
    s.setInt("zero", 0);
    s.setBool("yes", true);
    s.setBool("no", false);
    EXPECT_TRUE(s.flush());
    for (const auto& [k, v] : kStrings) {
      s.setString(k, v);
      // A flush after each string makes the file pass through many states, not just one final
      // write.
      EXPECT_TRUE(s.flush());
    }
    s.setInt("removed", 5);
    s.flush();
    // The key was flushed before it is removed, so the removal itself has to reach the file.
    s.remove("removed");
    s.flush();
    EXPECT_TRUE(s.sync());
  }
  eng::Settings t;
  t.open(file);
  EXPECT_EQ(t.getInt("min"), INT_MIN);
  EXPECT_EQ(t.getInt("max"), INT_MAX);
  EXPECT_TRUE(t.has("zero"));
  // The default of 7 tells a stored zero from a missing key; the true passed for "no" below does
  // the same for false.
  EXPECT_EQ(t.getInt("zero", 7), 0);
  EXPECT_TRUE(t.getBool("yes"));
  EXPECT_FALSE(t.getBool("no", true));
  for (const auto& [k, v] : kStrings) EXPECT_EQ(t.getString(k, "default"), v) << k;
  EXPECT_FALSE(t.has("removed"));
  EXPECT_TRUE(damagedFiles(dir.path / "deep/er").empty());
}

TEST(SettingsStore, AStoreInMemoryStartsFromItsValuesAndNeverTouchesTheOldFile) {
  TempDir dir;
  std::string file = dir / "settings.dat";
  eng::Settings s;
  s.open(file);
  s.setInt("level", 3);
  ASSERT_TRUE(s.flush());
  // The text of the store while level is 3, kept to compare with what the file holds at the end.
  const std::string before = s.serialize(s.values());

  eng::Settings::Values snapshot{{"level", 9}, {"name", std::string("x")}};
  s.openInMemory(snapshot);
  EXPECT_EQ(s.getInt("level"), 9);
  EXPECT_EQ(s.getString("name"), "x");
  s.setInt("level", 10);
  // Flush and sync still report success in memory, though nothing may reach the old file.
  EXPECT_TRUE(s.flush());
  EXPECT_TRUE(s.sync());
  EXPECT_EQ(s.values().at("level"), eng::Settings::Value(10));

  eng::Settings t;
  t.open(file);
  EXPECT_EQ(t.serialize(t.values()), before);
}

TEST(SettingsStore, TypeMismatchGivesTheDefault) {
  eng::Settings s;  // no file: memory only
  s.setInt("i", 3);
  s.setBool("b", true);
  // The text "1" would pass for the number 1 or for true if types were converted; both reads below
  // must give the default.
  s.setString("s", "1");
  EXPECT_EQ(s.getString("i", "d"), "d");
  EXPECT_FALSE(s.getBool("i", false));
  EXPECT_EQ(s.getInt("b", -1), -1);
  EXPECT_EQ(s.getString("b", "d"), "d");
  EXPECT_EQ(s.getInt("s", -1), -1);
  EXPECT_FALSE(s.getBool("s", false));
  EXPECT_EQ(s.getInt("missing", 42), 42);
  s.setString("i", "now text");  // a key changes type when set again
  EXPECT_EQ(s.getInt("i", -1), -1);
  EXPECT_EQ(s.getString("i"), "now text");
}

TEST(SettingsFormat, EveryCutOrChangedByteIsDetected) {
  eng::Settings::Values v{{"a key", 12}, {"b", true}, {"s", "x y\nz"s}};
  std::string text = eng::Settings::serialize(v);
  ASSERT_EQ(eng::Settings::parse(text), v);
  // Covers each shorter length, from empty text to all but the last byte.
  for (size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(eng::Settings::parse(text.substr(0, n))) << "cut at " << n;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string altered = text;
    // Flipping the lowest bit always changes the byte, and a digit stays a digit, '2' becoming
    // '3'. A check of syntax alone could miss that.
    altered[i] ^= 0x01;
    EXPECT_FALSE(eng::Settings::parse(altered)) << "byte " << i;
  }
  EXPECT_FALSE(eng::Settings::parse(text + "\n"));
  EXPECT_FALSE(eng::Settings::parse(text + text));
  // An empty store is valid text and parses to an empty set of values, which is not the same as a
  // refusal.
  EXPECT_EQ(eng::Settings::parse(eng::Settings::serialize({})), eng::Settings::Values{});
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  std::string file = dir / "settings.dat";
  std::vector<std::string> lines;
  // The sink refers to the local lines, so the old one must be put back before this test ends.
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });

  std::string good = eng::Settings::serialize({{"coins", 120}});
  const std::string damaged[] = {"", "not a settings file", good.substr(0, good.size() - 5)};
  int n = 0;
  for (const auto& content : damaged) {
    ++n;
    svc_test::writeFile(file, content);
    eng::Settings s;
    s.open(file);
    EXPECT_FALSE(s.has("coins"));
    // The damaged file was moved, not copied, so the next round writes a new one at the same path.
    EXPECT_FALSE(std::filesystem::exists(file));
    std::string aside = file + ".damaged-" + std::to_string(n);  // earlier ones are kept
    EXPECT_EQ(svc_test::readFile(aside), content);
    ASSERT_EQ(lines.size(), static_cast<size_t>(n));
    EXPECT_NE(lines.back().find(aside), std::string::npos);
  }
  eng::setLogSink(old);
  EXPECT_EQ(damagedFiles(dir.path).size(), 3u);

  eng::Settings s;
  s.open(file);
  s.setInt("coins", 1);
  s.flush();
  EXPECT_TRUE(s.sync());
  eng::Settings t;
  t.open(file);
  EXPECT_EQ(t.getInt("coins"), 1);
}

TEST(SettingsStore, WhatCannotBeReadIsNeverWrittenOver) {
  TempDir dir;
  std::string file = dir / "settings.dat";
  std::filesystem::create_directories(file);  // a folder where the file should be
  // The file inside shows afterwards that the folder was neither emptied nor replaced.
  svc_test::writeFile(file + "/keep", "x");
  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  eng::Settings s;
  s.open(file);
  s.setInt("k", 1);
  EXPECT_FALSE(s.flush());
  eng::setLogSink(old);
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(svc_test::readFile(file + "/keep"), "x");
}

// Something that is not a regular file where the store should be: start-up must not
// block on it or read it without end, and it is left as it is; the store lives in memory.
TEST(SettingsStore, WhatIsNotAFileIsNeverReadMovedOrWritten) {
  namespace fs = std::filesystem;
  TempDir dir;
  // Opening a fifo to read normally waits for a writer, and /dev/zero never reaches an end, so a
  // plain open and read would hang on either.
  ASSERT_EQ(mkfifo((dir / "fifo.dat").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero.dat");
  for (const char* name : {"fifo.dat", "zero.dat"}) {
    const std::string file = dir / name;
    // Runs under a limit of ten seconds, so a store that blocks fails the test instead of hanging
    // it. The checks are folded into the exit status, 0 when all hold.
    auto status = svc_test::exitWithin(10, [&] {
      std::vector<std::string> lines;
      eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
      eng::Settings s;
      s.open(file);
      s.setInt("coins", 5);
      bool flushed = s.flush();
      eng::setLogSink(nullptr);
      return (!flushed && s.getInt("coins") == 5 && lines.size() == 1) ? 0 : 1;
    });
    EXPECT_EQ(status, std::optional<int>(0)) << name << ": blocked, was read or written, or logged not once";
    EXPECT_TRUE(damagedFiles(dir.path).empty()) << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "zero.dat"));
}

TEST(SettingsStore, AFileFarLargerThanAnyStoreIsMovedAside) {
  TempDir dir;
  const std::string file = dir / "settings.dat";
  std::string good = eng::Settings::serialize({{"coins", 120}});
  svc_test::writeFile(file, good);
  // Growing the file pads it with zero bytes to one byte over the limit. The good text still
  // stands at the start, but coins must not be loaded from it.
  std::filesystem::resize_file(file, eng::Settings::kMaxFileBytes + 1);
  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  eng::Settings s;
  s.open(file);
  eng::setLogSink(old);
  EXPECT_FALSE(s.has("coins"));
  EXPECT_EQ(damagedFiles(dir.path).size(), 1u);
  EXPECT_EQ(lines.size(), 1u);
  s.setInt("coins", 1);
  EXPECT_TRUE(s.flush());
}

// A child writes and flushes in a tight loop and is killed at random moments; every
// time the file must load (never moved aside as damaged) and never go back to an older
// state than a previous run left. The filler makes each write long enough to be hit.
TEST(SettingsStore, KillingAWriterAtAnyMomentLeavesALoadableFile) {
  TempDir dir;
  std::string file = dir / "settings.dat";
  // A fixed seed gives the same series of delays on each run, though where a kill lands still
  // depends on timing.
  eng::Random::seed(20261223);
  int previous = 0;
  for (int round = 0; round < 60; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::Settings s;
      s.open(file);
      for (int i = 0; i < 300; ++i) s.setString("filler" + std::to_string(i), std::string(20, 'a' + i % 26));
      // Counting goes on from what the last killed child left, so the counter should rise from
      // round to round.
      int counter = s.getInt("counter");
      // The child must never leave this loop, or it would run on into the parent's part of the
      // test.
      for (;;) {
        ++counter;
        s.setInt("counter", counter);
        s.flush();
      }
    }
    // Waits roughly 2 to 22 milliseconds before the kill.
    usleep(static_cast<useconds_t>(2000 + eng::Random::below(20000)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::Settings s;
    s.open(file);
    ASSERT_TRUE(damagedFiles(dir.path).empty()) << "round " << round;
    int counter = s.getInt("counter");
    EXPECT_GE(counter, previous);
    // Counter 0 means no write got through yet, so the filler may be missing. Otherwise it must be
    // there, as it was set before the first flush; entry 7 is 'a' + 7, which is 'h'.
    if (counter > 0) {
      EXPECT_EQ(s.getString("filler7"), std::string(20, 'h'));
    }
    previous = counter;
  }
  EXPECT_GT(previous, 0);  // the children did get their writes through
}

}  // namespace
