/*
 * Turns level and area numbers into design points and picture numbers, and touch movement into map
 * positions. The table lookups give zero for a number outside their range. The position functions
 * work on a map layer whose y runs from 0, with its lower end in view, down to -top, with its
 * upper end in view. Only Drag keeps state, and begin has to reset it before the first move of a
 * touch.
 */
#include "screens/LevelMapRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace LevelMap {
namespace {

// Design points of the 110 buttons along the path, level 1 first.
constexpr std::array<eng::Vec2, kLevels> kLevelPoints{{
    {407, 343},  {156, 430},  {170, 573},  {441, 552},  {564, 709},  {545, 920},  {307, 954},  {47, 1110},
    {198, 1230}, {409, 1346}, {442, 1455}, {511, 1530}, {553, 1612}, {563, 1716}, {463, 1768}, {350, 1739},
    {231, 1697}, {152, 1765}, {208, 1874}, {164, 1962}, {58, 2008},  {64, 2114},  {172, 2174}, {278, 2145},
    {400, 2098}, {524, 2078}, {554, 2189}, {487, 2291}, {441, 2387}, {439, 2504}, {419, 2617}, {298, 2665},
    {260, 2777}, {298, 2871}, {411, 2917}, {504, 2995}, {546, 3090}, {536, 3221}, {452, 3265}, {380, 3191},
    {295, 3099}, {208, 3045}, {105, 3067}, {117, 3184}, {86, 3281},  {143, 3364}, {247, 3413}, {351, 3467},
    {415, 3546}, {433, 3630}, {404, 3750}, {301, 3785}, {171, 3819}, {102, 3907}, {182, 3975}, {308, 3983},
    {440, 3956}, {571, 3986}, {565, 4119}, {591, 4221}, {544, 4323}, {437, 4373}, {322, 4360}, {188, 4344},
    {75, 4418},  {47, 4529},  {124, 4621}, {255, 4639}, {361, 4679}, {429, 4774}, {445, 4858}, {509, 4938},
    {553, 5015}, {562, 5122}, {467, 5172}, {350, 5132}, {235, 5100}, {151, 5160}, {204, 5268}, {157, 5369},
    {64, 5419},  {70, 5525},  {159, 5580}, {267, 5558}, {401, 5505}, {541, 5480}, {553, 5594}, {487, 5693},
    {435, 5802}, {437, 5912}, {417, 6019}, {300, 6061}, {256, 6161}, {303, 6274}, {413, 6321}, {508, 6398},
    {549, 6499}, {533, 6612}, {449, 6640}, {350, 6580}, {296, 6498}, {210, 6450}, {103, 6470}, {122, 6578},
    {91, 6687},  {151, 6785}, {254, 6817}, {363, 6872}, {409, 6954}, {431, 7050},
}};

// Marks of areas 2 to 6.
constexpr std::array<eng::Vec2, kAreas - 1> kAreaPoints{{{320, 2000}, {320, 3200}, {320, 4300}, {320, 5500}, {320, 6600}}};

// Picture numbers: map images 0 to 7, and areas by index.
constexpr std::array<int, kMapImages> kImageNumbers{0, 1, 2, 3, 1, 2, 3, 0};

}  // namespace

eng::Vec2 levelPoint(int level) {
  if (level < 1 || level > kLevels) return {};
  return kLevelPoints[static_cast<size_t>(level - 1)];
}

eng::Vec2 areaPoint(int area) {
  if (area < 2 || area > kAreas) return {};
  return kAreaPoints[static_cast<size_t>(area - 2)];
}

int mapImageNumber(int k) {
  if (k < 0 || k >= kMapImages) return 0;
  return kImageNumbers[static_cast<size_t>(k)];
}

int areaImageNumber(int area) {
  if (area == 1) return 1;
  if (area < 2 || area > kAreas) return 0;
  // The area number itself is the index here, so areas 4, 5 and 6 use pictures 1, 2 and 3 again.
  return kImageNumbers[static_cast<size_t>(area)];
}

// Area 1 has ten levels and the others twenty, hence the shift by 29: level 11 gives 40 / 20 = 2,
// level 30 gives 59 / 20 = 2 and level 31 gives 3.
int buttonImageNumber(int level) { return level <= lastLevelOf(1) ? 1 : areaImageNumber((level + 29) / 20); }

bool isBossLevel(int level) { return level == 3 || (level % 5 == 0 && level != 5 && level > 0); }

int shownLevels(int areas) { return 20 * std::clamp(areas, 1, kAreas) - 10; }

int firstLevelOf(int area) { return area <= 1 ? 1 : 20 * area - 29; }

int lastLevelOf(int area) { return shownLevels(area); }

void Drag::begin(eng::Vec2 at) {
  last_ = at;
  distance_ = 0;
}

eng::Vec2 Drag::move(eng::Vec2 to) {
  eng::Vec2 d = to - last_;
  // Adds up the path and not the net shift: a move by (3, -4) and one back by (-3, 4) count 8.
  distance_ += std::max(std::fabs(d.x), std::fabs(d.y));
  last_ = to;
  return d;
}

eng::Vec2 dragTo(eng::Vec2 position, eng::Vec2 delta, float top, float side) {
  eng::Vec2 p = position + delta;
  // Raising a negative top to 0 keeps the lower bound from passing the upper one, which std::clamp
  // does not allow.
  p.y = std::clamp(p.y, -std::max(top, 0.0f), 0.0f);
  float s = std::max(side, 0.0f);
  p.x = std::clamp(p.x, -s, s);
  return p;
}

std::optional<float> settleY(float y, float top, float margin) {
  // With top 1000 and margin 150, y -900 gives -850, y -100 gives -150 and y -500 gives no value.
  if (y <= margin - top) return margin - top;
  if (y >= -margin) return -margin;
  return std::nullopt;
}

float centreY(float pointY, float top, float scale, float offsetY) {
  // At scale 1 and offset 0, a point at 573 gives 480 - 573 = -93, while one at 343 gives 137 and
  // is held at 0.
  return std::clamp((kCentreY - pointY) * scale + offsetY, -std::max(top, 0.0f), 0.0f);
}

}  // namespace LevelMap
