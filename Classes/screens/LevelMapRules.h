#pragma once
// The level map's fixed data and the rules of dragging it, as pure functions:
// where each level and area lies, which picture each uses, how a touch becomes a
// drag or a tap, and where the map comes to rest. LevelSelect turns them into nodes.
#include <optional>

#include "data/DataManager.h"
#include "engine/core/Geometry.h"

namespace LevelMap {

constexpr int kLevels = DataManager::kLevelCount;
constexpr int kAreas = 6;
constexpr int kMapImages = 8;
// Touches that move less than this (design units, before SCALE_FACTOR) are taps.
constexpr float kTapLimit = 30;
// After a drag the map rests at least this far (before SCALE_FACTOR) from either end.
constexpr float kSettleMargin = 150;
// The reference height at which the current level is centred.
constexpr float kCentreY = 480;

// The design point of a level button (x in a 640-wide frame, y up the map);
// (0, 0) outside 1 to 110.
eng::Vec2 levelPoint(int level);
// The design point of a locked area's mark, areas 2 to 6; (0, 0) otherwise.
eng::Vec2 areaPoint(int area);
// The picture number of map image k (0 to 7), and of area a's mark, plate and
// buttons (2 to 6; 1 for area 1); 0 outside.
int mapImageNumber(int k);
int areaImageNumber(int area);
// The picture number a level's unlocked button uses.
int buttonImageNumber(int level);
// As the map draws them: 3, and every multiple of 5 from 10.
bool isBossLevel(int level);
// Level buttons shown with `areas` areas open.
int shownLevels(int areas);
// The first and last level of an area.
int firstLevelOf(int area);
int lastLevelOf(int area);

// One touch on the map: what it has moved, counted as the larger axis of each move.
class Drag {
 public:
  void begin(eng::Vec2 at);
  // The movement since the last event.
  eng::Vec2 move(eng::Vec2 to);
  float distance() const { return distance_; }
  // A tap moved less than the limit (already scaled to design units) in total,
  // wherever it ended.
  bool isTap(float limit) const { return distance_ < limit; }

 private:
  eng::Vec2 last_;
  float distance_ = 0;
};

// The map layer's place after a move by delta, kept within its bounds:
// y in [-top, 0], x in [-side, side].
eng::Vec2 dragTo(eng::Vec2 position, eng::Vec2 delta, float top, float side);
// Where a released map goes: within margin of either end it moves back to that
// distance; otherwise nothing (no value).
std::optional<float> settleY(float y, float top, float margin);
// The map's y that shows design height `pointY` at the screen's centre line.
float centreY(float pointY, float top, float scale, float offsetY);

}  // namespace LevelMap
