#pragma once
// The moving board: the creep towards the launcher, quick drops and rises, the
// row check after a shot and the dead line, as plain functions the scene's
// timers call. ScrollState holds the scene's scroll fields; a tick reports how
// far the board moves, and the scene moves every board sprite and the top bar
// by it and adds it to its scroll (up positive), so the geometry it passes
// follows the board. Distances scale with the geometry passed (g).
//
// The scene, by function:
//   dropForType (mode):  stop the descent timer; adjustAllBubble;
//                        ScrollRules::dropForType(g, scroll, mode, level); schedule dropBubbles every 0.01 s.
//   dropBubbles:         t = ScrollRules::dropBubbles(scroll); move the board by -t.step;
//                        if t.finished: adjustAllBubble; dropForType (0).
//   riseUpForType (mode): mode 0: setUntouchable, readyGoAnim (readyGoDuration(g, board.rowMax));
//                        stop the descent timer; adjustAllBubble;
//                        ScrollRules::riseUpForType(g, scroll, mode, board.rowMax); schedule riseUpBubbles every 0.015 s.
//   riseUpBubbles:       t = ScrollRules::riseUpBubbles(scroll); move the board by +t.step;
//                        if t.finished: stop the rise timer; t.readyToDrop: the opening is over (readyToDrop);
//                        t.restartCreep: dropForType (0); t.checkRows: checkRowsInView.
//   checkRowsInView:     r = ScrollRules::checkRowsInView(g, board, gameState, spritePositions);
//                        copy r.colorList / r.colorCount; if r.pullDown > 0: scroll.dropRemaining =
//                        r.pullDown, dropForType (2); initLevelForRow (row) for each of r.layOut in order.
//   checkDeadLine:       d = ScrollRules::checkDeadLine(g, board, deadLineWarning, touchedSign, spritePositions);
//                        startAnim on d.activated; showCourse for the first of d.hints with isFirstShow;
//                        blink or calm the marker by d.warning; if d.lose: hitTheDead.
// Who starts what: startGame riseUpForType (0); a match of three or more while
// scroll.dropMode is DropMode::Creep riseUpForType (2); the rise sign (3) and the
// wave or a pet (1); the fall sign dropForType (1); a fireball's explosion dropForType (0).
#include <algorithm>
#include <array>
#include <vector>

#include "play/BoardRules.h"

namespace DropMode {
inline constexpr int Creep = 0;     // the slow descent; never ends by itself
inline constexpr int Quick = 1;     // down by two diameters
inline constexpr int PullDown = 2;  // down by dropRemaining, set by the caller
}  // namespace DropMode

namespace RiseMode {
inline constexpr int Opening = 0;  // the board rises into view at the start
inline constexpr int Big = 1;      // up by four diameters
inline constexpr int Small = 2;    // the nudge after a match
inline constexpr int Sign = 3;     // up by three diameters
}  // namespace RiseMode

struct ScrollState {
  int dropMode = DropMode::Creep;
  float dropStep = 0;  // per tick; a run starts with startingDropStep
  float dropRemaining = 0;
  int riseMode = RiseMode::Opening;
  float openingRisen = 0;
  float bigRisen = 0;
  float smallRisen = 0;
  // The running rise: its step per tick and the distance it ends beyond.
  float riseStep = 0;
  float riseTotal = 0;
};

namespace ScrollRules {

// ---- Descent and rise ----------------------------------------------------------

// The descent per tick a run starts with, before its first dropForType.
float startingDropStep(const BoardGeometry& g);
// The creep per tick on a level: a little faster on levels 3 to 39.
float creepStep(const BoardGeometry& g, int level);
// Starts a descent mode (an unknown mode is logged and taken as the creep).
void dropForType(const BoardGeometry& g, ScrollState& s, int mode, int level);

struct DropTick {
  float step = 0;         // how far the board moves down this tick
  bool finished = false;  // a quick drop is over: snap the bubbles, back to the creep
};
DropTick dropBubbles(ScrollState& s);

// Length of the "Ready", "Go" intro for the opening rise of a level of rowMax rows.
float readyGoDuration(const BoardGeometry& g, int rowMax);
// Starts a rise (an unknown mode is logged and changes nothing).
void riseUpForType(const BoardGeometry& g, ScrollState& s, int mode, int rowMax);

struct RiseTick {
  float step = 0;             // how far the board moves up this tick
  bool finished = false;      // stop the rise timer, then, in this order:
  bool readyToDrop = false;   //   the opening rise is over (pause button, idle timers, readyToDrop)
  bool restartCreep = false;  //   dropForType (0)
  bool checkRows = false;     //   checkRowsInView
};
RiseTick riseUpBubbles(ScrollState& s);

// ---- Row check -----------------------------------------------------------------

struct RowCheck {
  int rowMax = 0;  // also written to board.rowMax
  // The colours 1 to 7 seen low on the board, in increasing order, -1 beyond colorCount.
  std::array<int, 7> colorList{-1, -1, -1, -1, -1, -1, -1};
  int colorCount = 0;
  // Above 0: set dropRemaining to it and start dropForType (2).
  float pullDown = 0;
  // Rows to lay out now (initLevelForRow), in this order; board.topRow is already the last.
  std::vector<int> layOut;
};
// checkRowsInView. Positions (sprite y) default to cell centres.
RowCheck checkRowsInView(const BoardGeometry& g, BoardModel& board, int gameState,
                         const PositionFn& positionOf = {});

// ---- Dead line -----------------------------------------------------------------

// y of the dead-line marker (deadLinePoint).
float deadLineY(const BoardGeometry& g);

enum class Warning {
  Keep,   // as it is
  Start,  // start blinking for ever (each blink ends with playAlarm)
  Stop,   // stop blinking, opacity 255
};
struct DeadLineCheck {
  bool reached = false;  // a bubble came within a radius of the line
  bool lose = false;     // checkDeadLine only: reached, and no death sign leaves the loss to itself
  // Bubbles that came into the field for the first time, now active: startAnim.
  std::vector<RowCol> activated;
  // Bubbles in the field of a kind with a first-time hint (nest, virus, timer, death sign).
  std::vector<RowCol> hints;
  Warning warning = Warning::Keep;
};
// isReachDeadLine: walks the board newest first and stops at the first bubble
// that reached the line (the warning then stays as it is).
DeadLineCheck isReachDeadLine(const BoardGeometry& g, BoardModel& board, bool warningOn,
                              const PositionFn& positionOf = {});
// How many places ahead a walk over the board's sprites (scattered in memory)
// asks for the memory of the one it will come to.
constexpr size_t kSpritesAhead = 8;
// The same walk with the bubbles' heights from yOf(RowCol), a callable the
// compiler can inline: the scene runs it every frame over every bubble.
// `ahead(RowCol)` is told of the bubble kSpritesAhead places further on, to ask
// for its memory early; it may change nothing.
template <class YOf, class Ahead>
DeadLineCheck isReachDeadLineBy(const BoardGeometry& g, BoardModel& board, bool warningOn, YOf&& yOf, Ahead&& ahead);
template <class YOf>
DeadLineCheck isReachDeadLineBy(const BoardGeometry& g, BoardModel& board, bool warningOn, YOf&& yOf) {
  return isReachDeadLineBy(g, board, warningOn, yOf, [](RowCol) {});
}
// Parts of that walk: a bubble at or below the field's top (activation, hints),
// and the warning from the lowest height seen.
void noteInField(BoardModel& board, RowCol rc, DeadLineCheck& out);
// A kind with a first-time hint in the field: nest, virus, timer, death sign.
inline bool hasFirstShowHint(const BoardCell& b) {
  return b.kind == BubbleKind::Nest || b.kind == BubbleKind::Virus || b.kind == BubbleKind::Timer ||
         (b.kind == BubbleKind::Sign && b.color == SignVariant::Death);
}
Warning warningFor(const BoardGeometry& g, float lowest, bool warningOn);
// checkDeadLine, every 1/60 s once the opening rise is over.
DeadLineCheck checkDeadLine(const BoardGeometry& g, BoardModel& board, bool warningOn, int touchedSign,
                            const PositionFn& positionOf = {});

template <class YOf, class Ahead>
DeadLineCheck isReachDeadLineBy(const BoardGeometry& g, BoardModel& board, bool warningOn, YOf&& yOf, Ahead&& ahead) {
  DeadLineCheck out;
  const float line = deadLineY(g);
  const float field = g.fieldTop();
  float lowest = 800.0f * g.scale;
  for (size_t i = board.bubbles.size(); i-- > 0;) {
    if (i >= kSpritesAhead) ahead(board.bubbles[i - kSpritesAhead]);
    const RowCol rc = board.bubbles[i];
    const float y = yOf(rc);
    lowest = std::min(lowest, y);
    if (y < line + g.radius) {
      out.reached = true;
      return out;
    }
    if (y > field) continue;
    // Most bubbles in the field have nothing to note: test that here, inline.
    const BoardCell& b = board.cells[BoardModel::cellIndex(rc)];
    if (b.change || hasFirstShowHint(b)) noteInField(board, rc, out);
  }
  out.warning = warningFor(g, lowest, warningOn);
  return out;
}

}  // namespace ScrollRules
