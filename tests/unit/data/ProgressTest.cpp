// The progress store: first run, decoding, records that only go up, unlocking,
// the level tables, and progress surviving a killed process.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>

#include "StoreFixture.h"

namespace {

using ProgressStore = StoreFixture;

// A number that is not of the scrambled form decodes to 0, so a decoded 0 can mean either a stored
// zero or damage. Neighbours of a valid number, one up or one down, are rejected as well.
TEST(ValueScramble, RoundTripsAndRejectsNumbersNotOfTheScrambledForm) {
  for (int v : {0, 1, -1, 5, 110, 123456, -5000, 100000000, -100000000})
    EXPECT_EQ(Helper::Value_decrypt(Helper::Value_encrypt(v)), v) << v;
  // The round trip alone would also pass if the value were stored unchanged.
  EXPECT_NE(Helper::Value_encrypt(1), 1);
  for (int raw : {0, 1, 5, 100, 9999, Helper::Value_encrypt(7) + 1, Helper::Value_encrypt(7) - 1})
    EXPECT_EQ(Helper::Value_decrypt(raw), 0) << raw;
}

TEST_F(ProgressStore, FirstRunStoresEveryStartingValue) {
  ASSERT_TRUE(dm().initOnFirstRun());
  // A missing key would return the default 1, so this passes only if the first run wrote something
  // else under it.
  EXPECT_NE(store().getInt("16879", 1), 1);
  // The first pass reads the values just set, the second the same values after reopening, which
  // shows that they reached the disk.
  for (bool fromDisk : {false, true}) {
    SCOPED_TRACE(fromDisk ? "after restart" : "in memory");
    if (fromDisk) reopen();
    EXPECT_EQ(dm().getCoin(), 0);
    EXPECT_EQ(dm().getStar(), 0);
    EXPECT_EQ(dm().getLife(), 5);
    EXPECT_EQ(currLife, 5);
    EXPECT_EQ(dm().getWave(), 1);
    EXPECT_EQ(dm().getFire(), 1);
    EXPECT_EQ(dm().getUnlockLevel(), 1);
    EXPECT_EQ(dm().getArea(), 1);
    EXPECT_EQ(dm().getLevel(), 1);
    EXPECT_EQ(dm().getUnlockPet(), -1);
    EXPECT_FALSE(dm().getRate());
    EXPECT_FALSE(dm().getRateUp());
    EXPECT_FALSE(dm().getCourse());
    EXPECT_TRUE(dm().getBossFirst());
    EXPECT_EQ(dm().getFirstShow(), std::vector<bool>(4, true));
    EXPECT_EQ(dm().getFishActive(), std::vector<bool>(7, false));
    for (int id = 0; id < 7; ++id) EXPECT_EQ(dm().getFishLevelById(id), -1) << id;
    for (int lv = 1; lv <= 110; ++lv) {
      EXPECT_EQ(dm().getStarByLevel(lv), 0) << lv;
      EXPECT_EQ(dm().getScoreByLevel(lv), 0) << lv;
    }
  }
  // Every key exists, so no read relies on a default.
  for (const char* key : {"17891", "16780", "99821", "96421", "97315", "26541", "22899", "35541", "98721", "31354",
                          "54541", "12369", "19735", "356841", "35684110", "545411", "54541110", "655810", "655816"})
    EXPECT_TRUE(store().has(key)) << key;
}

TEST_F(ProgressStore, SecondStartKeepsProgress) {
  ASSERT_TRUE(dm().initOnFirstRun());
  dm().setCoin(250);
  dm().setStarByLevel(4, 2);
  dm().setFishLevelById(0, 3);
  reopen();
  // The false result means that the store was already set up, and the checks below show that the
  // starting values were not written over the progress.
  EXPECT_FALSE(dm().initOnFirstRun());
  EXPECT_EQ(dm().getCoin(), 250);
  EXPECT_EQ(dm().getStarByLevel(4), 2);
  EXPECT_EQ(dm().getFishLevelById(0), 3);
}

// Base and number are joined without a separator: "35684" and 110 give "35684110", "54541" and 12
// give "5454112". Changing a base or the format would cut players off from their stored progress.
TEST_F(ProgressStore, KeysAreTheBaseFollowedByTheNumber) {
  dm().setScoreByLevel(7, 1234);
  dm().setScoreByLevel(110, 99);
  dm().setStarByLevel(12, 3);
  dm().setFishLevelById(3, 2);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("356847")), 1234);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("35684110")), 99);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("5454112")), 3);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("655813")), 2);
}

TEST_F(ProgressStore, StoredValuesDecodeOrReadAsZero) {
  struct Case {
    const char* what;
    bool present;
    int raw;
    int lives;
  };
  // Only an absent key yields the default of five lives. A present but damaged number reads as 0,
  // so editing the store by hand does not earn a full set. A scrambled -1 is well formed and comes
  // back as it is.
  const std::vector<Case> cases = {
      {"absent: the default", false, 0, 5},
      {"scrambled 3", true, Helper::Value_encrypt(3), 3},
      {"scrambled -1", true, Helper::Value_encrypt(-1), -1},
      {"plain 5 typed in by hand", true, 5, 0},
      {"scrambled 3 plus one", true, Helper::Value_encrypt(3) + 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().clear();
    if (c.present) store().setInt("98721", c.raw);
    // The raw write goes round the setters, so it is flushed by hand before the store is opened
    // again.
    store().flush();
    reopen();
    EXPECT_EQ(dm().getLife(), c.lives);
    EXPECT_EQ(currLife, c.lives);
  }
  // Per-pet and per-level keys: absent reads 0 (a pet then counts as asleep), damaged reads 0.
  store().setInt("356845", 77);
  EXPECT_EQ(dm().getFishLevelById(4), 0);
  EXPECT_EQ(dm().getScoreByLevel(5), 0);
  // Numbers outside the tables are neither read nor written.
  dm().setScoreByLevel(0, 10);
  dm().setFishLevelById(7, 2);
  EXPECT_FALSE(store().has("356840"));
  EXPECT_FALSE(store().has("655817"));
  // An invalid pet id reads as -1, the level of a locked pet, unlike a valid pet with no stored
  // key, which reads 0.
  EXPECT_EQ(dm().getFishLevelById(-1), -1);
}

TEST_F(ProgressStore, BestStarsOnlyGoUpAndTheTotalFollows) {
  struct Case {
    int before, won, after, totalRise;
    bool raised;
  };
  const std::vector<Case> cases = {
      {3, 2, 3, 0, false}, {1, 3, 3, 2, true}, {0, 1, 1, 1, true}, {2, 2, 2, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.won);
    dm().setStarByLevel(12, c.before);
    // The total is set after the level's stars so that it starts at exactly 10. Going from 1 star
    // to 3 then adds only the difference, giving 12 and not 13.
    dm().setStar(10);
    EXPECT_EQ(dm().raiseStarByLevel(12, c.won), c.raised);
    reopen();
    EXPECT_EQ(dm().getStarByLevel(12), c.after);
    EXPECT_EQ(dm().getStar(), 10 + c.totalRise);
  }
}

TEST_F(ProgressStore, BestScoreIsReplacedOnlyByAGreaterOne) {
  // An equal score does not count as a new best, so 500 against 500 returns false.
  const std::vector<std::tuple<int, bool, int>> cases = {{400, false, 500}, {500, false, 500}, {501, true, 501}};
  for (const auto& [score, raised, best] : cases) {
    dm().setScoreByLevel(20, 500);
    EXPECT_EQ(dm().raiseScoreByLevel(20, score), raised) << score;
    EXPECT_EQ(dm().getScoreByLevel(20), best) << score;
  }
}

TEST_F(ProgressStore, WinningUnlocksTheNextLevelAndItsPetOnlyTheFirstTime) {
  ASSERT_TRUE(dm().initOnFirstRun());
  // Level 3 is both the highest unlocked level and the one that unlocks pet 0, so this one win
  // moves the level on, takes the pet from -1 to 0, and records it as the newly unlocked pet.
  dm().setUnlockLevel(3);
  dm().unlockAfterWin(3);
  reopen();
  EXPECT_EQ(dm().getUnlockLevel(), 4);
  EXPECT_TRUE(dm().getCourse());
  EXPECT_EQ(dm().getFishLevelById(0), 0);
  EXPECT_EQ(dm().getUnlockPet(), 0);

  // Again, after the pet was raised and revealed: nothing changes.
  dm().setFishLevelById(0, 2);
  // Both markers are cleared first so that a repeated unlock would be visible. The win is now
  // below the highest unlocked level, 4, and must leave them alone.
  dm().setUnlockPet(-1);
  dm().setCourse(false);
  dm().unlockAfterWin(3);
  EXPECT_EQ(dm().getUnlockLevel(), 4);
  EXPECT_FALSE(dm().getCourse());
  EXPECT_EQ(dm().getFishLevelById(0), 2);
  EXPECT_EQ(dm().getUnlockPet(), -1);

  // Level 11 unlocks no pet.
  dm().setUnlockLevel(11);
  dm().unlockAfterWin(11);
  EXPECT_EQ(dm().getUnlockLevel(), 12);
  EXPECT_EQ(dm().getUnlockPet(), -1);
  // Pet 0 was raised above, so the check of still locked pets starts at 1.
  for (int id = 1; id < 7; ++id) EXPECT_EQ(dm().getFishLevelById(id), -1) << id;

  // A pet that already has a level stays as it is.
  dm().setFishLevelById(1, 4);
  // Level 8 belongs to pet 1. Setting the unlocked level back to 8 makes the win count as a first
  // one, so the level moves to 9 while the pet keeps level 4 and is not announced.
  dm().setUnlockLevel(8);
  dm().unlockAfterWin(8);
  EXPECT_EQ(dm().getUnlockLevel(), 9);
  EXPECT_EQ(dm().getFishLevelById(1), 4);
  EXPECT_EQ(dm().getUnlockPet(), -1);
}

// A purchase either happens whole (coins down, goods up, both on disk) or not at all.
TEST_F(ProgressStore, PurchasesStoreTheCoinsAndTheGoodsTogetherOrNothing) {
  struct Case {
    const char* what;
    int coins, price, waves, fires;  // items bought
    int pet, petLevel;               // -2: an item purchase
    bool bought;
  };
  // A refused case fails for one reason only: the locked pet costs nothing and there are plenty of
  // coins, so just its level of -1 can stop it. A negative price has to be refused because
  // subtracting it would add coins, 10 - (-100) = 110.
  const Case cases[] = {
      {"items the coins just cover", 300, 300, 0, 10, -2, 0, true},
      {"waves", 1000, 50, 3, 0, -2, 0, true},
      {"items one coin short", 299, 300, 0, 10, -2, 0, false},
      {"items at a negative price", 10, -100, 3, 0, -2, 0, false},
      {"a pet level the coins cover", 500, 400, 0, 0, 2, 2, true},
      {"a pet level one coin short", 399, 400, 0, 0, 2, 2, false},
      {"a locked pet", 5000, 0, 0, 0, 3, -1, false},
      {"a pet at its last level", 5000, 100, 0, 0, 4, DataManager::kMaxPetLevel, false},
      {"an unknown pet", 5000, 100, 0, 0, DataManager::kPetCount, 0, false},
  };
  ASSERT_TRUE(dm().initOnFirstRun());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dm().setCoin(c.coins);
    dm().setWave(1);
    dm().setFire(1);
    // The unknown pet has no level to set or compare, so for it only the refusal and the unchanged
    // coins and items are checked.
    if (c.pet >= 0 && c.pet < DataManager::kPetCount) dm().setFishLevelById(c.pet, c.petLevel);
    const bool bought = c.pet == -2 ? dm().buyItems(c.price, c.waves, c.fires) : dm().buyFishLevel(c.pet, c.price);
    EXPECT_EQ(bought, c.bought);
    for (bool fromDisk : {false, true}) {
      SCOPED_TRACE(fromDisk ? "after restart" : "in memory");
      if (fromDisk) reopen();
      // On a refusal coins, items and pet level must all keep their old values; checking only the
      // return value would miss a purchase that took the coins and then stopped.
      EXPECT_EQ(dm().getCoin(), c.bought ? c.coins - c.price : c.coins);
      EXPECT_EQ(dm().getWave(), 1 + (c.bought ? c.waves : 0));
      EXPECT_EQ(dm().getFire(), 1 + (c.bought ? c.fires : 0));
      if (c.pet >= 0 && c.pet < DataManager::kPetCount) {
        EXPECT_EQ(dm().getFishLevelById(c.pet), c.petLevel + (c.bought ? 1 : 0));
      }
    }
  }
}

TEST_F(ProgressStore, FlagStringsPadAndToleratePartialText) {
  dm().setFishActive({true, false, true});
  EXPECT_EQ(store().getString("96421"), "1010000");
  EXPECT_EQ(dm().getFishActive(), (std::vector<bool>{true, false, true, false, false, false, false}));
  // Characters other than '1' read as false, and positions past the end of the text do too.
  store().setString("96421", "1x1");
  EXPECT_EQ(dm().getFishActive(), (std::vector<bool>{true, false, true, false, false, false, false}));

  dm().setFirstShow({false, true, false, false});
  EXPECT_EQ(store().getString("97315"), "0100");
  reopen();
  EXPECT_EQ(dm().getFirstShow(), (std::vector<bool>{false, true, false, false}));
  // Missing positions read as false, although the first run starts these flags as true.
  store().setString("97315", "10");
  store().flush();
  reopen();
  EXPECT_EQ(dm().getFirstShow(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ProgressStore, ProgressSurvivesTheProcessBeingKilledRightAfterTheSetter) {
  ASSERT_TRUE(dm().initOnFirstRun());
  // Fork only once the store's writer thread is idle: a child forked while that
  // thread held the store's lock would wait for it forever in its first flush.
  ASSERT_TRUE(store().sync());
  // The child works on its own copy of memory, so the parent can learn of its changes only through
  // the file.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    dm().raiseStarByLevel(7, 3);
    dm().setScoreByLevel(7, 9000);
    dm().setCoin(4321);
    // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything. What the
    // parent finds must have been written by the setters themselves. This covers the death of the
    // process, not a power cut.
    raise(SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WTERMSIG has a meaning only for a child ended by a signal, so that is checked first.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  reopen();
  EXPECT_EQ(dm().getCoin(), 4321);
  EXPECT_EQ(dm().getScoreByLevel(7), 9000);
  EXPECT_EQ(dm().getStarByLevel(7), 3);
  // The total was not set directly; it rose from 0 to 3 through raiseStarByLevel.
  EXPECT_EQ(dm().getStar(), 3);
}

TEST_F(ProgressStore, TargetLimitScalesByTheCurrentLevel) {
  // The factor falls with the level: 1.2 up to 9, 1.1 from 10, 1.0 from 30 and 0.9 from 90, with
  // both sides of each step tested. Fractions are cut off: 25 * 1.1 = 27.5 gives 27, and 25 * 0.9
  // = 22.5 gives 22.
  const std::vector<std::tuple<int, int, int>> cases = {
      {9, 30, 36}, {10, 30, 33}, {29, 30, 33}, {30, 30, 30}, {89, 30, 30}, {90, 30, 27},
      {1, 10, 12}, {12, 25, 27}, {5, 25, 30},  {95, 25, 22}, {110, 0, 0}};
  for (const auto& [level, limit, scaled] : cases) {
    dm().setLevel(level);
    EXPECT_EQ(dm().getTargetLimit(limit), scaled) << "level " << level << " limit " << limit;
  }
}

TEST(ProgressTables, CoinsByStars) {
  struct Case {
    int stars, level;
    std::vector<int> coins;
  };
  // The first three numbers are the coins per star, and the fourth is the sum for the stars won.
  // Two stars on level 15 give 3 + 4 = 7; the third star's 3 is still listed but not added.
  const std::vector<Case> cases = {
      {3, 1, {1, 1, 1, 3}},     {3, 50, {9, 9, 9, 27}},  {3, 10, {3, 3, 3, 9}},
      {3, 110, {18, 18, 18, 54}}, {2, 15, {3, 4, 3, 7}}, {1, 1, {1, 1, 1, 1}}};
  for (const auto& c : cases)
    EXPECT_EQ(DataManager::getCoinByStar(c.stars, c.level), c.coins) << c.stars << " stars, level " << c.level;
}

TEST(ProgressTables, AreasAndBossStrength) {
  // The pairs sit on the area borders: level 10 ends area 1, level 30 ends area 2, and level 91
  // opens area 6.
  const std::vector<std::pair<int, int>> areaOfLevel = {{1, 1},  {10, 1}, {11, 2}, {30, 2},
                                                        {31, 3}, {90, 5}, {91, 6}, {110, 6}};
  for (const auto& [level, area] : areaOfLevel) EXPECT_EQ(DataManager::getAreaByLevel(level), area) << level;

  const std::vector<int> need = {0, 25, 75, 140, 200, 270, 9999};
  for (int a = 1; a <= 7; ++a) EXPECT_EQ(DataManager::getAreaNeed(a), need[a - 1]) << a;
  EXPECT_EQ(DataManager::getAreaNeed(8), 9999);

  // Strength rises to 15 at level 60 and stays there up to the last level, 110; a level beyond
  // that falls back to 5.
  const std::vector<std::pair<int, int>> hp = {{3, 4},   {5, 4},   {6, 5},    {10, 5}, {20, 7},
                                               {59, 14}, {60, 15}, {110, 15}, {111, 5}};
  for (const auto& [level, hits] : hp) EXPECT_EQ(DataManager::getHPByLevel(level), hits) << level;
}

}  // namespace
