/*
 * Works out how the bubble field descends and rises, which rows have to be laid out, and how close
 * the field is to the dead line. dropForType and riseUpForType load a ScrollState with a step and
 * a distance, and must come before dropBubbles and riseUpBubbles, which advance that state by one
 * step per call and return what the caller should do next. The row and dead-line checks work on
 * the BoardModel instead and update it, for instance its rowMax, topRow and change flags. They
 * take positions from an optional PositionFn and otherwise from the grid.
 */
#include "play/ScrollRules.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "play/ReactiveRules.h"

namespace {

float diameter(const BoardGeometry& g) { return 2.0f * g.radius; }

float positionY(const BoardGeometry& g, const PositionFn& fn, RowCol rc) {
  return fn ? fn(rc).y : GetPosByRowAndCol(g, rc.row, rc.col).y;
}

// Height of the rows an opening rise brings into view, less `rows` rows.
float openingHeight(const BoardGeometry& g, int rowMax, int rows) {
  // Counts at most 40 rows and turns negative when the board has fewer than `rows` rows, so
  // callers must cope with that.
  return g.rowPitch() * static_cast<float>(std::min(rowMax, 40) - rows);
}

}  // namespace

namespace ScrollRules {

// ---- Descent and rise ----------------------------------------------------------

float startingDropStep(const BoardGeometry& g) { return 0.25f * g.scale; }

float creepStep(const BoardGeometry& g, int level) {
  const bool faster = level >= 3 && level <= 39;
  return g.scale * (faster ? 0.22f : 0.2f);
}

void dropForType(const BoardGeometry& g, ScrollState& s, int mode, int level) {
  // Relies on Creep being the lowest and PullDown the highest mode number.
  if (mode < DropMode::Creep || mode > DropMode::PullDown) {
    eng::log("dropForType: unknown mode %d, creeping instead", mode);
    mode = DropMode::Creep;
  }
  s.dropMode = mode;
  switch (mode) {
    case DropMode::Creep:
      s.dropStep = creepStep(g, level);
      break;
    case DropMode::Quick:
      // Two bubble diameters in 25 ticks: a radius of 20 gives 80 units in steps of 3.2.
      s.dropRemaining = 2.0f * diameter(g);
      s.dropStep = s.dropRemaining / 25.0f;
      break;
    default:
      // A pull-down sets no distance of its own: dropRemaining must hold it before this call.
      s.dropStep = s.dropRemaining / 25.0f;
      break;
  }
}

DropTick dropBubbles(ScrollState& s) {
  DropTick t;
  t.step = s.dropStep;
  // Creeping has no end, so dropRemaining is neither used nor changed.
  if (s.dropMode == DropMode::Creep) return t;
  s.dropRemaining -= s.dropStep;
  // 25 steps of a 25th leave a float crumb behind; a thousandth of a step is
  // taken as done, so a quick drop takes its 25 ticks and not a 26th.
  t.finished = s.dropRemaining <= s.dropStep / 1000.0f;
  return t;
}

float readyGoDuration(const BoardGeometry& g, int rowMax) {
  const float t = openingHeight(g, rowMax, 5) / (7.5f * g.scale / 0.015f);
  return t < 1.5f ? std::max(t * 0.8f, 0.0f) : 1.5f;
}

void riseUpForType(const BoardGeometry& g, ScrollState& s, int mode, int rowMax) {
  const float S = g.scale;
  switch (mode) {
    case RiseMode::Opening:
      s.openingRisen = 0;
      // Leaves out 6 rows, one more than readyGoDuration does.
      s.riseTotal = openingHeight(g, rowMax, 6);
      // At one step per 0.015 s this covers the whole distance in 2 s.
      s.riseStep = s.riseTotal * 0.5f * 0.015f;
      // Slow results are replaced by a fixed step: at scale 1, a distance of 900 gives 6.75, which
      // is below 7.5 and becomes 6.
      if (s.riseStep < 7.5f * S) s.riseStep = 6.0f * S;
      break;
    case RiseMode::Big:
    case RiseMode::Sign:
      s.bigRisen = 0;
      s.riseStep = 6.0f * S;
      s.riseTotal = diameter(g) * (mode == RiseMode::Big ? 4.0f : 3.0f);
      break;
    case RiseMode::Small:
      s.smallRisen = 0;
      s.riseStep = S;
      s.riseTotal = 15.0f * S;
      break;
    default:
      eng::log("riseUpForType: unknown mode %d", mode);
      // Leaves without touching riseMode, so the state of the previous rise stays whole.
      return;
  }
  s.riseMode = mode;
}

RiseTick riseUpBubbles(ScrollState& s) {
  RiseTick t;
  t.step = s.riseStep;
  // A reference, so the sum is kept in the state between calls. Big and Sign rises share bigRisen.
  float& risen = s.riseMode == RiseMode::Opening ? s.openingRisen
                 : s.riseMode == RiseMode::Small ? s.smallRisen
                                                 : s.bigRisen;
  risen += s.riseStep;
  // Reaching the total exactly is not enough. At scale 1 a small rise of 15 in steps of 1
  // therefore finishes on its 16th call.
  if (!(risen > s.riseTotal)) return t;
  t.finished = true;
  if (s.riseMode == RiseMode::Opening) {
    t.readyToDrop = true;
  } else {
    // A pull-down has its own distance to finish, so creeping is not restarted over it.
    t.restartCreep = s.dropMode != DropMode::PullDown;
    t.checkRows = s.riseMode != RiseMode::Small;
  }
  return t;
}

// ---- Row check -----------------------------------------------------------------

RowCheck checkRowsInView(const BoardGeometry& g, BoardModel& board, int gameState, const PositionFn& positionOf) {
  RowCheck out;
  std::array<bool, BubbleColor::LastReal + 1> seen{};
  const float markLine = g.fieldTop() + 4.0f * g.radius;
  int m = 0;
  for (size_t i = board.bubbles.size(); i-- > 0;) {
    const RowCol rc = board.bubbles[i];
    m = std::max(m, static_cast<int>(rc.row));
    // The colour value is read whatever the kind: a wood wall marks red.
    const int color = board.at(rc)->color;
    // m is the greatest row met so far in this backward walk, so once a row above 19 has turned
    // up, no further bubble adds its colour.
    if (color >= BubbleColor::FirstReal && color <= BubbleColor::LastReal && m <= 19 &&
        positionY(g, positionOf, rc) < markLine)
      seen[static_cast<size_t>(color)] = true;
  }
  board.rowMax = m;
  out.rowMax = m;

  // States above 1 are the running ones; Won (0) and Failed (1) ask for no pull-down.
  if (gameState > 1) {
    const float y = GetPosByRowAndCol(g, m, 5).y;
    const float lim = g.fieldTop() - diameter(g) * 5.0f;
    if (y > lim) out.pullDown = y - lim;
  }

  // Keeps 20 rows above the last one: rowMax 25 gives 5. topRow only moves down, so going from 8
  // to 5 lays out rows 7, 6 and 5 in that order, and rows laid out earlier are not repeated.
  const int first = m > 19 ? m - 20 : 0;
  while (board.topRow > first) {
    --board.topRow;
    out.layOut.push_back(board.topRow);
  }

  for (int color = BubbleColor::FirstReal; color <= BubbleColor::LastReal; ++color)
    if (seen[static_cast<size_t>(color)]) out.colorList[static_cast<size_t>(out.colorCount++)] = color;
  return out;
}

// ---- Dead line -----------------------------------------------------------------

float deadLineY(const BoardGeometry& g) { return g.designPoint(0, 160).y; }

DeadLineCheck isReachDeadLine(const BoardGeometry& g, BoardModel& board, bool warningOn,
                              const PositionFn& positionOf) {
  return isReachDeadLineBy(g, board, warningOn, [&](RowCol rc) { return positionY(g, positionOf, rc); });
}

void noteInField(BoardModel& board, RowCol rc, DeadLineCheck& out) {
  BoardCell* b = board.at(rc);
  // rc must name an occupied cell, as b is used without a null test. Clearing change makes each
  // bubble appear in activated once, while a hint is listed for as long as hasFirstShowHint holds.
  if (b->change && ReactiveRules::startsInactive(b->kind, b->color)) {
    b->change = false;
    out.activated.push_back(rc);
  }
  if (hasFirstShowHint(*b)) out.hints.push_back(rc);
}

Warning warningFor(const BoardGeometry& g, float lowest, bool warningOn) {
  // Near means lower than two diameters above the dead line, or already past it. Start and Stop
  // are returned only when that differs from warningOn, so repeated calls do not restart the
  // warning.
  const bool near = lowest < deadLineY(g) + 4.0f * g.radius;
  if (near && !warningOn) return Warning::Start;
  if (!near && warningOn) return Warning::Stop;
  return Warning::Keep;
}

DeadLineCheck checkDeadLine(const BoardGeometry& g, BoardModel& board, bool warningOn, int touchedSign,
                            const PositionFn& positionOf) {
  DeadLineCheck out = isReachDeadLine(g, board, warningOn, positionOf);
  // Touching a death sign leaves reached set but does not count as a loss here.
  out.lose = out.reached && touchedSign != SignVariant::Death;
  return out;
}

}  // namespace ScrollRules
