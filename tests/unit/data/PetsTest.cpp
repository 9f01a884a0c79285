// The pet catalogue, the help entries, bubble image names and their texts.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <tuple>

#include "data/DataManager.h"
#include "data/Texts.h"
#include "shell/Globals.h"

namespace {

// The text functions read the global curLanguage, so the fixture switches it to 2 for a test and
// puts the old value back afterwards. Tests may therefore change the language midway without
// affecting later ones.
class English : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = curLanguage;
    curLanguage = 2;
  }
  void TearDown() override { curLanguage = saved_; }
  int saved_ = 4;
};

using PetCatalogue = English;
using HelpEntries = English;

TEST_F(PetCatalogue, PricesLimitsOddsAndUnlockLevels) {
  const std::vector<std::vector<int>> prices = {{0, 100, 200, 400, 800},  {0, 200, 400, 800, 1200},
                                                {0, 300, 600, 900, 1500}, {0, 200, 400, 800, 1200},
                                                {0, 200, 400, 800, 1200}, {0, 200, 400, 800, 1200},
                                                {0, 200, 400, 800, 1200}};
  // A limit of -1 means no limit; the skill texts show it as "All Level" for pet 0 and "Unlimited"
  // for pet 1. Pet 2 has no such entry and ends at 32.
  const std::vector<std::vector<int>> limits = {{10, 40, 60, 80, -1}, {2, 6, 12, 18, -1}, {8, 12, 18, 24, 32},
                                                {2, 6, 12, 18, -1},   {2, 6, 12, 18, -1}, {2, 6, 12, 18, -1},
                                                {2, 6, 12, 18, -1}};
  const std::vector<int> unlock = {3, 8, 10, 15, 20, 25, 30};
  for (int id = 0; id < 7; ++id) {
    EXPECT_EQ(DataManager::getFishUnlock(id), unlock[id]) << id;
    // Prices are indexed by the level the pet has now, 0 to 4, and limits by the level it is at, 1
    // to 5, hence the shift by one in the limits check. A price of 200 at index 2 and a limit at
    // index 2 therefore belong to different steps.
    for (int lv = 0; lv < 5; ++lv) EXPECT_EQ(DataManager::getFishPrice(id, lv), prices[id][lv]) << id << "/" << lv;
    for (int lv = 1; lv <= 5; ++lv) EXPECT_EQ(DataManager::getFishLimit(id, lv), limits[id][lv - 1]) << id << "/" << lv;
  }
  // An id just outside the table gets a price of 9999 and a limit of 0 rather than an out-of-range
  // read.
  for (int id : {-1, 7}) {
    EXPECT_EQ(DataManager::getFishPrice(id, 1), 9999);
    EXPECT_EQ(DataManager::getFishLimit(id, 1), 0);
  }
  const std::vector<float> odds = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f};
  for (int lv = 1; lv <= 5; ++lv) EXPECT_FLOAT_EQ(DataManager::getFishOdds(lv), odds[lv - 1]) << lv;
}

TEST_F(PetCatalogue, SkillTextsCarryTheAmount) {
  // The number in a text is the pet's limit at that level, so these cases tie the texts to the
  // limits table: pet 4 at level 3 has limit 12, and pet 6 at level 2 has limit 6. A change to the
  // table needs a matching change here.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {0, 1, "Upgrade to increase the chance\nand time of Aiming Line: 10s"},
      {0, 5, "Upgrade to increase the chance\nand time of Aiming Line: All Level"},
      {1, 5, "Upgrade to increase the chance\nand count of Bomb Bubble: Unlimited"},
      {2, 5, "Upgrade to increase the chance\nand count of eliminated Bubble: 32"},
      {4, 3, "Upgrade to increase the chance\nand count of Ascents Bubble: 12"},
      {6, 2, "Upgrade to increase the chance\nand count of Mark Bubble: 6"},
      {7, 1, "error"},
  };
  for (const auto& [id, lv, text] : cases) EXPECT_EQ(DataManager::getFishSkill(id, lv), text) << id << "/" << lv;
  // The same limit table feeds the other languages: pet 0 at level 2 gives 40 here as well.
  curLanguage = 4;
  EXPECT_EQ(DataManager::getFishSkill(0, 2), "Tingkatkan untuk menambah peluang\ndan durasi Garis Bidik: 40 detik");
}

TEST_F(PetCatalogue, PicturesNamesDescriptionsAndTips) {
  EXPECT_EQ(DataManager::getPetInfoById(0, true),
            (std::vector<std::string>{"Anim/Fish_Aim_0_1.png", "Aiming Fish",
                                      "Extends your aim, which helps your\naccuracy."}));
  // The flag selects between two wordings of the description. Only pet 0 is shown to differ here;
  // pet 1 returns the same entry for both values.
  EXPECT_EQ(DataManager::getPetInfoById(0, false)[2], "Extends your aim which\nhelps your accuracy");
  EXPECT_EQ(DataManager::getPetInfoById(6, true)[0], "Anim/Fish_Mark_0_1.png");
  EXPECT_EQ(DataManager::getPetInfoById(1, false), DataManager::getPetInfoById(1, true));
  // An unknown id yields an empty vector, so callers have to check the size before they index into
  // it.
  EXPECT_TRUE(DataManager::getPetInfoById(7, true).empty());
  EXPECT_TRUE(DataManager::getPetInfoById(-1, false).empty());

  EXPECT_EQ(DataManager::getFishImgById(0, true), "Level_Info/Avator_Aim_Dim.png");
  EXPECT_EQ(DataManager::getFishImgById(3, false), "Level_Info/Avator_Rainbow_Light.png");
  // An unknown id falls back to the dim Steel picture even though the flag asks for the light one.
  EXPECT_EQ(DataManager::getFishImgById(9, false), "Level_Info/Avator_Steel_Dim.png");
  EXPECT_EQ(DataManager::getFishAnimName(4, 3), "Anim/Fish_Rise_3_1.png");
  // Level -1, which marks a locked pet, is drawn with the level 0 picture; otherwise the level
  // becomes the first number in the file name.
  EXPECT_EQ(DataManager::getFishAnimName(5, -1), "Anim/Fish_Steel_0_1.png");

  // The second argument selects the kind of tip. Kind 1 inserts the unlock level, here 10 for pet
  // 2 as in the catalogue, and an unknown kind gives "ERROR".
  EXPECT_EQ(DataManager::getTips(2, 1), "Unlock in Level 10");
  EXPECT_EQ(DataManager::getTips(2, 2), "Sleeping Pet, Need Feed");
  EXPECT_EQ(DataManager::getTips(2, 3), "Only can activate 3 pets");
  EXPECT_EQ(DataManager::getTips(6, 4), "Eliminate bubbles with\nsame color randomly.");
  EXPECT_EQ(DataManager::getTips(0, 9), "ERROR");
  curLanguage = 4;
  EXPECT_EQ(DataManager::getTips(6, 1), "Terbuka di Level 30");
}

TEST_F(HelpEntries, TablesOfPicturesTitlesAndTexts) {
  // Ids start at 1, so 0 and the number after the last entry are the two edges: 1 to 5 for
  // controls and 1 to 25 for bubbles.
  for (int id : {0, 6}) EXPECT_TRUE(DataManager::getControlInfoById(id).empty()) << id;
  for (int id : {0, 26}) EXPECT_TRUE(DataManager::getBubbleInfoById(id).empty()) << id;
  EXPECT_EQ(DataManager::getControlInfoById(2)[0], "GameMain_Control.png");
  EXPECT_EQ(DataManager::getControlInfoById(3)[0], "Bubble/Bubble_Fire.png");
  EXPECT_EQ(DataManager::getControlInfoById(5),
            (std::vector<std::string>{"Anim/Boss_1_1.png", "BOSS",
                                      "Boss will generate bubbles randomly, \nshoot the boss to elimate."}));
  const std::vector<std::tuple<int, std::string, std::string>> bubbles = {
      {1, "Bubble/Bubble_Coin.png", "Gold Bubble"},       {9, "Bubble/Bubble_Dual_Yellow.png", "Two-color Bubble"},
      {12, "Bubble/Bubble_Laser_R.png", "Right Laser Bubble"}, {22, "Bubble/Bubble_Timer_Orange.png", "Timed Bubble"},
      {23, "Bubble/Bubble_Matrix.png", "Nest Bubble"},    {25, "Bubble/Bubble_Change_Purple.png", "Mark Bubble"}};
  for (const auto& [id, picture, title] : bubbles) {
    auto entry = DataManager::getBubbleInfoById(id);
    ASSERT_EQ(entry.size(), 3u) << id;
    EXPECT_EQ(entry[0], picture) << id;
    EXPECT_EQ(entry[1], title) << id;
  }
  EXPECT_NE(DataManager::getBubbleInfoById(12)[2].find("towards right"), std::string::npos);

  // Every entry has a title and a text in every language.
  for (int lang = 1; lang <= 4; ++lang) {
    curLanguage = lang;
    for (int id = 1; id <= 25; ++id) {
      auto b = DataManager::getBubbleInfoById(id);
      EXPECT_FALSE(b[1].empty() || b[2].empty()) << "bubble " << id << " language " << lang;
      // There are only five control entries; going on would index into the empty vector returned
      // for larger ids.
      if (id > 5) continue;
      auto c = DataManager::getControlInfoById(id);
      EXPECT_FALSE(c[1].empty() || c[2].empty()) << "control " << id << " language " << lang;
    }
  }
}

TEST(PetHelpTexts, EveryLanguageIsCompleteWithTheSamePlaceholders) {
  const std::regex placeholder("%[ds]");
  // Collects the placeholders in order of appearance, so a text with a %d before a %s yields
  // "%d%s". A translation that swaps them is then caught too, since the arguments are passed in
  // one fixed order.
  auto placeholders = [&](const char* s) {
    // The iterator keeps positions inside the string it searches, so the copy has to outlive the
    // loop.
    std::string text(s), found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) found += it->str();
    return found;
  };
  // Without this check an empty table would pass the loop below without testing anything.
  ASSERT_FALSE(textsPetsHelp().empty());
  for (const auto& e : textsPetsHelp()) {
    for (const char* t : {e.zh, e.en, e.th, e.in}) {
      EXPECT_STRNE(t, "") << e.id;
      EXPECT_EQ(placeholders(t), placeholders(e.en)) << e.id;
    }
  }
  std::set<std::string> ids;
  // insert reports false in second when the id is already in the set, which catches duplicates
  // across the whole text table, not just the pet and help part.
  for (const auto& e : allTexts()) EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id " << e.id;
}

TEST(BubbleImages, EveryKindAndVariantHasAnImage) {
  // Mark_Death is the fallback for an unknown kind and for a variant outside its kind's range, as
  // with {2, 8} and {6, 5}. Kind 0 accepts variants 1 to 9, while variants 1 and 2 of kind 11
  // share one picture.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {0, 1, "Bubble/Bubble_Red.png"},           {0, 7, "Bubble/Bubble_Yellow.png"},
      {0, 8, "Bubble/Bubble_Mystery.png"},       {0, 9, "Bubble/Bubble_Rainbow.png"},
      {0, 0, "Bubble/Mark_Death.png"},           {0, 10, "Bubble/Mark_Death.png"},
      {1, 5, "Bubble/Bubble_Change_Purple.png"}, {2, 3, "Bubble/Bubble_Split_Cyan.png"},
      {2, 8, "Bubble/Mark_Death.png"},           {3, 2, "Bubble/Bubble_Dye_Blue.png"},
      {4, 1, "Bubble/Bubble_Dual_Red.png"},      {5, 3, "Bubble/Bubble_Air.png"},
      {6, 1, "Bubble/Wall_Wood.png"},            {6, 4, "Bubble/Wall_Diamond.png"},
      {6, 5, "Bubble/Mark_Death.png"},           {7, 1, "Bubble/Mark_Rise.png"},
      {7, 3, "Bubble/Mark_Death.png"},           {8, 2, "Bubble/Bubble_Coin.png"},
      {8, 4, "Bubble/Bubble_Key.png"},           {9, 1, "Bubble/Bubble_Laser_L.png"},
      {9, 3, "Bubble/Bubble_Laser_Around.png"},  {10, 1, "Bubble/Mark_Death.png"},
      {11, 1, "Bubble/Bubble_Swap.png"},         {11, 2, "Bubble/Bubble_Swap.png"},
      {11, 3, "Bubble/Bubble_BlackHole.png"},    {12, 0, "Bubble/Bubble_Steel.png"},
      {13, 0, "Bubble/Bubble_Fire.png"},         {14, 0, "Bubble/Bubble_Bomb.png"},
      {15, 4, "Bubble/Bubble_Virus.png"},        {16, 6, "Bubble/Bubble_Timer_Orange.png"},
      {16, 0, "Bubble/Mark_Death.png"},          {17, 1, "Bubble/Mark_Death.png"},
      {-1, 1, "Bubble/Mark_Death.png"}};
  for (const auto& [kind, variant, name] : cases)
    EXPECT_EQ(DataManager::getBubbleName(kind, variant), name) << kind << "/" << variant;
  const std::vector<std::pair<int, std::string>> marks = {
      {1, "Bubble/Bubble_Double.png"}, {2, "Bubble/Bubble_Treble.png"}, {3, "Bubble/Bubble_Five.png"},
      {0, "Bubble/Mark_Death.png"},    {-1, "Bubble/Mark_Death.png"}};
  for (const auto& [mark, name] : marks) EXPECT_EQ(DataManager::getExtraName(mark), name) << mark;
}

}  // namespace
