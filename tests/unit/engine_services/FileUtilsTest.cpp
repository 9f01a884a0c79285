/*
 * Tests how FileUtils turns an asset name into a file: which names it refuses, in which order it
 * searches overlay, root and search paths, what it remembers while frozen, and what it reads. Each
 * test builds a small tree in a temporary folder whose root subfolder is the asset root, so files
 * beside root are real but out of bounds. Log lines are collected or silenced through the
 * process-wide sink. Lookups that might block or never end run in a child process with a time
 * limit.
 */
#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <vector>

#include "Bounded.h"
#include "TempDir.h"
#include "engine/core/Log.h"

using namespace std::string_literals;
using svc_test::TempDir;
using svc_test::writeFile;

namespace {

// Works on the process-wide instance and puts its settings back afterwards.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& f = eng::FileUtils::instance();
    savedRoot_ = f.assetRoot();
    savedOverlay_ = f.overlay();
    savedPaths_ = f.searchPaths();
    // One level below the temporary folder, so that a test can place files just outside the root.
    f.setAssetRoot(dir_ / "root");
    f.setOverlay("");
    f.setSearchPaths({});
  }
  void TearDown() override {
    auto& f = eng::FileUtils::instance();
    f.setAssetRoot(savedRoot_);
    f.setOverlay(savedOverlay_);
    f.setSearchPaths(savedPaths_);
    // Switched off outright, as a frozen lookup left behind would affect whatever test comes next.
    f.setAssetsFrozen(false);
  }
  eng::FileUtils& files() { return eng::FileUtils::instance(); }

  TempDir dir_;
  std::string savedRoot_, savedOverlay_;
  std::vector<std::string> savedPaths_;
};

TEST_F(FileUtilsTest, RefusesNamesThatCouldLeaveTheAssetFolders) {
  // Every escaping name points at a file that really exists, so only the refusal
  // keeps it out.
  writeFile(dir_ / "secret.txt", "outside");
  // Also creates root/sub, without which names like sub/../../secret.txt would fail merely because
  // the folder is missing.
  writeFile(dir_ / "root/sub/inner.txt", "inside");
  // A step up is refused even if the name would still end inside, as sub/.. does, and backslashes
  // count as separators too. The s suffix keeps what follows a zero byte; without it that entry
  // would shrink to sub/inner.txt, which is a valid name.
  const std::string refused[] = {
      "",
      "../secret.txt",
      "sub/../../secret.txt",
      "sub/..",
      "..",
      dir_ / "secret.txt",  // absolute
      "//secret.txt",
      "..\\secret.txt",
      "sub\\..\\..\\secret.txt",
      "\\secret.txt",
      "sub/inner.txt\0../../secret.txt"s,
      "\0"s,
  };
  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(eng::FileUtils::isSafeName(name));
    EXPECT_FALSE(files().fullPath(name).has_value());
    EXPECT_FALSE(files().readFile(name).has_value());
  }
  eng::setLogSink(old);
  // At least one line per name; more are fine, since several calls are made for each.
  EXPECT_GE(lines.size(), std::size(refused));

  // Dots matter only when a whole path step is exactly two of them, so ..a, a.. and a/.../b pass.
  const std::string accepted[] = {"sub/inner.txt", "./sub/inner.txt", "sub//inner.txt", "..a", "a..", "a/.../b"};
  for (const auto& name : accepted) EXPECT_TRUE(eng::FileUtils::isSafeName(name)) << name;
  EXPECT_EQ(files().readFile("sub//inner.txt"), "inside");
}

TEST_F(FileUtilsTest, LooksInTheOverlayThenTheRootEachThroughTheSearchPaths) {
  writeFile(dir_ / "root/a.txt", "root");
  writeFile(dir_ / "root/hd/a.txt", "root/hd");
  writeFile(dir_ / "root/only-root.txt", "root only");
  writeFile(dir_ / "overlay/a.txt", "overlay");
  writeFile(dir_ / "overlay/hd/b.txt", "overlay/hd");
  writeFile(dir_ / "root/b.txt", "root b");

  // A search path goes ahead of the folder itself, so root/hd/a.txt wins over root/a.txt. The
  // folder is still tried afterwards, which is how only-root.txt is found further down.
  files().setSearchPaths({"hd"});
  EXPECT_EQ(files().readFile("a.txt"), "root/hd");
  files().setSearchPaths({"", "hd"});
  EXPECT_EQ(files().readFile("a.txt"), "root");

  // The overlay is gone through completely, search paths included, before the root gets its turn.
  files().setOverlay(dir_ / "overlay");
  files().setSearchPaths({"hd"});
  EXPECT_EQ(files().readFile("a.txt"), "overlay");     // the overlay itself beats root/hd
  EXPECT_EQ(files().readFile("b.txt"), "overlay/hd");  // overlay/hd beats root
  EXPECT_EQ(files().readFile("only-root.txt"), "root only");

  // A folder of the asked name is not a file.
  std::filesystem::create_directories(dir_ / "root/folder.txt");
  EXPECT_FALSE(files().exists("folder.txt"));
}

TEST_F(FileUtilsTest, FrozenLookupsAnswerAsFreshOnesUntilTheFoldersChange) {
  writeFile(dir_ / "secret.txt", "outside");
  writeFile(dir_ / "root/a.txt", "root");
  writeFile(dir_ / "root/hd/b.txt", "root/hd");
  writeFile(dir_ / "overlay/a.txt", "overlay");
  std::filesystem::create_directories(dir_ / "root/folder.txt");
  files().setOverlay(dir_ / "overlay");
  files().setSearchPaths({"hd"});
  // One name for each outcome: found directly, found through the search path, asked for with its
  // folder, missing, a folder, and refused.
  const std::string names[] = {"a.txt", "b.txt", "hd/b.txt", "missing.txt", "folder.txt", "../secret.txt"};
  std::vector<std::optional<std::string>> fresh;
  // Taken before freezing, as the reference the frozen answers must equal.
  for (const auto& name : names) fresh.push_back(files().fullPath(name));
  files().setAssetsFrozen(true);
  // The second pass repeats names already looked up, so remembered answers are compared as well as
  // first ones.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(files().fullPath(names[i]), fresh[i]) << names[i];
  // Taken at its word: a file that turns up under a name already looked up is
  // not seen while the folders stay as they are...
  writeFile(dir_ / "root/missing.txt", "late");
  EXPECT_FALSE(files().exists("missing.txt"));
  // ...and a new overlay is looked through again.
  writeFile(dir_ / "overlay2/a.txt", "overlay 2");
  files().setOverlay(dir_ / "overlay2");
  EXPECT_EQ(files().readFile("a.txt"), "overlay 2");
  // Setting the overlay forgets misses too, and for the root as well: the late file lies there,
  // not in the new overlay.
  EXPECT_EQ(files().readFile("missing.txt"), "late");
}

TEST_F(FileUtilsTest, DropsSearchPathsThatLeaveTheFolder) {
  writeFile(dir_ / "a.txt", "outside");
  writeFile(dir_ / "root/hd/a.txt", "inside");
  // Had .. been kept, it would be tried first and root/../a.txt would answer "outside".
  files().setSearchPaths({"..", "/", "x/../..", "hd"});
  EXPECT_EQ(files().searchPaths(), std::vector<std::string>{"hd"});
  EXPECT_EQ(files().readFile("a.txt"), "inside");
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
  // Starts with a zero byte, so treating the content as a C string would lose all of it. The line
  // ending must come back unchanged too.
  std::string data = "\0\x01\xff\r\n"s;
  data += std::string(200000, 'x');  // longer than one read
  writeFile(dir_ / "root/blob.bin", data);
  EXPECT_EQ(files().readFile("blob.bin"), data);
  writeFile(dir_ / "root/empty.bin", "");
  // An empty file gives an empty string, while a missing one gives no value at all.
  EXPECT_EQ(files().readFile("empty.bin"), "");

  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(files().readFile("missing.bin").has_value());
  eng::setLogSink(old);
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("missing.bin"), std::string::npos);
}

// A link inside the overlay or the root may point anywhere: its real path decides.
TEST_F(FileUtilsTest, LinksThatLeadOutOfTheirFolderAreRefused) {
  namespace fs = std::filesystem;
  writeFile(dir_ / "secret.txt", "outside");
  writeFile(dir_ / "root/real.txt", "inside");
  fs::create_directories(dir_ / "overlay/csv");
  fs::create_symlink(dir_ / "secret.txt", dir_ / "root/escape.txt");
  // The target sits outside the temporary folder altogether, and the link hides below a subfolder
  // of the overlay.
  fs::create_symlink("/etc/passwd", dir_ / "overlay/csv/level_1.csv");
  // Here the last step is an ordinary file and the link is a folder on the way, so checking only
  // the final name would miss it.
  fs::create_symlink(dir_.path, dir_ / "root/up");  // a folder link out: "up/secret.txt"
  fs::create_symlink(dir_ / "root/real.txt", dir_ / "root/alias.txt");  // stays inside
  files().setOverlay(dir_ / "overlay");

  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(files().readFile("escape.txt").has_value());
  EXPECT_FALSE(files().readFile("csv/level_1.csv").has_value());
  EXPECT_FALSE(files().readFile("up/secret.txt").has_value());
  EXPECT_FALSE(files().exists("escape.txt"));
  eng::setLogSink(old);
  EXPECT_EQ(files().readFile("alias.txt"), "inside");
  ASSERT_FALSE(lines.empty());
  // escape.txt was asked for first, so the first line has to name it.
  EXPECT_NE(lines[0].find("escape.txt"), std::string::npos);
}

// Whatever takes a file's place, reading it ends at once: a FIFO (nobody writes to it),
// a device that never ends, a file far too large.
TEST_F(FileUtilsTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_ / "root");
  ASSERT_EQ(mkfifo((dir_ / "root/fifo.png").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "root/zero.png");
  {
    // Opening creates the empty file, and the end of the block closes it before it is resized.
    std::ofstream big(dir_ / "root/big.png", std::ios::binary);
  }
  // One byte over the limit, the smallest size that must be refused; being sparse, it takes hardly
  // any disk space.
  fs::resize_file(dir_ / "root/big.png", eng::FileUtils::kMaxFileBytes + 1);  // sparse
  auto old = eng::setLogSink([](const std::string&) {});
  for (const char* name : {"fifo.png", "zero.png", "big.png"}) {
    // Opening a FIFO to read normally waits for a writer, hence the child with a 10 second alarm.
    // It inherits the asset root through fork and returns 0 only if the file was refused.
    auto status = svc_test::exitWithin(10, [&] { return files().readFile(name).has_value() ? 1 : 0; });
    EXPECT_EQ(status, std::optional<int>(0)) << name << ": read, or did not finish";
  }
  eng::setLogSink(old);
  // The counterpart: an ordinary small file in the same folder is still read.
  writeFile(dir_ / "root/fits.png", std::string(1000, 'x'));
  EXPECT_TRUE(files().readFile("fits.png").has_value());
}

}  // namespace
