// DataManager: the stored progress. The fixed tables are in DataManagerTables.cpp.
#include "data/DataManager.h"

#include "data/SettingsKeys.h"
#include "data/csvManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {
// The number of flags in firstShow, both in memory and in its stored string.
constexpr int kFirstShowCount = 4;

eng::Settings& store() { return eng::Settings::instance(); }

std::string numbered(const char* base, int n) { return base + std::to_string(n); }

// A default passes through the scramble, so an absent key decodes to it.
int readInt(const std::string& key, int def) {
  return Helper::Value_decrypt(store().getInt(key, Helper::Value_encrypt(def)));
}
// Leaves the flush to the caller, so values that belong together can be saved in one go. writeInt
// is for a single value that should be saved at once.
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
// The text has exactly count characters: the flags true, false with a count of 4 give "1000".
std::string flagString(const std::vector<bool>& flags, size_t count) {
  std::string s;
  for (bool f : fitFlags(flags, count)) s += f ? '1' : '0';
  return s;
}

// Guards the numbered keys, so a level out of range neither reads nor creates an entry. Levels
// count from 1, pets from 0.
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

// The object is built and loaded on the first call and later calls return the same one. It is not
// deleted here, so callers may keep the pointer but must not free it.
DataManager* getDataManager() {
  static DataManager* instance = [] {
    auto* d = new DataManager();
    d->loadData();
    return d;
  }();
  return instance;
}

// Only single values are copied into members. Stars and scores per level, pet levels and the
// active pets are read from the store on each request.
void DataManager::loadData() {
  coin = readInt(storeKey::kCoin, 0);
  star = readInt(storeKey::kStar, 0);
  life = readInt(storeKey::kLife, kMaxLives);
  currLife = life;
  area = readInt(storeKey::kArea, 1);
  wave = readInt(storeKey::kWave, 1);
  fire = readInt(storeKey::kFire, 1);
  unlockPet = readInt(storeKey::kUnlockPet, -1);
  level = readInt(storeKey::kLevel, 1);
  unlockLevel = readInt(storeKey::kUnlockLevel, 1);
  course = store().getBool(storeKey::kCourse, false);
  rate = store().getBool(storeKey::kRate, false);
  rateUp = store().getBool(storeKey::kRateUp, false);
  bossFirst = store().getBool(storeKey::kBossFirst, true);
  // Without a stored string the four flags start out true.
  firstShow = parseFlags(store().getString(storeKey::kFirstShow, "1111"), kFirstShowCount);
}

// Sets the members along with the store, because loadData has already filled them with the earlier
// values. Changing the store alone would leave the old progress in use until the next start.
void DataManager::initAllData() {
  score = 0;
  setRateUp(false);
  setRate(false);
  setCourse(false);
  // The length need not match kPetCount, since parseFlags reads missing positions as false.
  store().setString(storeKey::kFishActive, "0000000");
  firstShow.assign(kFirstShowCount, true);
  store().setString(storeKey::kFirstShow, flagString(firstShow, kFirstShowCount));
  unlockLevel = 1;
  putInt(storeKey::kUnlockLevel, unlockLevel);
  area = 1;
  putInt(storeKey::kArea, area);
  level = 1;
  putInt(storeKey::kLevel, level);
  life = kMaxLives;
  putInt(storeKey::kLife, life);
  coin = 0;
  putInt(storeKey::kCoin, coin);
  star = 0;
  putInt(storeKey::kStar, star);
  wave = 1;
  putInt(storeKey::kWave, wave);
  fire = 1;
  putInt(storeKey::kFire, fire);
  for (int lv = 1; lv <= kLevelCount; ++lv) {
    putInt(numbered(storeKey::kLevelScore, lv), 0);
    putInt(numbered(storeKey::kLevelStar, lv), 0);
  }
  // -1 marks a pet not yet unlocked. It has to be written out, because getFishLevelById reads an
  // absent key as 0, which is an unlocked pet.
  for (int id = 0; id < kPetCount; ++id) putInt(numbered(storeKey::kFishLevel, id), -1);
  store().flush();
}

bool DataManager::initOnFirstRun() {
  // The marker is read raw: absent reads 1, and once written it holds the
  // scrambled 1, which is never 1. It is written last, so a start killed during
  // the reset runs the reset again.
  if (store().getInt(storeKey::kFirstRun, 1) != 1) return false;
  initAllData();
  store().setInt(storeKey::kFirstRun, Helper::Value_encrypt(1));
  store().flush();
  return true;
}

// This setter and those after it, down to setBossFirst, change member and store together and flush
// at once. They check no range, so the caller must pass a sensible value.
void DataManager::setCoin(int v) {
  coin = v;
  writeInt(storeKey::kCoin, v);
}
void DataManager::setWave(int v) {
  wave = v;
  writeInt(storeKey::kWave, v);
}
void DataManager::setFire(int v) {
  fire = v;
  writeInt(storeKey::kFire, v);
}
void DataManager::setLife(int v) {
  life = v;
  writeInt(storeKey::kLife, v);
}
void DataManager::setStar(int v) {
  star = v;
  writeInt(storeKey::kStar, v);
}
void DataManager::setArea(int v) {
  area = v;
  writeInt(storeKey::kArea, v);
}
void DataManager::setLevel(int v) {
  level = v;
  writeInt(storeKey::kLevel, v);
}
void DataManager::setUnlockLevel(int v) {
  unlockLevel = v;
  writeInt(storeKey::kUnlockLevel, v);
}
void DataManager::setUnlockPet(int v) {
  unlockPet = v;
  writeInt(storeKey::kUnlockPet, v);
}
void DataManager::setRateUp(bool v) {
  rateUp = v;
  writeBool(storeKey::kRateUp, v);
}
void DataManager::setRate(bool v) {
  rate = v;
  writeBool(storeKey::kRate, v);
}
void DataManager::setCourse(bool v) {
  course = v;
  writeBool(storeKey::kCourse, v);
}
void DataManager::setBossFirst(bool v) {
  bossFirst = v;
  writeBool(storeKey::kBossFirst, v);
}

// A level out of range gives 0, the same answer as a level without stored stars.
int DataManager::getStarByLevel(int lv) const { return validLevel(lv) ? readInt(numbered(storeKey::kLevelStar, lv), 0) : 0; }

// Writes the level's own entry only. The total in star does not follow; raiseStarByLevel is the
// way to change both.
void DataManager::setStarByLevel(int lv, int stars) {
  if (validLevel(lv)) writeInt(numbered(storeKey::kLevelStar, lv), stars);
}

int DataManager::getScoreByLevel(int lv) const {
  return validLevel(lv) ? readInt(numbered(storeKey::kLevelScore, lv), 0) : 0;
}

void DataManager::setScoreByLevel(int lv, int value) {
  if (validLevel(lv)) writeInt(numbered(storeKey::kLevelScore, lv), value);
}

bool DataManager::raiseStarByLevel(int lv, int stars) {
  if (!validLevel(lv)) return false;
  int old = getStarByLevel(lv);
  // An equal or lower result changes nothing and writes nothing.
  if (stars <= old) return false;
  // Both keys go out in one flush, so the total always matches the per-level bests.
  putInt(numbered(storeKey::kLevelStar, lv), stars);
  // Adds only the gain: a level going from 1 star to 3 raises a total of 10 to 12, not 13.
  star += stars - old;
  putInt(storeKey::kStar, star);
  store().flush();
  return true;
}

// Keeps the best score only. There is no total to adjust, so the plain setter and its flush are
// enough.
bool DataManager::raiseScoreByLevel(int lv, int value) {
  if (!validLevel(lv) || value <= getScoreByLevel(lv)) return false;
  setScoreByLevel(lv, value);
  return true;
}

void DataManager::unlockAfterWin(int lv) {
  // Winning an earlier level again unlocks nothing. With unlockLevel at 5, a win on level 4
  // returns here, while a win on level 5 moves it to 6.
  if (lv < unlockLevel) return;
  unlockLevel = lv + 1;
  putInt(storeKey::kUnlockLevel, unlockLevel);
  if (lv == 3 && !course) {
    course = true;
    // Goes straight to the store, not through setCourse, so it shares the one flush at the end.
    store().setBool(storeKey::kCourse, true);
  }
  for (int id = 0; id < kPetCount; ++id) {
    // A pet opens only on its own level and only while it still stands at -1, so a level already
    // bought is not set back to 0.
    if (getFishUnlock(id) != lv || getFishLevelById(id) != -1) continue;
    putInt(numbered(storeKey::kFishLevel, id), 0);
    // If several pets open on the same level, the one with the highest id remains here.
    unlockPet = id;
    putInt(storeKey::kUnlockPet, id);
  }
  store().flush();
}

// An unknown id gives -1 and so looks like a locked pet, which buyFishLevel refuses.
int DataManager::getFishLevelById(int id) const { return validPet(id) ? readInt(numbered(storeKey::kFishLevel, id), 0) : -1; }

void DataManager::setFishLevelById(int id, int value) {
  if (validPet(id)) writeInt(numbered(storeKey::kFishLevel, id), value);
}

bool DataManager::buyItems(int price, int waves, int fires) {
  // A negative price is refused because subtracting it would add coins. A price equal to the coins
  // held is allowed and leaves 0.
  if (price < 0 || coin < price) return false;
  coin -= price;
  wave += waves;
  fire += fires;
  putInt(storeKey::kCoin, coin);
  putInt(storeKey::kWave, wave);
  putInt(storeKey::kFire, fire);
  // One flush for the three values, so the payment and the goods are saved together.
  store().flush();
  return true;
}

bool DataManager::buyFishLevel(int id, int price) {
  if (!validPet(id) || price < 0 || coin < price) return false;
  // The pet's level; inside this function the name hides the member level, which holds the current
  // game level.
  const int level = getFishLevelById(id);
  // Refuses a locked pet, at -1, and one that has reached kMaxPetLevel, before a coin is taken.
  if (level < 0 || level >= kMaxPetLevel) return false;
  coin -= price;
  putInt(storeKey::kCoin, coin);
  putInt(numbered(storeKey::kFishLevel, id), level + 1);
  store().flush();
  return true;
}

std::vector<bool> DataManager::getFishActive() const {
  return parseFlags(store().getString(storeKey::kFishActive, ""), kPetCount);
}

void DataManager::setFishActive(const std::vector<bool>& flags) {
  store().setString(storeKey::kFishActive, flagString(flags, kPetCount));
  store().flush();
}

void DataManager::setFirstShow(const std::vector<bool>& flags) {
  // Cut or filled to four flags, just as flagString does for the store, so memory and the next
  // load agree whatever length is passed.
  firstShow = fitFlags(flags, kFirstShowCount);
  store().setString(storeKey::kFirstShow, flagString(flags, kFirstShowCount));
  store().flush();
}
