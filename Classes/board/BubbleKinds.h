#pragma once
// The numbering of bubble kinds, colours and variants. Level files use the same
// integers, so these values are fixed. Kinds and sub-ids stay plain ints because
// that is how bubbles, level cells and the launcher carry them.

namespace BubbleKind {
inline constexpr int None = -1;  // an empty cell
inline constexpr int Plain = 0;
inline constexpr int ColorChange = 1;
inline constexpr int Split = 2;
inline constexpr int Dye = 3;
inline constexpr int Dual = 4;
inline constexpr int Nest = 5;
inline constexpr int Wall = 6;
inline constexpr int Sign = 7;
inline constexpr int Fragile = 8;
inline constexpr int Laser = 9;
inline constexpr int Unused = 10;
inline constexpr int Device = 11;
inline constexpr int Steel = 12;
inline constexpr int Fireball = 13;
inline constexpr int Bomb = 14;
inline constexpr int Virus = 15;
inline constexpr int Timer = 16;
}  // namespace BubbleKind

namespace BubbleColor {
inline constexpr int None = 0;  // in a level cell: no bubble
inline constexpr int Red = 1;
inline constexpr int Blue = 2;
inline constexpr int Cyan = 3;
inline constexpr int Green = 4;
inline constexpr int Purple = 5;
inline constexpr int Orange = 6;
inline constexpr int Yellow = 7;
inline constexpr int Mystery = 8;  // plain kind only: never joins a group
inline constexpr int Rainbow = 9;  // plain kind only: joins a group of any colour
inline constexpr int FirstReal = Red;
inline constexpr int LastReal = Yellow;  // the seven colours the launcher deals
}  // namespace BubbleColor

namespace WallVariant {
inline constexpr int Wood = 1;
inline constexpr int Stone = 2;
inline constexpr int Iron = 3;
inline constexpr int Diamond = 4;
}  // namespace WallVariant

namespace SignVariant {
inline constexpr int Rise = 1;
inline constexpr int Fall = 2;
inline constexpr int Death = 3;
}  // namespace SignVariant

namespace FragileVariant {
inline constexpr int Air = 1;
inline constexpr int Coin = 2;
inline constexpr int Box = 3;
inline constexpr int Key = 4;
}  // namespace FragileVariant

namespace LaserVariant {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Rotating = 3;
}  // namespace LaserVariant

namespace DeviceVariant {
inline constexpr int Swap = 1;
inline constexpr int MultipleSwap = 2;
inline constexpr int BlackHole = 3;
}  // namespace DeviceVariant

// Multiplier marks a plain bubble may carry in its extra value.
namespace ExtraMark {
inline constexpr int None = -1;
inline constexpr int Double = 1;
inline constexpr int Treble = 2;
inline constexpr int Five = 3;
}  // namespace ExtraMark

inline constexpr int TIMER_START_COUNT = 18;

// Kinds whose sub-id is one of the real colours.
constexpr bool isColouredKind(int kind) {
  return kind == BubbleKind::Plain || kind == BubbleKind::ColorChange || kind == BubbleKind::Split ||
         kind == BubbleKind::Dye || kind == BubbleKind::Dual || kind == BubbleKind::Timer;
}
constexpr bool isWall(int kind) { return kind == BubbleKind::Wall; }
constexpr bool isDiamondWall(int kind, int variant) {
  return kind == BubbleKind::Wall && variant == WallVariant::Diamond;
}
constexpr bool isFragile(int kind) { return kind == BubbleKind::Fragile; }
constexpr bool isKey(int kind, int variant) {
  return kind == BubbleKind::Fragile && variant == FragileVariant::Key;
}
constexpr bool isBlackHole(int kind, int variant) {
  return kind == BubbleKind::Device && variant == DeviceVariant::BlackHole;
}
// Bomb and fireball clear an area where they land instead of matching colours.
constexpr bool isBlastKind(int kind) { return kind == BubbleKind::Bomb || kind == BubbleKind::Fireball; }
// Whether a board bubble may be part of a colour group at all.
constexpr bool canJoinGroup(int kind, int color) {
  return (kind == BubbleKind::Plain && color != BubbleColor::Mystery) || kind == BubbleKind::Split ||
         kind == BubbleKind::Dye || kind == BubbleKind::Dual || kind == BubbleKind::Timer;
}
// Whether a board bubble joins a group searched in matchColor (-1 matches no colour,
// but a rainbow still joins).
constexpr bool joinsColor(int kind, int color, int extra, int matchColor) {
  if (!canJoinGroup(kind, color)) return false;
  if (color == BubbleColor::Rainbow) return true;
  return matchColor > 0 && (color == matchColor || (kind == BubbleKind::Dual && extra == matchColor));
}
// Whether a blast of blastKind (bomb, fireball; anything else: laser) leaves a
// wall of this variant standing.
constexpr bool blastSparesWall(int blastKind, int wallVariant) {
  if (blastKind == BubbleKind::Bomb) return wallVariant != WallVariant::Wood;
  if (blastKind == BubbleKind::Fireball)
    return wallVariant == WallVariant::Iron || wallVariant == WallVariant::Diamond;
  return wallVariant == WallVariant::Diamond;
}
