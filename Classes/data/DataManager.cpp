// DataManager: the stored progress. The fixed tables are in DataManagerTables.cpp.
#include "data/DataManager.h"

#include "data/csvManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {
// Settings-store keys: short decimal strings. Per-level and per-pet keys are the
// base followed by the number ("35684" + 7 -> "356847"). The total-stars key is
// also the base of the per-level stars; a per-level key is always longer.
const char* const kKeyRateUp = "17891";
const char* const kKeyRate = "16780";
const char* const kKeyCourse = "99821";
const char* const kKeyFishActive = "96421";
const char* const kKeyFirstShow = "97315";
const char* const kKeyUnlockLevel = "26541";
const char* const kKeyArea = "22899";
const char* const kKeyLevel = "35541";
const char* const kKeyLife = "98721";
const char* const kKeyCoin = "31354";
const char* const kKeyStar = "54541";
const char* const kKeyWave = "12369";
const char* const kKeyFire = "19735";
const char* const kKeyLevelScore = "35684";
const char* const kKeyLevelStar = "54541";
const char* const kKeyFishLevel = "65581";
const char* const kKeyUnlockPet = "85214";
const char* const kKeyBossFirst = "99631";
const char* const kKeyFirstRun = "16879";

constexpr int kFirstShowCount = 4;

eng::Settings& store() { return eng::Settings::instance(); }

std::string numbered(const char* base, int n) { return base + std::to_string(n); }

// A default passes through the scramble, so an absent key decodes to it.
int readInt(const std::string& key, int def) {
  return Helper::Value_decrypt(store().getInt(key, Helper::Value_encrypt(def)));
}
void putInt(const std::string& key, int value) { store().setInt(key, Helper::Value_encrypt(value)); }
void writeInt(const std::string& key, int value) {
  putInt(key, value);
  store().flush();
}
void writeBool(const std::string& key, bool value) {
  store().setBool(key, value);
  store().flush();
}

// "1" at position i sets flag i; missing positions read as false.
std::vector<bool> parseFlags(const std::string& text, size_t count) {
  std::vector<bool> flags(count, false);
  for (size_t i = 0; i < count && i < text.size(); ++i) flags[i] = StringToInt(text.substr(i, 1)) == 1;
  return flags;
}
// Exactly count flags: extra ones dropped, missing ones false.
std::vector<bool> fitFlags(const std::vector<bool>& flags, size_t count) {
  std::vector<bool> fitted(count, false);
  for (size_t i = 0; i < count && i < flags.size(); ++i) fitted[i] = flags[i];
  return fitted;
}
std::string flagString(const std::vector<bool>& flags, size_t count) {
  std::string s;
  for (bool f : fitFlags(flags, count)) s += f ? '1' : '0';
  return s;
}

bool validLevel(int lv) {
  if (lv >= 1 && lv <= DataManager::kLevelCount) return true;
  eng::log("DataManager: no stored values for level %d", lv);
  return false;
}
bool validPet(int id) {
  if (id >= 0 && id < DataManager::kPetCount) return true;
  eng::log("DataManager: no pet %d", id);
  return false;
}
}  // namespace

DataManager* getDataManager() {
  static DataManager* instance = [] {
    auto* d = new DataManager();
    d->loadData();
    return d;
  }();
  return instance;
}

void DataManager::loadData() {
  coin = readInt(kKeyCoin, 0);
  star = readInt(kKeyStar, 0);
  life = readInt(kKeyLife, 5);
  currLife = life;
  area = readInt(kKeyArea, 1);
  wave = readInt(kKeyWave, 1);
  fire = readInt(kKeyFire, 1);
  unlockPet = readInt(kKeyUnlockPet, -1);
  level = readInt(kKeyLevel, 1);
  unlockLevel = readInt(kKeyUnlockLevel, 1);
  course = store().getBool(kKeyCourse, false);
  rate = store().getBool(kKeyRate, false);
  rateUp = store().getBool(kKeyRateUp, false);
  bossFirst = store().getBool(kKeyBossFirst, true);
  firstShow = parseFlags(store().getString(kKeyFirstShow, "1111"), kFirstShowCount);
}

void DataManager::initAllData() {
  score = 0;
  setRateUp(false);
  setRate(false);
  setCourse(false);
  store().setString(kKeyFishActive, "0000000");
  firstShow.assign(kFirstShowCount, true);
  store().setString(kKeyFirstShow, flagString(firstShow, kFirstShowCount));
  unlockLevel = 1;
  putInt(kKeyUnlockLevel, unlockLevel);
  area = 1;
  putInt(kKeyArea, area);
  level = 1;
  putInt(kKeyLevel, level);
  life = 5;
  putInt(kKeyLife, life);
  coin = 0;
  putInt(kKeyCoin, coin);
  star = 0;
  putInt(kKeyStar, star);
  wave = 1;
  putInt(kKeyWave, wave);
  fire = 1;
  putInt(kKeyFire, fire);
  for (int lv = 1; lv <= kLevelCount; ++lv) {
    putInt(numbered(kKeyLevelScore, lv), 0);
    putInt(numbered(kKeyLevelStar, lv), 0);
  }
  for (int id = 0; id < kPetCount; ++id) putInt(numbered(kKeyFishLevel, id), -1);
  store().flush();
}

bool DataManager::initOnFirstRun() {
  // The marker is read raw: absent reads 1, and once written it holds the
  // scrambled 1, which is never 1. It is written last, so a start killed during
  // the reset runs the reset again.
  if (store().getInt(kKeyFirstRun, 1) != 1) return false;
  initAllData();
  store().setInt(kKeyFirstRun, Helper::Value_encrypt(1));
  store().flush();
  return true;
}

void DataManager::setCoin(int v) {
  coin = v;
  writeInt(kKeyCoin, v);
}
void DataManager::setWave(int v) {
  wave = v;
  writeInt(kKeyWave, v);
}
void DataManager::setFire(int v) {
  fire = v;
  writeInt(kKeyFire, v);
}
void DataManager::setLife(int v) {
  life = v;
  writeInt(kKeyLife, v);
}
void DataManager::setStar(int v) {
  star = v;
  writeInt(kKeyStar, v);
}
void DataManager::setArea(int v) {
  area = v;
  writeInt(kKeyArea, v);
}
void DataManager::setLevel(int v) {
  level = v;
  writeInt(kKeyLevel, v);
}
void DataManager::setUnlockLevel(int v) {
  unlockLevel = v;
  writeInt(kKeyUnlockLevel, v);
}
void DataManager::setUnlockPet(int v) {
  unlockPet = v;
  writeInt(kKeyUnlockPet, v);
}
void DataManager::setRateUp(bool v) {
  rateUp = v;
  writeBool(kKeyRateUp, v);
}
void DataManager::setRate(bool v) {
  rate = v;
  writeBool(kKeyRate, v);
}
void DataManager::setCourse(bool v) {
  course = v;
  writeBool(kKeyCourse, v);
}
void DataManager::setBossFirst(bool v) {
  bossFirst = v;
  writeBool(kKeyBossFirst, v);
}

int DataManager::getStarByLevel(int lv) const { return validLevel(lv) ? readInt(numbered(kKeyLevelStar, lv), 0) : 0; }

void DataManager::setStarByLevel(int lv, int stars) {
  if (validLevel(lv)) writeInt(numbered(kKeyLevelStar, lv), stars);
}

int DataManager::getScoreByLevel(int lv) const {
  return validLevel(lv) ? readInt(numbered(kKeyLevelScore, lv), 0) : 0;
}

void DataManager::setScoreByLevel(int lv, int value) {
  if (validLevel(lv)) writeInt(numbered(kKeyLevelScore, lv), value);
}

bool DataManager::raiseStarByLevel(int lv, int stars) {
  if (!validLevel(lv)) return false;
  int old = getStarByLevel(lv);
  if (stars <= old) return false;
  // Both keys go out in one flush, so the total always matches the per-level bests.
  putInt(numbered(kKeyLevelStar, lv), stars);
  star += stars - old;
  putInt(kKeyStar, star);
  store().flush();
  return true;
}

bool DataManager::raiseScoreByLevel(int lv, int value) {
  if (!validLevel(lv) || value <= getScoreByLevel(lv)) return false;
  setScoreByLevel(lv, value);
  return true;
}

void DataManager::unlockAfterWin(int lv) {
  if (lv < unlockLevel) return;
  unlockLevel = lv + 1;
  putInt(kKeyUnlockLevel, unlockLevel);
  if (lv == 3 && !course) {
    course = true;
    store().setBool(kKeyCourse, true);
  }
  for (int id = 0; id < kPetCount; ++id) {
    if (getFishUnlock(id) != lv || getFishLevelById(id) != -1) continue;
    putInt(numbered(kKeyFishLevel, id), 0);
    unlockPet = id;
    putInt(kKeyUnlockPet, id);
  }
  store().flush();
}

int DataManager::getFishLevelById(int id) const { return validPet(id) ? readInt(numbered(kKeyFishLevel, id), 0) : -1; }

void DataManager::setFishLevelById(int id, int value) {
  if (validPet(id)) writeInt(numbered(kKeyFishLevel, id), value);
}

std::vector<bool> DataManager::getFishActive() const {
  return parseFlags(store().getString(kKeyFishActive, ""), kPetCount);
}

void DataManager::setFishActive(const std::vector<bool>& flags) {
  store().setString(kKeyFishActive, flagString(flags, kPetCount));
  store().flush();
}

void DataManager::setFirstShow(const std::vector<bool>& flags) {
  firstShow = fitFlags(flags, kFirstShowCount);
  store().setString(kKeyFirstShow, flagString(flags, kFirstShowCount));
  store().flush();
}
