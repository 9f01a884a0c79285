/*
 * Works out how timers, viruses, nests, fading bubbles, the key and signs act on a run. Nothing is
 * kept between calls: the state is in the BoardModel, and each result is a copy the scene can
 * animate from after the cells have changed. checkTimerAndVirus uses infectBubble for its viruses;
 * the other functions are separate entry points. Random picks come through the draw callables, and
 * a value out of range is logged and replaced by a fixed one.
 */
#include "play/ReactiveRules.h"

#include <utility>

#include "engine/core/Log.h"

namespace ReactiveRules {

bool startsInactive(int kind, int variant) {
  switch (kind) {
    case BubbleKind::Nest:
    case BubbleKind::Virus:
    case BubbleKind::Timer:
      return true;
    case BubbleKind::Fragile:
      return variant == FragileVariant::Coin || variant == FragileVariant::Box;
    default:
      return false;
  }
}

// ---- Timers and viruses --------------------------------------------------------

Infection infectBubble(BoardModel& board, RowCol virus, const IndexDraw& draw) {
  Infection out;
  out.virus = virus;
  const BoardCell* v = board.at(virus);
  // out already names the virus but has no target cell, so happened() is false.
  if (!v || v->empty()) return out;
  std::vector<RowCol> around;
  GetAround(virus.row, virus.col, around);
  // Step i draws from 0 to i, so six neighbours take five draws. The whole order is shuffled
  // before a plain bubble is looked for, so the number of draws does not depend on what the
  // neighbours are.
  for (size_t i = 1; i < around.size(); ++i) {
    int j = draw ? draw(static_cast<int>(i + 1)) : 0;
    if (j < 0 || j > static_cast<int>(i)) {
      eng::log("infectBubble: draw gave %d outside 0..%zu", j, i);
      j = 0;
    }
    std::swap(around[i], around[static_cast<size_t>(j)]);
  }
  for (size_t i = 0; i < around.size(); ++i) {
    BoardCell* x = board.at(around[i]);
    if (x->kind != BubbleKind::Plain) continue;
    x->kind = BubbleKind::Virus;
    x->color = v->color;
    x->change = false;  // active at once
    out.cell = around[i];
    out.index = static_cast<int>(i) + 1;
    out.color = v->color;
    break;
  }
  return out;
}

TimerVirusOutcome checkTimerAndVirus(BoardModel& board, int gameState, int comboCount, const IndexDraw& draw) {
  TimerVirusOutcome out;
  // Once set, this also stops a bubble infected in this walk from spreading further when the walk
  // reaches it.
  bool infected = false;
  // Infections change kinds in place; the placement list keeps its order.
  for (size_t i = board.bubbles.size(); i-- > 0;) {
    const RowCol rc = board.bubbles[i];
    BoardCell* b = board.at(rc);
    if (b->change) continue;
    if (b->kind == BubbleKind::Timer) {
      const int was = b->time;
      b->time = was - 1;
      out.counted.push_back({rc, b->time});
      // A count of 2 becomes 1 and the walk goes on; a count of 1 becomes 0 and ends it, so older
      // timers keep their count. In gameState 1 the count drops without a burst.
      if (was == 1 && gameState != 1) {
        out.exploded = rc;
        break;
      }
    } else if (b->kind == BubbleKind::Virus && !infected && comboCount == 0) {
      // Failed attempts are listed too, so several may come before the one that succeeds.
      out.infections.push_back(infectBubble(board, rc, draw));
      infected = out.infections.back().happened();
    }
  }
  if (out.exploded != NO_CELL) {
    out.explodedBubble = *board.at(out.exploded);
    board.remove(out.exploded);
  }
  return out;
}

std::vector<BoardRules::Removal> removeVirus(BoardModel& board, RowCol cell) {
  std::vector<BoardRules::Removal> out;
  const BoardCell* b = board.at(cell);
  if (!b || b->kind != BubbleKind::Plain) return out;
  std::vector<RowCol> around;
  GetAround(cell.row, cell.col, around);
  for (RowCol n : around) {
    const BoardCell* v = board.at(n);
    if (v->kind != BubbleKind::Virus) continue;
    // The virus is copied into the result before remove clears its cell.
    out.push_back({n, *v, BoardRules::RemovalWay::Virus});
    board.remove(n);
  }
  return out;
}

// ---- Nests ---------------------------------------------------------------------

std::vector<NestBirth> addBubbleFromMatrix(BoardModel& board, RowCol nest, const ColorDraw& draw) {
  std::vector<NestBirth> out;
  const BoardCell* n = board.at(nest);
  if (!n || n->kind != BubbleKind::Nest) return out;
  std::vector<RowCol> around;
  GetAround(nest.row, nest.col, around);
  for (RowCol rc : around) {
    if (board.occupied(rc)) continue;
    // Drawn only for an empty cell, so occupied neighbours use up no colour.
    int color = draw ? draw() : BubbleColor::FirstReal;
    if (color < BubbleColor::FirstReal || color > BubbleColor::LastReal) {
      eng::log("addBubbleFromMatrix: drawn colour %d is not a real colour", color);
      color = BubbleColor::FirstReal;
    }
    BoardCell born;
    born.kind = BubbleKind::Plain;
    born.color = color;
    board.place(rc, born);
    out.push_back({rc, color});
  }
  return out;
}

// ---- Fragile bubbles -----------------------------------------------------------

FadeStep fadeToBurst(int opacity) {
  // The cast drops the fraction, so a step costs 2, not 1.19: 255 gives 253.81, stored as 253. The
  // test uses the uncut value: 78 gives 76.81 and goes on with 76, while 77 gives 75.81 and
  // bursts.
  const float next = static_cast<float>(opacity) - 1.19f;
  return {static_cast<int>(next), next <= 76.5f};
}

FadedAway removeFadedBubble(BoardModel& board, RowCol cell) {
  FadedAway out;
  const BoardCell* a = board.at(cell);
  if (!a || a->empty()) return out;
  out.bubble = *a;
  board.remove(cell);
  // Has to follow the removal, or bubbles hanging only from this one would still count as held.
  out.falls = BoardRules::getFallList(board);
  return out;
}

std::vector<RowCol> hitTheKey(const BoardModel& board) {
  std::vector<RowCol> out;
  for (int row = BOARD_ROWS - 1; row >= 0; --row)
    for (int col = 0; col < BOARD_COLS; ++col)
      if (board.occupied({row, col})) out.push_back({row, col});
  return out;
}

std::vector<RowCol> hitTheDead(const BoardModel& board) {
  std::vector<RowCol> out;
  for (RowCol rc : board.bubbles)
    if (IsValidPos(rc.row, rc.col)) out.push_back(rc);
  return out;
}

// ---- Signs ---------------------------------------------------------------------

MarkAction checkMark(int touchedSign, int clearCount, int gameState) {
  if (clearCount > 2) return MarkAction::None;
  switch (touchedSign) {
    case SignVariant::Rise: return MarkAction::Rise;
    case SignVariant::Fall: return MarkAction::Drop;
    case SignVariant::Death: return gameState == 1 ? MarkAction::None : MarkAction::Death;
    default: return MarkAction::None;
  }
}

}  // namespace ReactiveRules
