// DataManager: fixed tables — map areas, limits, coins, boss strength, the pet
// catalogue, the help entries and the bubble image names.
#include <array>
#include <climits>
#include <cstdio>

#include "data/DataManager.h"
#include "data/Texts.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"

namespace {
// Turns a level, pet id, help id or bubble kind into fixed game data: numbers, picture names and
// worded texts. Numeric lookups are range-checked array reads or small integer formulas. Texts are
// fetched by an id built from parts, then filled in through format. Bubble names pass from
// getBubbleName to one function per family and on to pick, which falls back to the image named
// here. Apart from getTargetLimit, which reads the current level, the DataManager methods here use
// no player progress, though texts follow the language in force.
const std::string& kDefaultBubble = BUBBLE_MARK_DEATH;

// Pet words in id order 0 to 6.
constexpr std::array<const char*, 7> kPetWords = {"Aim", "Bomb", "Clear", "Rainbow", "Rise", "Steel", "Mark"};
// Pet pictures in id order 0 to 6.
constexpr std::array<AssetSeries, 7> kPetAnims = {ANIM_FISH_AIM,  ANIM_FISH_BOMB,  ANIM_FISH_CLEAR, ANIM_FISH_RAINBOW,
                                                  ANIM_FISH_RISE, ANIM_FISH_STEEL, ANIM_FISH_MARK};

// Guards every array indexed by pet id. It checks only the range, so a locked pet still passes.
bool validPetId(int id) { return id >= 0 && id < DataManager::kPetCount; }

// One name per colour, in colour-id order 1 to 7 (red, blue, cyan, green, purple, orange, yellow).
using ColourFamily = std::array<const std::string*, 7>;

// The n-th (1-based) name of a list, or the default image.
template <size_t N>
std::string pick(const std::array<const std::string*, N>& names, int n) {
  // Kind and variant numbers start at 1 and the arrays at 0, so 0 must be refused here before the
  // subtraction below.
  if (n < 1 || n > static_cast<int>(N)) return kDefaultBubble;
  return *names[n - 1];
}

// Reads curLanguage on each call, so a language switch shows in the next text fetched without any
// reset.
std::string text(const std::string& id) { return textFor(id, curLanguage); }

// The pattern's conversion must match T: an int argument needs %d and a C string needs %s. The
// compiler cannot check this because patterns come from the text table, so changing a conversion
// in one language means checking the callers here.
template <class T>
std::string format(const std::string& pattern, T arg) {
  // With no buffer and size 0, snprintf only measures: it returns the length without the
  // terminating zero.
  int n = std::snprintf(nullptr, 0, pattern.c_str(), arg);
  if (n < 0) return pattern;
  // The extra byte holds the terminator that the second snprintf writes; the resize afterwards
  // drops it so that it does not become part of the string.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern.c_str(), arg);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Builds ids such as "pet.4.name"; the number is the pet id, so reordering pets means renumbering
// their texts.
std::string petText(int id, const char* what) { return text("pet." + std::to_string(id) + "." + what); }

// Picture, title and description of a help entry; the texts live in the text table.
std::vector<std::string> helpEntry(const char* group, int id, const std::string& picture) {
  // For group "control" and id 2 the base is "help.control.2", and the two texts are looked up as
  // "help.control.2.title" and "help.control.2.text".
  std::string base = std::string("help.") + group + "." + std::to_string(id);
  return {picture, text(base + ".title"), text(base + ".text")};
}
}  // namespace

// ---- Map areas, limits, coins, boss --------------------------------------------------

int DataManager::getAreaNeed(int areaNumber) {
  // Three stars on each of 110 levels make 330, well below 9999, so area 7 stays out of reach.
  static constexpr std::array<int, 7> kNeed = {0, 25, 75, 140, 200, 270, 9999};
  if (areaNumber < 1 || areaNumber > 7) return 9999;
  return kNeed[areaNumber - 1];
}

// Integer division gives a first area of 10 levels and then areas of 20: level 10 gives 39 / 20 =
// 1, level 11 gives 40 / 20 = 2, and level 110 gives 139 / 20 = 6.
int DataManager::getAreaByLevel(int lv) { return (lv + 29) / 20; }

int DataManager::getHPByLevel(int lv) {
  if (lv <= 5) return 4;
  if (lv > kLevelCount) return 5;
  // Division truncates toward zero, so levels 6 to 14 all give 5. Level 15 gives 6, and the
  // strength then grows by one every 5 levels until level 60 reaches the cap of 15.
  int hp = (lv - 10) / 5 + 5;
  return hp > 15 ? 15 : hp;
}

// The factor comes from the level field, not from an argument, so the level must be set before a
// limit is scaled.
int DataManager::getTargetLimit(int limit) const {
  float factor = level <= 9 ? 1.2f : level <= 29 ? 1.1f : level <= 89 ? 1.0f : 0.9f;
  float scaled = static_cast<float>(limit) * factor;
  // Converting an out-of-range float to int is undefined, so both ends are clamped first. The
  // bound is 2^31 because a float cannot hold INT_MAX exactly.
  if (scaled >= 2147483648.0f) return INT_MAX;
  if (scaled <= -2147483648.0f) return INT_MIN;
  // The fraction is cut off, not rounded: a limit of 33 at level 5 becomes 39.6 and then 39.
  return static_cast<int>(scaled);
}

std::vector<int> DataManager::getCoinByStar(int stars, int lv) {
  // The base is the level plus 10 for each step of the bonus: level 7 gives 7 + 10 * 1 = 17, level
  // 10 gives 10 + 10 * 2 = 30.
  int base = lv + 10 * ((lv + 30) / 20);
  int first = base / 10;
  // Each share is the difference between running totals, so rounding never loses a coin. With base
  // 17 the totals are 1, 3 and 5, giving shares 1, 2 and 2; two stars pay 34 / 10 = 3, the same as
  // 1 + 2.
  int second = 2 * base / 10 - first;
  int third = 3 * base / 10 - first - second;
  return {first, second, third, stars * base / 10};
}

// ---- Pet catalogue -----------------------------------------------------------------------

int DataManager::getFishUnlock(int id) {
  static constexpr std::array<int, 7> kUnlock = {3, 8, 10, 15, 20, 25, 30};
  return validPetId(id) ? kUnlock[id] : 0;
}

int DataManager::getFishPrice(int id, int petLevel) {
  static constexpr std::array<int, 5> kAim = {0, 100, 200, 400, 800};
  static constexpr std::array<int, 5> kClear = {0, 300, 600, 900, 1500};
  static constexpr std::array<int, 5> kOthers = {0, 200, 400, 800, 1200};
  // The index is the level being left, so level 5 has no entry and gives 9999, as does a locked
  // pet at -1.
  if (!validPetId(id) || petLevel < 0 || petLevel >= kMaxPetLevel) return 9999;
  const auto& table = id == 0 ? kAim : id == 2 ? kClear : kOthers;
  return table[petLevel];
}

int DataManager::getFishLimit(int id, int petLevel) {
  static constexpr std::array<int, 5> kAim = {10, 40, 60, 80, -1};     // seconds; -1 the whole level
  static constexpr std::array<int, 5> kClear = {8, 12, 18, 24, 32};    // bubbles removed
  static constexpr std::array<int, 5> kOthers = {2, 6, 12, 18, -1};    // times given; -1 unlimited
  // Levels start at 1 here, unlike the price table, because a sleeping pet has no skill; level 0
  // therefore gives 0.
  if (!validPetId(id) || petLevel < 1 || petLevel > kMaxPetLevel) return 0;
  const auto& table = id == 0 ? kAim : id == 2 ? kClear : kOthers;
  return table[petLevel - 1];
}

float DataManager::getFishOdds(int petLevel) {
  static constexpr std::array<float, 5> kOdds = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f};
  if (petLevel < 1 || petLevel > kMaxPetLevel) return 0.0f;
  return kOdds[petLevel - 1];
}

std::string DataManager::getFishSkill(int id, int petLevel) {
  if (!validPetId(id)) return text("pet.skill.error");
  // For a sleeping or locked pet this is 0, so the text shows an amount of 0 and not an error.
  int b = getFishLimit(id, petLevel);
  std::string amount;
  // Pet 0 is measured in time, so its number gets a unit from the text table; the other pets show
  // a bare count.
  if (id == 0)
    amount = b == -1 ? text("pet.amount.all_level") : format(text("pet.amount.seconds"), b);
  else
    amount = b == -1 ? text("pet.amount.unlimited") : std::to_string(b);
  // The amount is already text, since it may be a word such as the unlimited one, so the skill
  // pattern must take a string.
  return format(petText(id, "skill"), amount.c_str());
}

std::string DataManager::getFishStem(int id) {
  return validPetId(id) ? std::string("Fish_") + kPetWords[id] + "_" : std::string();
}

std::string DataManager::getFishAnimName(int id, int petLevel) {
  if (!validPetId(id)) return std::string();
  // A locked pet has level -1, which has no picture of its own; it is drawn as level 0.
  return kPetAnims[id](petLevel < 0 ? 0 : petLevel);
}

std::string DataManager::getFishImgById(int id, bool dim) {
  // Both lists follow pet id order and must stay in step with kPetWords and kPetAnims.
  static const std::array<const std::string*, 7> kDim = {&LEVELINFO_AIM_DIM,  &LEVELINFO_BOMB_DIM,  &LEVELINFO_CLEAR_DIM,
                                                         &LEVELINFO_RAINBOW_DIM, &LEVELINFO_RISE_DIM,
                                                         &LEVELINFO_STEEL_DIM,   &LEVELINFO_MARK_DIM};
  static const std::array<const std::string*, 7> kLight = {
      &LEVELINFO_AIM_LIGHT,  &LEVELINFO_BOMB_LIGHT,  &LEVELINFO_CLEAR_LIGHT, &LEVELINFO_RAINBOW_LIGHT,
      &LEVELINFO_RISE_LIGHT, &LEVELINFO_STEEL_LIGHT, &LEVELINFO_MARK_LIGHT};
  // An unknown id gets the dim picture even when the light one is asked for.
  if (!validPetId(id)) return LEVELINFO_STEEL_DIM;
  return *(dim ? kDim : kLight)[id];
}

std::vector<std::string> DataManager::getPetInfoById(int id, bool wide) {
  if (!validPetId(id)) return {};
  // getTips reads the description by position, as element 2, so this order must be kept.
  return {getFishAnimName(id, 0), petText(id, "name"), petText(id, wide ? "desc.wide" : "desc")};
}

std::string DataManager::getTips(int id, int kind) {
  switch (kind) {
    case 1: return format(text("pet.tip.1"), getFishUnlock(id));
    case 2: return text("pet.tip.2");
    case 3: return text("pet.tip.3");
    case 4: {
      auto info = getPetInfoById(id, false);
      // The list is empty for an unknown id, so it is tested before element 2 is read.
      return info.empty() ? std::string() : info[2];
    }
    default: return text("pet.tip.error");
  }
}

// ---- Help entries --------------------------------------------------------------------------

std::vector<std::string> DataManager::getControlInfoById(int id) {
  // Built once, on the first call. The pictures are then fixed, while helpEntry looks up the texts
  // afresh each time.
  static const std::array<std::string, 5> kPictures = {BUBBLE_KEY, GAMEMAIN_CONTROL, getSpecialName(13),
                                                       GAMEMAIN_WAVE, ANIM_BOSS_1_1};
  if (id < 1 || id > static_cast<int>(kPictures.size())) return {};
  return helpEntry("control", id, kPictures[id - 1]);
}

std::vector<std::string> DataManager::getBubbleInfoById(int id) {
  // The position is the help id, which also numbers the texts: entry 3 pairs the rainbow bubble
  // with "help.bubble.3.title". Inserting a picture in the middle shifts every later one onto the
  // wrong words.
  static const std::array<std::string, 25> kPictures = {
      getAirName(2),      getAirName(3),    getColorName(9),  getSpecialName(14), getSpecialName(12),
      getAirName(1),      getSplitName(1),  getDyeName(2),    getDualName(7),     getColorName(8),
      getLaserName(1),    getLaserName(2),  getLaserName(3),  getWallName(1),     getWallName(2),
      getWallName(3),     getWallName(4),   getMarkName(2),   getMarkName(1),     getMarkName(3),
      getDeviceName(3),   getTimerName(6),  BUBBLE_MATRIX, getSpecialName(15), getChangeName(5)};
  if (id < 1 || id > static_cast<int>(kPictures.size())) return {};
  return helpEntry("bubble", id, kPictures[id - 1]);
}

// ---- Bubble images ---------------------------------------------------------------------------

std::string DataManager::getBubbleName(int kind, int variant) {
  switch (kind) {
    case 0: return getColorName(variant);
    case 1: return getChangeName(variant);
    case 2: return getSplitName(variant);
    case 3: return getDyeName(variant);
    case 4: return getDualName(variant);
    case 6: return getWallName(variant);
    case 7: return getMarkName(variant);
    case 8: return getAirName(variant);
    case 9: return getLaserName(variant);
    case 11: return getDeviceName(variant);
    case 16: return getTimerName(variant);
    // Kinds without variants end up here, and the variant is ignored. Unlisted kinds such as 10
    // get the default image from getSpecialName.
    default: return getSpecialName(kind);
  }
}

std::string DataManager::getColorName(int color) {
  static const ColourFamily kNames = {&BUBBLE_RED,    &BUBBLE_BLUE,   &BUBBLE_CYAN,  &BUBBLE_GREEN,
                                      &BUBBLE_PURPLE, &BUBBLE_ORANGE, &BUBBLE_YELLOW};
  // Only the plain family has 8 and 9, so they are handled before pick; in the other colour
  // families these numbers give the default image.
  if (color == 8) return BUBBLE_MYSTERY;
  if (color == 9) return BUBBLE_RAINBOW;
  return pick(kNames, color);
}

std::string DataManager::getChangeName(int color) {
  static const ColourFamily kNames = {&BUBBLE_CHANGE_RED,    &BUBBLE_CHANGE_BLUE,   &BUBBLE_CHANGE_CYAN,
                                      &BUBBLE_CHANGE_GREEN,  &BUBBLE_CHANGE_PURPLE, &BUBBLE_CHANGE_ORANGE,
                                      &BUBBLE_CHANGE_YELLOW};
  return pick(kNames, color);
}

std::string DataManager::getSplitName(int color) {
  static const ColourFamily kNames = {&BUBBLE_SPLIT_RED,    &BUBBLE_SPLIT_BLUE,   &BUBBLE_SPLIT_CYAN,
                                      &BUBBLE_SPLIT_GREEN,  &BUBBLE_SPLIT_PURPLE, &BUBBLE_SPLIT_ORANGE,
                                      &BUBBLE_SPLIT_YELLOW};
  return pick(kNames, color);
}

std::string DataManager::getDyeName(int color) {
  static const ColourFamily kNames = {&BUBBLE_DYE_RED,    &BUBBLE_DYE_BLUE,   &BUBBLE_DYE_CYAN, &BUBBLE_DYE_GREEN,
                                      &BUBBLE_DYE_PURPLE, &BUBBLE_DYE_ORANGE, &BUBBLE_DYE_YELLOW};
  return pick(kNames, color);
}

std::string DataManager::getDualName(int color) {
  static const ColourFamily kNames = {&BUBBLE_DUAL_RED,    &BUBBLE_DUAL_BLUE,   &BUBBLE_DUAL_CYAN,
                                      &BUBBLE_DUAL_GREEN,  &BUBBLE_DUAL_PURPLE, &BUBBLE_DUAL_ORANGE,
                                      &BUBBLE_DUAL_YELLOW};
  return pick(kNames, color);
}

std::string DataManager::getTimerName(int color) {
  static const ColourFamily kNames = {&BUBBLE_TIMER_RED,    &BUBBLE_TIMER_BLUE,   &BUBBLE_TIMER_CYAN,
                                      &BUBBLE_TIMER_GREEN,  &BUBBLE_TIMER_PURPLE, &BUBBLE_TIMER_ORANGE,
                                      &BUBBLE_TIMER_YELLOW};
  return pick(kNames, color);
}

std::string DataManager::getWallName(int variant) {
  static const std::array<const std::string*, 4> kNames = {&BUBBLE_WALL_WOOD, &BUBBLE_WALL_STONE, &BUBBLE_WALL_IRON,
                                                          &BUBBLE_WALL_DIAMOND};
  return pick(kNames, variant);
}

std::string DataManager::getMarkName(int variant) {
  // The third mark is also the default image, so a wrong number elsewhere looks like this bubble
  // on screen.
  static const std::array<const std::string*, 3> kNames = {&BUBBLE_MARK_RISE, &BUBBLE_MARK_FALL, &BUBBLE_MARK_DEATH};
  return pick(kNames, variant);
}

std::string DataManager::getAirName(int variant) {
  static const std::array<const std::string*, 4> kNames = {&BUBBLE_AIR, &BUBBLE_COIN, &BUBBLE_BOX, &BUBBLE_KEY};
  return pick(kNames, variant);
}

std::string DataManager::getLaserName(int variant) {
  static const std::array<const std::string*, 3> kNames = {&BUBBLE_LASER_L, &BUBBLE_LASER_R, &BUBBLE_LASER_AROUND};
  return pick(kNames, variant);
}

std::string DataManager::getDeviceName(int variant) {
  static const std::array<const std::string*, 3> kNames = {&BUBBLE_DEVICE_SWAP, &BUBBLE_DEVICE_MULTIPLESWAP,
                                                          &BUBBLE_DEVICE_BLACKHOLE};
  return pick(kNames, variant);
}

std::string DataManager::getSpecialName(int kind) {
  switch (kind) {
    case 5: return BUBBLE_AIR;  // the nest's body; its growing core is a child sprite
    case 12: return BUBBLE_STEEL;
    case 13: return BUBBLE_FIRE;
    case 14: return BUBBLE_BOMB;
    case 15: return BUBBLE_VIRUS;
    default: return kDefaultBubble;
  }
}

std::string DataManager::getExtraName(int mark) {
  // A mark of 0 yields the default image, not an empty name, so callers must test for "no mark"
  // themselves.
  static const std::array<const std::string*, 3> kNames = {&BUBBLE_DOUBLE, &BUBBLE_TREBLE, &BUBBLE_FIVE};
  return pick(kNames, mark);
}
