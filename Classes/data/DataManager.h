#pragma once
// DataManager: the player's progress (coins, items, lives, stars, levels, pets,
// one-time flags) and the fixed tables that depend on the level or the pet.
//
// Every setter writes through to the settings store (eng::Settings) and flushes at
// once, so progress survives the process being killed at any moment. Integers are
// stored scrambled (Helper::Value_encrypt); a stored value that is not of the
// scrambled form reads as 0. Per-level and per-pet values are never cached.
#include <string>
#include <vector>

class DataManager {
 public:
  static constexpr int kLevelCount = 110;
  // Lives come back one at a time up to this many; a new player starts with them all.
  static constexpr int kMaxLives = 5;
  static constexpr int kPetCount = 7;
  static constexpr int kMaxPetLevel = 5;

  // ---- Loading and the first run ---------------------------------------------
  // Reloads every field from the store (and copies the lives into currLife).
  void loadData();
  // Writes the first-run values of every key, in memory too.
  void initAllData();
  // The first-run check of the loading scene: when the first-run marker still reads
  // 1 (raw), runs initAllData, then stores the scrambled 1 under the marker.
  // True when it ran.
  bool initOnFirstRun();

  // ---- Plain values ---------------------------------------------------------------
  int getCoin() const { return coin; }
  void setCoin(int v);
  int getWave() const { return wave; }
  void setWave(int v);
  int getFire() const { return fire; }
  void setFire(int v);
  int getLife() const { return life; }
  void setLife(int v);
  int getStar() const { return star; }  // total of the best stars of all levels
  void setStar(int v);
  int getArea() const { return area; }  // open map areas, 1 to 6
  void setArea(int v);
  int getLevel() const { return level; }  // level selected / being played
  void setLevel(int v);
  int getUnlockLevel() const { return unlockLevel; }  // highest level the player may play
  void setUnlockLevel(int v);
  int getUnlockPet() const { return unlockPet; }  // pet still to be revealed, -1 none
  void setUnlockPet(int v);

  bool getRateUp() const { return rateUp; }
  void setRateUp(bool v);
  bool getRate() const { return rate; }
  void setRate(bool v);
  bool getCourse() const { return course; }  // pets tutorial pending
  void setCourse(bool v);
  bool getBossFirst() const { return bossFirst; }  // boss tip pending
  void setBossFirst(bool v);

  // The running level's score: memory only.
  int getScore() const { return score; }
  void setScore(int v) { score = v; }
  void resetData() { score = 0; }

  // ---- Per level (1 to 110) -------------------------------------------------------
  int getStarByLevel(int lv) const;
  void setStarByLevel(int lv, int stars);
  int getScoreByLevel(int lv) const;
  void setScoreByLevel(int lv, int value);
  // Stores the stars when they beat the level's best and raises the total by the
  // difference. True when they did.
  bool raiseStarByLevel(int lv, int stars);
  // Stores the score when it is strictly greater than the level's best. True when it was.
  bool raiseScoreByLevel(int lv, int value);
  // After a win of lv: the first win of the highest unlocked level unlocks the next
  // one, sets the pets tutorial after level 3 and wakes the pet unlocked there.
  void unlockAfterWin(int lv);

  // ---- Per pet (0 to 6) -----------------------------------------------------------
  // -1 locked, 0 asleep, 1 to 5 awake at that upgrade level.
  int getFishLevelById(int id) const;
  void setFishLevelById(int id, int value);
  // Pets taken into play, 7 flags in id order.
  std::vector<bool> getFishActive() const;
  void setFishActive(const std::vector<bool>& flags);

  // First-appearance hints still to show, for bubble kinds 7, 16, 5 and 15.
  std::vector<bool> getFirstShow() const { return firstShow; }
  void setFirstShow(const std::vector<bool>& flags);

  // ---- Purchases ------------------------------------------------------------------
  // The coins and what they buy go out in one flush: a process killed at any moment
  // never keeps the coins spent without the goods given. Each is false, and changes
  // nothing, when the coins fall short or the price is negative.
  // Pays `price` for `waves` more waves and `fires` more fireballs.
  bool buyItems(int price, int waves, int fires);
  // Pays `price` to raise pet `id` one level; false too for a pet that is unknown,
  // locked or at kMaxPetLevel.
  bool buyFishLevel(int id, int price);

  // ---- Tables -----------------------------------------------------------------------
  // Stars needed to open map area 1 to 7 (9999 for area 7 and any other number).
  static int getAreaNeed(int areaNumber);
  static int getAreaByLevel(int lv);
  // Hits the boss of a level takes.
  static int getHPByLevel(int lv);
  // A level's move or time limit scaled by the current level (getLevel).
  int getTargetLimit(int limit) const;
  // Coins of the first, second and third star, then the coins for the stars won.
  static std::vector<int> getCoinByStar(int stars, int lv);

  // ---- Pet catalogue ------------------------------------------------------------------
  // The level whose first win unlocks the pet; 0 for an unknown id.
  static int getFishUnlock(int id);
  // Coins to upgrade from petLevel to petLevel + 1 (waking, 0 to 1, is free); 9999 for an unknown id.
  static int getFishPrice(int id, int petLevel);
  // Skill strength at pet level 1 to 5 (-1 unlimited); 0 outside the tables.
  static int getFishLimit(int id, int petLevel);
  // Chance of the skill at pet level 1 to 5; 0 outside.
  static float getFishOdds(int petLevel);
  // The skill text for that level, in the current language.
  static std::string getFishSkill(int id, int petLevel);
  // The pre-level dialog's avatar, dim or light.
  static std::string getFishImgById(int id, bool dim);
  // Level-0 picture, name, description (wide: for wide panels); empty for an unknown id.
  static std::vector<std::string> getPetInfoById(int id, bool wide);
  // The tip of a pet avatar: 1 locked, 2 asleep, 3 three already active, 4 just taken.
  static std::string getTips(int id, int kind);
  // The pet's picture stem, "Fish_Aim_" ...; "" for an unknown id.
  static std::string getFishStem(int id);
  // The pet's picture at a level, "Anim/Fish_Rise_3_1.png"; negative levels show as 0.
  static std::string getFishAnimName(int id, int petLevel);

  // ---- Help entries: picture, title, description; empty for an unknown id -----------
  static std::vector<std::string> getControlInfoById(int id);  // 1 to 5
  static std::vector<std::string> getBubbleInfoById(int id);   // 1 to 25

  // ---- Bubble images (the default image for anything unknown) -------------------------
  static std::string getBubbleName(int kind, int variant);
  static std::string getColorName(int color);
  static std::string getChangeName(int color);
  static std::string getSplitName(int color);
  static std::string getDyeName(int color);
  static std::string getDualName(int color);
  static std::string getWallName(int variant);
  static std::string getMarkName(int variant);
  static std::string getAirName(int variant);
  static std::string getLaserName(int variant);
  static std::string getDeviceName(int variant);
  static std::string getTimerName(int color);
  static std::string getSpecialName(int kind);
  static std::string getExtraName(int mark);

 private:
  bool rateUp = false;
  bool rate = false;
  bool course = false;
  int coin = 0;
  int life = 5;
  int star = 0;
  int area = 1;
  int level = 1;
  int unlockLevel = 1;
  int wave = 1;
  int fire = 1;
  int score = 0;
  int unlockPet = -1;
  std::vector<bool> firstShow;
  bool bossFirst = true;
};

// The process-wide progress store, made and loaded on first use.
DataManager* getDataManager();
