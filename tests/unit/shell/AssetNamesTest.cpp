// The one asset list: what it expands to, and the generator's check against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shell/AssetNames.h"

namespace {

// The result keeps the order of the list, and extra written files are ignored. Names match as
// whole strings, so another folder, another case or a trailing space makes a different file.
TEST(AssetList, UnwrittenFilesAreTheListedOnesMissingFromTheWrittenSet) {
  const std::vector<std::string> listed = {"a.png", "b/c.plist", "d.ogg"};
  struct Case {
    const char* what;
    std::set<std::string> written;
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {"all written", {"a.png", "b/c.plist", "d.ogg"}, {}},
      {"nothing written", {}, {"a.png", "b/c.plist", "d.ogg"}},
      {"one left out", {"a.png", "d.ogg"}, {"b/c.plist"}},
      {"extra files do not stand in for listed ones", {"a.png", "c.plist", "b/c.png", "d.ogg", "e.png"}, {"b/c.plist"}},
      {"names compare exactly", {"A.png", "b/c.plist", "d.ogg "}, {"a.png", "d.ogg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(assets::unwrittenFiles(listed, c.written), c.missing) << c.what;
  EXPECT_TRUE(assets::unwrittenFiles({}, {"a.png"}).empty());
}

TEST(AssetList, WritingExactlyTheListedFilesPassesAndDroppingAnyFails) {
  const auto& listed = assets::listedFiles();
  std::set<std::string> written(listed.begin(), listed.end());
  EXPECT_TRUE(assets::unwrittenFiles(listed, written).empty());
  // One sample of each way a name gets into the list: a plain picture, the last member of a
  // series, a font's file and a sound.
  for (const std::string& dropped : {GAMEMAIN_LAUNCHER, LEVEL_CSV(110), std::string(SCORE_FNT.file), AUDIOS_BG}) {
    std::set<std::string> less = written;
    // Erasing must remove exactly one name, or the comparison below would run against the full
    // set.
    ASSERT_EQ(less.erase(dropped), 1u) << dropped;
    EXPECT_EQ(assets::unwrittenFiles(listed, less), std::vector<std::string>{dropped});
  }
}

TEST(AssetList, ListsEachFileOnceWithSeriesExpandedAndSharedFilesOnce) {
  const auto& listed = assets::listedFiles();
  // A set drops duplicates, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
  auto count = [&](const std::string& f) { return std::count(listed.begin(), listed.end(), f); };

  EXPECT_EQ(GAMEMAIN_LAUNCHER, "GameMain/GameMain_Launcher.png");
  EXPECT_EQ(LEVEL_MAP(2), "Level/Level_Map_2.jpg");
  // The names are put together here by hand, so a wrong pattern or range in the series cannot
  // agree with itself.
  for (int n = 1; n <= 110; ++n) EXPECT_EQ(count("csv/level_" + std::to_string(n) + ".csv"), 1) << n;
  // A series still builds a name for a number outside its range; the file is just not in the list.
  // Here 0 and 111 lie one step beyond either end.
  EXPECT_EQ(count(LEVEL_CSV(0)), 0);
  EXPECT_EQ(count(LEVEL_CSV(111)), 0);
  EXPECT_EQ(count(GAMEMAIN_BG_AREA(3)), 1);

  // Second names of one file point at the same file, which is listed once.
  EXPECT_EQ(&BTN_START, &MAIN_PLAY);
  EXPECT_EQ(BUBBLE_DEVICE_MULTIPLESWAP, "Bubble/Bubble_Swap.png");
  EXPECT_EQ(count(BTN_MUSIC_ON), 1);
  EXPECT_EQ(count(SCORE_FNT.file), 1);
}

TEST(AssetList, ASeriesPatternHoldsOneNumberAndARange) {
  struct Case {
    const char* pattern;
    int first, last;
    bool ok;
  };
  // A good pattern has one %d and no other percent sign, and its first number is not above its
  // last. Equal ends such as 7 and 7 are a series of one.
  const Case cases[] = {
      {"Level/Level_Map_%d.jpg", 0, 3, true},   {"csv/level_%d.csv", 7, 7, true},
      {"Level/Level_Map.jpg", 0, 3, false},     {"Fish_%d_%d.png", 0, 5, false},
      {"Fish_%s.png", 0, 5, false},             {"Fish_%d_100%.png", 0, 5, false},
      {"Boss_%d.png", 6, 1, false},             {"trailing_%", 0, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetSeries::wellFormed(c.pattern, c.first, c.last), c.ok) << c.pattern;
  EXPECT_EQ((AssetSeries{"a_%d_b.png", 0, 0})(-3), "a_-3_b.png");
}

TEST(AssetList, EveryListedFileHasAKindTheCheckKnows) {
  const std::set<std::string> known = {"png", "jpg", "plist", "fnt", "ogg", "mp3", "csv"};
  for (const std::string& f : assets::listedFiles()) {
    // The kind is what follows the last dot, so "csv/level_1.csv" gives "csv". A name without a
    // dot stops the test before substr() is reached.
    auto dot = f.rfind('.');
    ASSERT_NE(dot, std::string::npos) << f;
    EXPECT_TRUE(known.count(f.substr(dot + 1))) << f;
    // Names stay relative and never climb out of the asset root.
    EXPECT_FALSE(f.starts_with("/") || f.find("..") != std::string::npos) << f;
  }
}

TEST(AssetList, PicturesWithWordsLieInEveryLanguageFolderAndNowhereElse) {
  // Any language value but 2, 3 and 4 is Chinese; the start-up language's folder is "res-id".
  const std::pair<int, std::string> folders[] = {{1, "res-zh"}, {2, "res-en"}, {3, "res-th"},
                                                 {4, "res-id"}, {0, "res-zh"}, {5, "res-zh"}};
  for (const auto& [language, folder] : folders) EXPECT_EQ(assets::languageFolder(language), folder) << language;

  const auto& worded = assets::wordedFiles();
  // An empty list would let the loop over the worded files pass without checking anything.
  ASSERT_FALSE(worded.empty());
  EXPECT_EQ(std::count(worded.begin(), worded.end(), TXT_READY), 1);
  EXPECT_EQ(std::count(worded.begin(), worded.end(), GAMEMAIN_TXT_SCORE), 1);
  EXPECT_EQ(std::count(worded.begin(), worded.end(), GAMEMAIN_LAUNCHER), 0);

  const auto& stored = assets::storedFiles();
  const std::set<std::string> all(stored.begin(), stored.end());
  EXPECT_EQ(all.size(), stored.size());
  // A worded picture is stored four times instead of once, which adds three per picture. With 10
  // listed files, 2 of them worded, that makes 8 + 2 * 4 = 16, the same as 10 + 3 * 2.
  EXPECT_EQ(stored.size(), assets::listedFiles().size() + 3 * worded.size());
  for (const std::string& f : worded) {
    EXPECT_FALSE(all.count(f)) << f << " must not lie outside the language folders";
    for (const char* folder : assets::kLanguageFolders) EXPECT_TRUE(all.count(std::string(folder) + "/" + f)) << f;
  }
  EXPECT_TRUE(all.count(GAMEMAIN_LAUNCHER));
}

}  // namespace
