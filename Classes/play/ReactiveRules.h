#pragma once
// What the bubbles that react on their own do to the board: timers counting
// the shots down, viruses spreading, nests breeding, coins and boxes fading
// away, the key and the death of the board, and the signs after a shot. Plain
// functions over a BoardModel, as in BoardRules: functions taking a
// BoardModel& change it the way the rule does and report what changed, so the
// scene plays the matching sounds and animations on its sprites.
//
// A bubble's `change` flag in the model means "not yet active". Set it when a
// bubble is laid out (startsInactive); the dead-line check clears it as the
// bubble comes into the field (ScrollRules::checkDeadLine reports which).
//
// The scene, by function:
//   checkTimerAndVirus: o = checkTimerAndVirus(board, gameState, comboCount, draw);
//     showTxt (t.time) for each of o.counted; for each of o.infections the dye
//     sound (every attempt plays it), and for one that happened: setBubbleType (15),
//     dyeBuuble (color), the wobble by index, adjustAllBubble after 0.4 s;
//     if o.exploded is a cell: the timer's burst on its sprite, then hitTheDead, showFail.
//   addBubbleFromMatrix (nest): for each birth a new plain sprite grows out of the
//     nest (bubblesInPlay += 1); then setChange and startAnim on the nest sprite.
//   removeVirus (bubble): removeBubbleAnim (virus, false) for each returned removal.
//   removeAirAnim (A, false) from fadeToBurst: f = removeFadedBubble(board, cell);
//     removedCount += 1; fallCounter = 0; fallBubbles (f.falls, false);
//     removedCount += f.falls.size(); checkLevel.
//   hitTheKey / hitTheDead: after the state and timers, fallBubbles over the list
//     (scored for the key), which takes each bubble off the board.
//   checkMark: switch on checkMark(touchedSign, clearCount, gameState).
#include <functional>
#include <vector>

#include "play/BoardRules.h"

// Draws a whole number in [0, n) from the game's one generator (the scene
// passes [](int n) { return Helper::getRandomNumber(0, n); }).
using IndexDraw = std::function<int(int n)>;
// Draws a colour for a new bubble (the scene passes its getBasicColor).
using ColorDraw = std::function<int()>;

namespace ReactiveRules {

// Nests, viruses, timers, coins and boxes start inactive.
bool startsInactive(int kind, int variant);

// ---- Timers and viruses --------------------------------------------------------

// One infection: the plain bubble at cell became a virus of color. index is
// the cell's place (from 1) in the shuffled neighbour order; it sets the size
// of the wobble.
struct Infection {
  RowCol virus = NO_CELL;
  RowCol cell = NO_CELL;  // NO_CELL: no plain bubble beside the virus, nothing changed
  int index = 0;
  int color = 0;
  bool happened() const { return cell != NO_CELL; }
};

// infectBubble: the neighbours of the virus in a uniform shuffle (for i from 1
// to n - 1, swap element i with element draw(i + 1)); the first plain bubble
// among them turns into an active virus of the virus's colour.
Infection infectBubble(BoardModel& board, RowCol virus, const IndexDraw& draw);

struct TimerCount {
  RowCol cell;
  int time = 0;  // the new count to show (showTxt)
};
struct TimerVirusOutcome {
  std::vector<TimerCount> counted;  // in walk order, newest bubble first
  // The timer that reached 0 (already taken off the board): burst it, then
  // the level is lost (hitTheDead, showFail). NO_CELL when none did.
  RowCol exploded = NO_CELL;
  BoardCell explodedBubble;
  std::vector<Infection> infections;  // at most one that happened
};
// checkTimerAndVirus, 0.4 s after a landing: every active timer counts one
// down, newest first, and the walk stops at one that counted down from 1
// (unless the level is already lost, gameState 1). After a shot that scored
// nothing (comboCount 0) the active viruses try to infect, newest first, until
// one succeeds.
TimerVirusOutcome checkTimerAndVirus(BoardModel& board, int gameState, int comboCount, const IndexDraw& draw);

// removeVirus: when the bubble at cell is plain, the viruses touching it leave
// the board (removeBubbleAnim (virus, false) each). Call it before taking the
// plain bubble off. clearUpBubbles already does this for match removals.
std::vector<BoardRules::Removal> removeVirus(BoardModel& board, RowCol cell);

// ---- Nests ---------------------------------------------------------------------

// A bubble born beside a nest, already on the board.
struct NestBirth {
  RowCol cell;
  int color = 0;
};
// addBubbleFromMatrix: a plain bubble of a drawn colour in every empty cell
// around the nest, in GetAround order. The nest then restarts its growth.
std::vector<NestBirth> addBubbleFromMatrix(BoardModel& board, RowCol nest, const ColorDraw& draw);

// ---- Fragile bubbles -----------------------------------------------------------

// One step of a coin or box fading by itself (every 0.1 s): the new opacity,
// and whether it is gone now (the timer stops and the bubble pops, unrewarded).
struct FadeStep {
  int opacity = 0;
  bool burst = false;
};
FadeStep fadeToBurst(int opacity);

// A coin or box that faded away (removeAirAnim (A, false)): it leaves the
// board, and what hung only from it is listed to fall unscored (fallBubbles
// (falls, false)); removedCount grows by 1 + falls.size().
struct FadedAway {
  BoardCell bubble;
  std::vector<RowCol> falls;  // getFallList after the pop; still on the board
};
FadedAway removeFadedBubble(BoardModel& board, RowCol cell);

// hitTheKey: every bubble on the board, rows 159 up to 0, columns 0 to 8, to
// drop with a score (fallBubbles (list, true)). Changes nothing.
std::vector<RowCol> hitTheKey(const BoardModel& board);
// hitTheDead: every bubble of the board in placement order, to take the
// level-end drop (fallBubbles (list, false) with gameState 1). Changes nothing.
std::vector<RowCol> hitTheDead(const BoardModel& board);

// ---- Signs ---------------------------------------------------------------------

enum class MarkAction {
  None,
  Rise,   // quick_move sound, ScrollRules::riseUpForType (3)
  Drop,   // quick_move sound, ScrollRules::dropForType (1)
  Death,  // the skull, hitTheDead
};
// checkMark: what the sign the shot touched does; only a shot that removed at
// most two bubbles sets it off, and a death sign does nothing once the level
// is lost.
MarkAction checkMark(int touchedSign, int clearCount, int gameState);

}  // namespace ReactiveRules
