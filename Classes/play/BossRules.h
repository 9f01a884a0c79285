#pragma once
// The boss of a level as plain rules over a BoardModel: which levels have one,
// which creature it is, and where its throws land. The scene (GameMainBoss.cpp)
// does the swimming, the sprites, the timer and the sound.
#include <optional>
#include <string>

#include "play/BoardRules.h"
#include "play/ReactiveRules.h"  // IndexDraw, ColorDraw

namespace BossRules {

// Seconds between two throws, and the flight of a thrown bubble.
inline constexpr float kThrowInterval = 1.5f;
inline constexpr float kThrowFlight = 0.25f;
// Progress (percent) at which the boss comes in.
inline constexpr int kArrivalProgress = 50;
// The first level whose boss may throw mystery bubbles, and the odds (in 100).
inline constexpr int kMysteryFromLevel = 15;
inline constexpr int kMysteryChance = 9;

// The creature of a level's map area: the number in its file names
// ("Anim/Boss_%d.png") and the frames of its swim.
struct BossLook {
  int number = 1;
  int frames = 5;
};
BossLook bossLook(int level);
// "Anim/Boss_<n>" without extension, for the texture, the sheet and the frames.
std::string bossStem(int level);

// A throw: the colour and the cell it is aimed at.
struct BossThrow {
  int color = 0;
  RowCol cell = NO_CELL;
};

// bossAttack: eight candidate rows in a shuffled order, from the empty row just
// below the lowest bubble upwards (not above row 0); in each, the columns in a
// new shuffle; the first empty cell with a bubble beside it is the target. The
// rows are counted from the bubbles themselves, not from rowMax, which holds
// the row count at set-up and the lowest bubble's row after the first shot:
// the throws must reach below the board to push it towards the dead line. Nothing when no cell qualifies (and
// then no colour is drawn). The colour is drawn by color; from level 15 on, a
// roll of 1..100 at most 9 makes it a mystery bubble instead.
std::optional<BossThrow> bossAttack(const BoardModel& board, int level, const IndexDraw& draw,
                                    const ColorDraw& color);

// addBubbleFromBoss: where the thrown bubble goes when it arrives. Its own
// cell while it is empty and still touches a bubble; when a shot filled the
// cell during the flight, the first empty neighbour of it (in GetAround order:
// it touches the shot, so it hangs); NO_CELL when the bubble has nowhere to go
// and is dropped.
RowCol placeThrown(const BoardModel& board, RowCol target);

}  // namespace BossRules
