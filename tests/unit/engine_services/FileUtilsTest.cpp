#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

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
    f.setAssetRoot(dir_ / "root");
    f.setOverlay("");
    f.setSearchPaths({});
  }
  void TearDown() override {
    auto& f = eng::FileUtils::instance();
    f.setAssetRoot(savedRoot_);
    f.setOverlay(savedOverlay_);
    f.setSearchPaths(savedPaths_);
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
  writeFile(dir_ / "root/sub/inner.txt", "inside");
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
  EXPECT_GE(lines.size(), std::size(refused));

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

  files().setSearchPaths({"hd"});
  EXPECT_EQ(files().readFile("a.txt"), "root/hd");
  files().setSearchPaths({"", "hd"});
  EXPECT_EQ(files().readFile("a.txt"), "root");

  files().setOverlay(dir_ / "overlay");
  files().setSearchPaths({"hd"});
  EXPECT_EQ(files().readFile("a.txt"), "overlay");     // the overlay itself beats root/hd
  EXPECT_EQ(files().readFile("b.txt"), "overlay/hd");  // overlay/hd beats root
  EXPECT_EQ(files().readFile("only-root.txt"), "root only");

  // A folder of the asked name is not a file.
  std::filesystem::create_directories(dir_ / "root/folder.txt");
  EXPECT_FALSE(files().exists("folder.txt"));
}

TEST_F(FileUtilsTest, DropsSearchPathsThatLeaveTheFolder) {
  writeFile(dir_ / "a.txt", "outside");
  writeFile(dir_ / "root/hd/a.txt", "inside");
  files().setSearchPaths({"..", "/", "x/../..", "hd"});
  EXPECT_EQ(files().searchPaths(), std::vector<std::string>{"hd"});
  EXPECT_EQ(files().readFile("a.txt"), "inside");
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
  std::string data = "\0\x01\xff\r\n"s;
  data += std::string(200000, 'x');  // longer than one read
  writeFile(dir_ / "root/blob.bin", data);
  EXPECT_EQ(files().readFile("blob.bin"), data);
  writeFile(dir_ / "root/empty.bin", "");
  EXPECT_EQ(files().readFile("empty.bin"), "");

  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(files().readFile("missing.bin").has_value());
  eng::setLogSink(old);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("missing.bin"), std::string::npos);
}

}  // namespace
