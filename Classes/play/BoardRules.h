#pragma once
// The rules of the board as plain functions over a plain board, with no scene
// behind them. The play scene keeps a BoardModel as the truth about what lies
// where (next to its sprites, cell for cell), calls these functions, and turns
// what they report into sounds, pops, falls, beams and scores.
//
// Functions that take a BoardModel& change the board the way the rule does
// (a popped bubble leaves its cell and the placement list, a split fills cells,
// a dye recolours); the scene mirrors those changes on its sprites from the
// returned report. Functions taking a const BoardModel& only look. A simple
// way to mirror: one Bubble* per cell next to the model, moved and cleared
// together with it (board.place / board.remove).
//
// A shot, frame by frame (the scene's update):
//   FlightStep s = flightStep(geometry, board, shot, ctx);
//   play s.wallHits wall sounds; pop the sprites of s.popped (reward for coin, box, key);
//   Flying:   move the sprite to s.pos, keep shot.pos/dir = s.pos/s.dir for the next frame.
//   Boss:     stop; burst; remove the shot; hurt the boss.
//   KeyTaken: the shot is already in the grid at s.snapCell; hitTheKey.
//   Contact:  steel: remove it. Otherwise s.swallowed: make the shrinking copy; then
//             cell = adjustBubble(geometry, board, shot, s.pos) (NO_CELL: the shot is discarded),
//             hit sound by s.contactBubble.
// After a landing in cell:
//   unless isMarkAround(board, cell) or a blast kind: list = getShockList(board, cell),
//     and if it is not empty and dropMode is 0, animate shockBubbles(geometry, board, list, true, dir);
//   board.allUnlink(); MatchOutcome m = getClearList(board, cell, draw);
//     animate m.splits, m.dyes, m.beams; addRate for each of m.rated; clearCount = m.clearList.size();
//   ClearOutcome c = clearUpBubbles(board, m.clearList); pop c.removals in order; hitTheKey if c.keyHit;
//   fall = getFallList(board); drop each and board.remove it.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "board/BubbleKinds.h"
#include "board/Grid.h"
#include "engine/core/Geometry.h"

// One cell of the board: what a bubble record carries that the rules read.
struct BoardCell {
  int kind = BubbleKind::None;  // None: the cell is empty
  int color = 0;                // colour for coloured kinds, variant for the others
  int extra = ExtraMark::None;  // dual bubble: second colour; plain bubble: multiplier mark
  int time = TIMER_START_COUNT; // remaining count of a timed bubble
  bool change = false;          // not yet active (nest, virus, timer, coin, box)
  int linkCount = 0;            // scratch counter of the colour match

  bool empty() const { return kind == BubbleKind::None; }
  constexpr bool operator==(const BoardCell&) const = default;
};

struct BoardModel {
  std::array<BoardCell, BOARD_ROWS * BOARD_COLS> cells{};
  // Every occupied cell in the order its bubble was placed, oldest first
  // (the scene's boardBubbles). Scans that go "newest first" walk it backwards.
  std::vector<RowCol> bubbles;
  int topRow = 0;  // the ceiling row that holds the board up
  int rowMax = 0;   // rows of the level at set-up, then the highest row index holding a bubble

  static constexpr size_t cellIndex(RowCol rc) {
    return static_cast<size_t>(rc.row) * BOARD_COLS + static_cast<size_t>(rc.col);
  }
  // nullptr outside the grid.
  BoardCell* at(RowCol rc) { return IsValidPos(rc.row, rc.col) ? &cells[cellIndex(rc)] : nullptr; }
  const BoardCell* at(RowCol rc) const { return IsValidPos(rc.row, rc.col) ? &cells[cellIndex(rc)] : nullptr; }
  bool occupied(RowCol rc) const;
  // Stores a bubble in a valid, empty cell and appends the cell to bubbles.
  // Returns false (and changes nothing) otherwise.
  bool place(RowCol rc, const BoardCell& cell);
  // Empties a cell and takes it out of bubbles; nothing if it was empty.
  void remove(RowCol rc);
  // allUnlink: every linkCount back to 0.
  void allUnlink();
  bool operator==(const BoardModel&) const = default;
};

// Where the bubble of a cell is drawn. Left empty, cell centres are used
// (GetPosByRowAndCol with the geometry passed). The scene should pass its
// sprites' positions: contact is measured against what is on screen, which
// is off centre while a ripple nudges bubbles, and the board's creep moves
// sprites and the scroll by separate float sums.
using PositionFn = std::function<eng::Vec2(RowCol)>;
// Draws the direction of a rotating laser, 0 to 5 (the scene passes
// Helper::getRandomNumber (0, 6)). Called only when a rotating laser fires.
using DirectionDraw = std::function<int()>;

namespace BoardRules {

// ---- Shot flight -------------------------------------------------------------

// The flying bubble.
struct Shot {
  int kind = BubbleKind::Plain;
  int color = BubbleColor::Red;
  int extra = ExtraMark::None;
  eng::Vec2 pos;
  eng::Vec2 dir;  // unit vector
};

// The bubbles of a board row by row: for each row, the places in
// board.bubbles of the bubbles in it, newest first. Made for one list of
// bubbles; once a bubble is placed or taken off, make it again.
class BubblesByRow {
 public:
  explicit BubblesByRow(const BoardModel& board);
  std::span<const uint32_t> inRow(int row) const;

 private:
  std::vector<uint32_t> places_;                 // row after row
  std::array<uint32_t, BOARD_ROWS + 1> first_{};  // where each row's places begin
};

struct FlightContext {
  float bannerHeight = 0;           // the steel ball stops at the top banner
  bool fireballMode = false;        // gameState 4: no step, the flight ends this frame
  const eng::Rect* bossBox = nullptr;  // a boss on the board, if any
  PositionFn positionOf;            // see PositionFn
  // The board's bubbles by row, when there is no positionOf: the contact scan
  // then looks only at the rows in reach instead of passing over the others.
  const BubblesByRow* rows = nullptr;
};

enum class FlightEnd {
  Flying,    // nothing touched: call again next frame
  Contact,   // the flight is over: snap with adjustBubble (steel: remove it instead)
  KeyTaken,  // the shot took the key and already sits in the grid at snapCell: hitTheKey
  Boss,      // the shot reached the boss: burst, remove the shot, hurt the boss
};

// A board bubble taken off the board during the flight. Steel destroys what it
// touches (fragile ones pop as air, others are rated and popped as a
// non-match); bombs and ordinary shots pop fragile bubbles on the way.
struct PoppedOnWay {
  RowCol cell;
  BoardCell bubble;
  eng::Vec2 pos;  // where it was, for the reward of coins, boxes and the key
};

struct FlightStep {
  eng::Vec2 pos;  // where the shot is now
  eng::Vec2 dir;  // its direction now (x negated by each rebound)
  int wallHits = 0;  // wall sounds to play this frame
  FlightEnd end = FlightEnd::Flying;
  // The board bubble that stopped the shot (its kind gives the hit sound);
  // NO_CELL when the shot passed the top line or a steel ball met banner or wall.
  RowCol contactCell = NO_CELL;
  BoardCell contactBubble;
  bool swallowed = false;   // a black hole: pos is the hole's, the landing will discard the shot
  RowCol snapCell = NO_CELL;  // KeyTaken: the cell the shot was snapped into
  std::vector<PoppedOnWay> popped;
};

// The shot of a touch that ended at touch: the launcher turns to angle (within
// +-60 degrees) and the shot flies along direction. A touch beyond the limit
// aims at a fixed point low on that side, so the flight is not quite at 60.
struct Aim {
  float angle = 0;
  eng::Vec2 direction;
};
Aim aimShot(const BoardGeometry& g, eng::Vec2 launcher, eng::Vec2 touch);

// The dots of the aim line from `from` towards `towards` (drawLine): one every
// 20 reference units along the shot's path, rebounding from the same walls,
// up to the first occupied cell or the top of the grid.
std::vector<eng::Vec2> aimLinePoints(const BoardGeometry& g, const BoardModel& board, eng::Vec2 from,
                                     eng::Vec2 towards);

// Angle of a direction in degrees from straight up, positive to the right
// (the rule of Helper::getAngleFromAB from the origin to dir).
float directionAngle(eng::Vec2 dir);
// The left and right limits of the flight: the centre x of column 0 of an
// even row, and the window width minus that.
float wallLimitLeft(const BoardGeometry& g);
float wallLimitRight(const BoardGeometry& g);
// Wall test: clamps x to the limit it crossed and negates dir.x.
bool isCollisionWithBorder(const BoardGeometry& g, eng::Vec2& pos, eng::Vec2& dir);
// Whether the cell may be grazed: none of the cells straight above and below
// (and, away from the side columns, diagonally above and below) holds a
// bubble other than a fragile one. False for a cell outside the grid.
bool isBevelEmpty(const BoardModel& board, int row, int col);
// Contact between a board bubble at b and the shot at s. A side touch pushes
// the shot (s is written); on a near-vertical flight a bubble only grazed
// from the side is passed.
bool isCollisionWithBubble(const BoardGeometry& g, const BoardModel& board, eng::Vec2 b, eng::Vec2& s,
                           eng::Vec2 dir, bool steel, bool toFragile);
// One frame of flight: wall rebound, the 30-unit step, boss test, contact scan
// over the board from the newest bubble to the oldest. Pops and destroys
// board bubbles as the shot's kind calls for (they leave the board). Use once
// per frame while the shot flies.
FlightStep flightStep(const BoardGeometry& g, BoardModel& board, const Shot& shot, const FlightContext& ctx);
// Snaps a shot at pos into the cell containing it: places it and returns the
// cell, or returns NO_CELL when that cell is occupied or outside the grid
// (the shot is discarded).
RowCol adjustBubble(const BoardGeometry& g, BoardModel& board, const Shot& shot, eng::Vec2 pos);

// ---- Matching ------------------------------------------------------------------

// A laser that fired: the cells it clears (the laser first) and its beam.
struct LaserShot {
  RowCol laser = NO_CELL;
  std::vector<RowCol> cells;
  float lengthInRadii = 0;  // beam length for laserAnim, in bubble radii
  int direction = 0;  // 0 left, 1 up-left, 2 up-right, 3 right, 4 down-right, 5 down-left

  float length(const BoardGeometry& g) const { return lengthInRadii * g.radius; }
};

// A split bubble that reacted: it is now plain; its occupied neighbours are
// bumped and its empty neighbours got new plain bubbles of its colour
// (already placed on the board, in this order).
struct SplitOutcome {
  RowCol cell;
  int color = 0;
  std::vector<RowCol> bumped;
  std::vector<RowCol> created;
};

// A dye bubble (or a colour-change shot) that reacted: it is now plain; the
// plain bubbles around it took its colour. index is the neighbour's place in
// GetAround order, from 1 (it sets the size of the wobble).
struct DyedCell {
  RowCol cell;
  int index = 0;
};
struct DyeOutcome {
  RowCol cell;
  int color = 0;
  std::vector<DyedCell> dyed;
  // Only for a colour-change shot: lasers beside it fire (the last one gives
  // the clear list) and a sign beside it is noted.
  std::vector<LaserShot> beams;
  std::vector<RowCol> laserCells;
  int touchedSign = -1;
};

// What a landed shot sets off.
struct MatchOutcome {
  std::vector<RowCol> clearList;  // getClearList: in removal order; may hold empty or repeated cells
  std::vector<RowCol> rated;      // addRate for each, in order (bubbles reached by a colour pass)
  std::vector<LaserShot> beams;   // every beam fired, in order
  std::vector<SplitOutcome> splits;
  std::vector<DyeOutcome> dyes;
  int touchedSign = -1;           // variant of a sign beside the shot, -1 none
};

// The laser at cell and what it clears. draw is used for a rotating laser.
LaserShot getLaserList(const BoardModel& board, RowCol laser, const DirectionDraw& draw);
// The walk of one laser direction (0..5) from the laser's cell.
LaserShot laserPath(const BoardModel& board, RowCol laser, int direction);
// Area of a bomb or fireball (itself first, then its victims in ring order,
// sparing the walls it cannot break); for any other bubble the ripple area,
// empty when nothing lies within two steps.
std::vector<RowCol> getShockList(const BoardModel& board, RowCol centre);
// The split reaction of the bubble at cell (changes the board).
SplitOutcome splitBubble(BoardModel& board, RowCol cell);
// The dye reaction of the bubble at cell (changes the board). A colour-change
// shot also fires lasers beside it (draw) and notes a sign.
DyeOutcome dyeBubble(BoardModel& board, RowCol cell, const DirectionDraw& draw);
// The colour match of the shot at cell with its reactions (splits and dyes
// of neighbours outside the group happen at once, on the board). Expects
// allUnlink first.
MatchOutcome findLinkBubbles(BoardModel& board, RowCol shot, const DirectionDraw& draw);
// What the landed shot at cell removes: a blast area for bomb and fireball,
// the dye reaction for a colour-change shot, otherwise the colour match.
// matchBubbles in the scene: allUnlink, getClearList, then clearUpBubbles.
MatchOutcome getClearList(BoardModel& board, RowCol shot, const DirectionDraw& draw);

// ---- Removal and falling -----------------------------------------------------

enum class RemovalWay {
  Explosion,  // a bomb or fireball: explosionAnim at its position, then removeBubbleAnim (match)
  Fragile,    // air, coin, box or key: reward for coin, box and key, then removeAirAnim
  Virus,      // a virus beside a popped plain bubble: removeBubbleAnim (not a match)
  Match,      // removeBubbleAnim as a match
};
struct Removal {
  RowCol cell;
  BoardCell bubble;
  RemovalWay way = RemovalWay::Match;
};
struct ClearOutcome {
  std::vector<Removal> removals;  // in the order the scene pops them
  bool keyHit = false;            // hitTheKey after the pops
};
// Takes the bubbles of a clear list off the board (empty cells skipped),
// together with the viruses touching each popped plain bubble.
ClearOutcome clearUpBubbles(BoardModel& board, const std::vector<RowCol>& list);
// The occupied cells of rows topRow..159 not held by the ceiling row through
// a chain of touching bubbles (of any kind), in row-major order. The whole
// board when the ceiling row is empty. The scene drops them (fallBubbles) and
// takes them off the board.
std::vector<RowCol> getFallList(const BoardModel& board);
// Whether a sign touches the cell.
bool isMarkAround(const BoardModel& board, RowCol cell);

// ---- Ripple ------------------------------------------------------------------

struct ShockNudge {
  RowCol cell;
  int distanceClass = 0;  // 0 centre, 1 touching, 2 two steps
  eng::Vec2 direction;    // unit push direction (shockAnim's direction)
  eng::Vec2 offset;       // how far it moves before springing back
};
// The direction class of a ripple: 0..4 from the shot's angle, 5 for the idle ripple.
int shockDirectionClass(bool fromShot, eng::Vec2 shotDirection);
// shockBubbles: which bubbles of an area list (centre first) are nudged, and how.
// Changes nothing on the board.
std::vector<ShockNudge> shockBubbles(const BoardGeometry& g, const BoardModel& board,
                                     const std::vector<RowCol>& list, bool fromShot, eng::Vec2 shotDirection,
                                     const PositionFn& positionOf = {});

}  // namespace BoardRules
