#include "play/BoardRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/Log.h"

namespace {

bool contains(const std::vector<RowCol>& list, RowCol rc) {
  return std::find(list.begin(), list.end(), rc) != list.end();
}

eng::Vec2 positionOf(const BoardGeometry& g, const PositionFn& fn, RowCol rc) {
  return fn ? fn(rc) : GetPosByRowAndCol(g, rc.row, rc.col);
}

// Centres closer than this touch: a bubble's diameter.
float contactReach(const BoardGeometry& g) { return 2.0f * g.radius; }

// Occupied cells as a bitmap, for the breadth-first walks.
using CellSet = std::array<bool, BOARD_ROWS * BOARD_COLS>;

}  // namespace

// ---- BoardModel ----------------------------------------------------------------

bool BoardModel::occupied(RowCol rc) const {
  const BoardCell* c = at(rc);
  return c && !c->empty();
}

bool BoardModel::place(RowCol rc, const BoardCell& cell) {
  BoardCell* c = at(rc);
  if (!c || !c->empty() || cell.empty()) return false;
  *c = cell;
  bubbles.push_back(rc);
  return true;
}

void BoardModel::remove(RowCol rc) {
  BoardCell* c = at(rc);
  if (!c || c->empty()) return;
  *c = BoardCell{};
  auto it = std::find(bubbles.begin(), bubbles.end(), rc);
  if (it != bubbles.end()) bubbles.erase(it);
}

void BoardModel::allUnlink() {
  for (RowCol rc : bubbles) cells[cellIndex(rc)].linkCount = 0;
}

namespace BoardRules {

// ---- Shot flight -------------------------------------------------------------

float directionAngle(eng::Vec2 dir) {
  float a;
  if (dir.x != 0) {
    a = std::atan(dir.y / dir.x) * 180.0f / std::numbers::pi_v<float>;
    if (dir.x > 0 && dir.y < 0) a += 360.0f;
    if (dir.x < 0) a += 180.0f;
  } else {
    a = dir.y > 0 ? 90.0f : 270.0f;
  }
  return 90.0f - a;
}

Aim aimShot(const BoardGeometry& g, eng::Vec2 launcher, eng::Vec2 touch) {
  Aim aim;
  aim.angle = directionAngle(touch - launcher);
  if (aim.angle < -60.0f) {
    touch = g.designPoint(16, 261);
    aim.angle = -60.0f;
  } else if (aim.angle > 60.0f) {
    touch = g.designPoint(624, 261);
    aim.angle = 60.0f;
  }
  const eng::Vec2 d = touch - launcher;
  const float len = d.length();
  aim.direction = len > 0 ? d / len : eng::Vec2{0, 1};
  return aim;
}

std::vector<eng::Vec2> aimLinePoints(const BoardGeometry& g, const BoardModel& board, eng::Vec2 from,
                                     eng::Vec2 towards) {
  // A line that never reaches the board (no upward part) would run on for
  // ever between the walls; a real aim is at most 60 degrees from straight up.
  constexpr size_t maxDots = 2000;
  std::vector<eng::Vec2> dots;
  const int n = static_cast<int>(from.distance(towards) / (20.0f * g.scale) + 1.0f);
  eng::Vec2 step = (towards - from) / static_cast<float>(n);
  if (step == eng::Vec2{}) return dots;
  const float left = wallLimitLeft(g);
  const float right = wallLimitRight(g);
  for (eng::Vec2 p = from + step; dots.size() < maxDots;) {
    const RowCol rc = GetRowColByPos(g, p);
    if (!IsValidPos(rc.row, rc.col) || board.occupied(rc)) break;
    dots.push_back(p);
    p += step;
    if (p.x < left || p.x > right) step.x = -step.x;
  }
  return dots;
}

float wallLimitLeft(const BoardGeometry& g) { return g.sideMargin() + g.radius + g.offsetX; }

float wallLimitRight(const BoardGeometry& g) { return g.width - wallLimitLeft(g); }

bool isCollisionWithBorder(const BoardGeometry& g, eng::Vec2& pos, eng::Vec2& dir) {
  const float left = wallLimitLeft(g);
  const float right = wallLimitRight(g);
  if (pos.x > left && pos.x < right) return false;
  pos.x = pos.x <= left ? left : right;
  dir.x = -dir.x;
  return true;
}

bool isBevelEmpty(const BoardModel& board, int row, int col) {
  if (!IsValidPos(row, col)) return false;
  auto blocks = [&](int r, int c) {
    const BoardCell* cell = board.at({r, c});
    return cell && !cell->empty() && !isFragile(cell->kind);
  };
  const int d = (row % 2 != 0) ? col + 1 : col - 1;
  if (blocks(row - 1, col) || blocks(row + 1, col)) return false;
  if (col != 0 && col != BOARD_COLS - 1 && (blocks(row - 1, d) || blocks(row + 1, d))) return false;
  return true;
}

bool isCollisionWithBubble(const BoardGeometry& g, const BoardModel& board, eng::Vec2 b, eng::Vec2& s,
                           eng::Vec2 dir, bool steel, bool toFragile) {
  const float reach = contactReach(g);
  const float dx = b.x - s.x;
  const float dy = b.y - s.y;
  if (dx * dx + dy * dy >= reach * reach) return false;
  if (steel || toFragile) return true;
  const float band = 28.0f * g.scale;
  const float ady = std::fabs(dy);
  if (ady <= band) {
    // A side touch: push the shot off the bubble's flank so it can slide by.
    if (dx > 0) {
      if (dx > ady) s.x -= band; else s.y -= band;
    } else {
      if (-dx > ady) s.x += band; else s.y -= band;
    }
  }
  const float angle = directionAngle(dir);
  if (angle >= -50.0f && angle <= 50.0f) {
    RowCol rc = GetRowColByPos(g, s);
    return !isBevelEmpty(board, rc.row, rc.col);
  }
  return true;
}

RowCol adjustBubble(const BoardGeometry& g, BoardModel& board, const Shot& shot, eng::Vec2 pos) {
  RowCol rc = GetRowColByPos(g, pos);
  BoardCell cell;
  cell.kind = shot.kind;
  cell.color = shot.color;
  cell.extra = shot.extra;
  if (board.place(rc, cell)) return rc;
  if (!IsValidPos(rc.row, rc.col)) eng::log("adjustBubble: shot at (%.1f, %.1f) is outside the grid", pos.x, pos.y);
  return NO_CELL;
}

namespace {

// The rows of the grid whose centres lie less than a contact distance above or
// below height y, by the same test of each row's centre the scan would make:
// centres fall row by row, so those rows are one run, found near where y lies.
class RowsInReach {
 public:
  RowsInReach(const BoardGeometry& g, float at) : g_(g) { find(at); }
  // The shot may have been moved by the bubble just looked at.
  void follow(float at) {
    if (at != y_) find(at);
  }
  bool holds(int row) const { return exact_ ? row >= lo_ && row <= hi_ : passes(row); }
  // Whether lo()..hi() are all the rows in reach (else each row is tested).
  bool exact() const { return exact_; }
  int lo() const { return lo_; }
  int hi() const { return hi_; }

 private:
  void find(float at) {
    y_ = at;
    lo_ = 0;
    hi_ = -1;
    exact_ = false;
    const BoardGeometry& g = g_;
    const float pitch = g.rowPitch();
    const float guess = (g.topLine() - g.radius - at) / pitch;
    if (!(pitch > 0) || !std::isfinite(guess) || std::fabs(guess) > 2.0f * BOARD_ROWS) return;
    exact_ = true;
    const int mid = static_cast<int>(std::floor(guess));
    // A contact distance is less than two row pitches, so three rows either
    // side of the nearest cover every row in reach.
    for (int row = std::max(mid - 3, 0); row <= std::min(mid + 3, BOARD_ROWS - 1); ++row) {
      if (!passes(row)) continue;
      if (hi_ < lo_) lo_ = row;
      hi_ = row;
    }
  }
  bool passes(int row) const { return std::fabs(GetPosByRowAndCol(g_, row, 0).y - y_) < contactReach(g_); }

  const BoardGeometry& g_;
  float y_ = 0;
  int lo_ = 0, hi_ = -1;
  bool exact_ = false;  // else each row is tested as it comes
};

// The contact scan. Returns whether the flight ends in contact; sets
// out.end to KeyTaken when the shot took the key instead.
bool isCollision(const BoardGeometry& g, BoardModel& board, const Shot& shot, const FlightContext& ctx,
                 FlightStep& out) {
  const eng::Vec2 start = out.pos;
  const bool steel = shot.kind == BubbleKind::Steel;
  if (steel) {
    if (start.y >= g.height - ctx.bannerHeight) return true;
    if (isCollisionWithBorder(g, out.pos, out.dir)) {
      ++out.wallHits;
      return true;
    }
  }
  const RowCol startCell = GetRowColByPos(g, start);
  const eng::Vec2 backStep = start - out.dir * g.speed;

  auto contactWith = [&](RowCol rc, const BoardCell& b) {
    out.contactCell = rc;
    out.contactBubble = b;
    return true;
  };
  auto takeKey = [&](eng::Vec2 b) {
    out.pos = b;
    out.snapCell = adjustBubble(g, board, shot, b);
    out.end = FlightEnd::KeyTaken;
    return false;
  };

  // On the grid's own positions a bubble's row alone can rule it out: one a
  // reach or more above or below the shot fails the distance test whatever its
  // column, so it is passed over before its cell and column are looked at.
  // The rows in reach are found once for each height the shot takes.
  const bool onGrid = !ctx.positionOf;
  RowsInReach near(g, out.pos.y);
  // Newest first; removing the bubble at i leaves the ones still to scan in place.
  // Given the bubbles by row, the next is the newest older than i in the rows in reach.
  size_t i = board.bubbles.size();
  auto next = [&] {
    if (!onGrid || !ctx.rows || !near.exact()) return i-- > 0;
    size_t newest = i;
    for (int row = near.lo(); row <= near.hi(); ++row) {
      for (const uint32_t place : ctx.rows->inRow(row)) {
        if (place >= i) continue;
        if (newest == i || place > newest) newest = place;
        break;
      }
    }
    if (newest == i) return false;
    i = newest;
    return true;
  };
  while (next()) {
    const RowCol rc = board.bubbles[i];
    if (onGrid && !near.holds(rc.row)) continue;
    const eng::Vec2 b = positionOf(g, ctx.positionOf, rc);
    const bool fragile = isFragile(board.at(rc)->kind);
    const bool touching = isCollisionWithBubble(g, board, b, out.pos, out.dir, steel, fragile);
    near.follow(out.pos.y);
    if (!touching) continue;
    const BoardCell bubble = *board.at(rc);  // a copy: the cell may be emptied below
    if (board.occupied(startCell)) {
      out.pos = backStep;
      near.follow(out.pos.y);
    }

    if (steel) {
      if (isDiamondWall(bubble.kind, bubble.color)) return contactWith(rc, bubble);
      out.popped.push_back({rc, bubble, b});
      board.remove(rc);
      if (isKey(bubble.kind, bubble.color)) return takeKey(b);
      continue;
    }
    if (shot.kind == BubbleKind::Fireball) continue;
    if (shot.kind == BubbleKind::Bomb) {
      if (fragile && !isKey(bubble.kind, bubble.color)) {
        out.popped.push_back({rc, bubble, b});
        board.remove(rc);
        continue;
      }
      return contactWith(rc, bubble);
    }
    if (fragile) {
      // A key beside the shot's row position is taken only once the shot is in its cell.
      if (isKey(bubble.kind, bubble.color) && startCell.row == rc.row && startCell != rc) continue;
      out.popped.push_back({rc, bubble, b});
      board.remove(rc);
      if (isKey(bubble.kind, bubble.color)) return takeKey(b);
      continue;
    }
    if (isBlackHole(bubble.kind, bubble.color)) {
      out.pos = b;
      out.swallowed = true;
    }
    return contactWith(rc, bubble);
  }
  return start.y > g.topLine();
}

}  // namespace

BubblesByRow::BubblesByRow(const BoardModel& board) {
  for (RowCol rc : board.bubbles)
    if (IsValidPos(rc.row, rc.col)) ++first_[static_cast<size_t>(rc.row) + 1];
  for (size_t row = 0; row < BOARD_ROWS; ++row) first_[row + 1] += first_[row];
  places_.resize(first_[BOARD_ROWS]);
  std::array<uint32_t, BOARD_ROWS> fill{};
  std::copy(first_.begin(), first_.begin() + BOARD_ROWS, fill.begin());
  for (size_t i = board.bubbles.size(); i-- > 0;) {
    const RowCol rc = board.bubbles[i];
    if (IsValidPos(rc.row, rc.col)) places_[fill[static_cast<size_t>(rc.row)]++] = static_cast<uint32_t>(i);
  }
}

std::span<const uint32_t> BubblesByRow::inRow(int row) const {
  if (row < 0 || row >= BOARD_ROWS) return {};
  const auto r = static_cast<size_t>(row);
  return {places_.data() + first_[r], places_.data() + first_[r + 1]};
}

FlightStep flightStep(const BoardGeometry& g, BoardModel& board, const Shot& shot, const FlightContext& ctx) {
  FlightStep out;
  out.pos = shot.pos;
  out.dir = shot.dir;
  if (isCollisionWithBorder(g, out.pos, out.dir)) ++out.wallHits;
  if (!ctx.fireballMode) out.pos += out.dir * g.speed;
  if (ctx.bossBox && ctx.bossBox->contains(out.pos)) {
    out.end = FlightEnd::Boss;
    return out;
  }
  const bool contact = isCollision(g, board, shot, ctx, out);
  if (out.end == FlightEnd::KeyTaken) return out;
  out.end = (contact || ctx.fireballMode) ? FlightEnd::Contact : FlightEnd::Flying;
  return out;
}

// ---- Lasers and blast areas ----------------------------------------------------

LaserShot laserPath(const BoardModel& board, RowCol laser, int direction) {
  LaserShot shot;
  shot.laser = laser;
  shot.direction = direction;
  shot.cells.push_back(laser);
  auto stops = [](const BoardCell* c) { return isDiamondWall(c->kind, c->color); };

  if (direction == 0 || direction == 3) {
    const int step = direction == 0 ? -1 : 1;
    int stopCol = -1;
    for (int col = laser.col + step; col >= 0 && col < BOARD_COLS; col += step) {
      const BoardCell* c = board.at({laser.row, col});
      if (!c || c->empty()) continue;
      if (stops(c)) {
        stopCol = col;
        break;
      }
      shot.cells.push_back({laser.row, col});
    }
    if (stopCol >= 0) {
      shot.lengthInRadii = static_cast<float>(2 * std::abs(stopCol - laser.col) + 1);
    } else if (direction == 3 && shot.cells.size() > 1) {
      shot.lengthInRadii = static_cast<float>(2 * (BOARD_COLS - laser.col) + 1);
    } else {
      shot.lengthInRadii = 22;
    }
    return shot;
  }

  // Diagonals: each step moves one row and, every other row, one column,
  // which is the diagonal neighbour of the honeycomb.
  const bool up = direction == 1 || direction == 2;
  const bool left = direction == 1 || direction == 5;
  const int rowStep = up ? -1 : 1;
  const int sideCol = left ? 0 : BOARD_COLS - 1;
  RowCol end = laser;
  int row = laser.row;
  int col = laser.col;
  bool stopped = false;
  while (row != 0 && col != sideCol) {
    if (!IsValidPos(row + rowStep, 0)) break;
    row += rowStep;
    const bool odd = row % 2 != 0;
    if (left && odd) col -= 1;
    if (!left && !odd) col += 1;
    const BoardCell* c = board.at({row, col});
    if (!c || c->empty()) continue;
    end = {row, col};
    if (stops(c)) {
      stopped = true;
      break;
    }
    shot.cells.push_back(end);
  }
  // From the side column the diagonal goes on straight along it for one row.
  const bool sideRowHasDiagonal = left ? (row % 2 != 0) : (row % 2 == 0);
  if (!stopped && col == sideCol && sideRowHasDiagonal) {
    const RowCol next{row + rowStep, col};
    const BoardCell* c = board.at(next);
    if (c && !c->empty() && !stops(c)) {
      shot.cells.push_back(next);
      end = next;
    }
  }
  shot.lengthInRadii = static_cast<float>(2 * (std::abs(laser.row - end.row) + std::abs(laser.col - end.col)) + 1);
  return shot;
}

LaserShot getLaserList(const BoardModel& board, RowCol laser, const DirectionDraw& draw) {
  const BoardCell* c = board.at(laser);
  int direction = 0;
  if (c && c->color == LaserVariant::Right) direction = 3;
  if (c && c->color == LaserVariant::Rotating) direction = draw ? draw() : 0;
  if (direction < 0 || direction > 5) direction = 0;
  return laserPath(board, laser, direction);
}

std::vector<RowCol> getShockList(const BoardModel& board, RowCol centre) {
  const BoardCell* c = board.at(centre);
  if (!c || c->empty()) return {};
  const int kind = c->kind;
  const bool blast = isBlastKind(kind);
  std::vector<RowCol> ring;
  GetAroundForTwoTier(centre.row, centre.col, ring);
  std::vector<RowCol> list{centre};
  for (RowCol n : ring) {
    const BoardCell* x = board.at(n);
    if (x->empty()) continue;
    if (blast && isWall(x->kind) && blastSparesWall(kind, x->color)) continue;
    list.push_back(n);
  }
  if (!blast && list.size() == 1) list.clear();
  return list;
}

// ---- Reactions and matching ----------------------------------------------------

SplitOutcome splitBubble(BoardModel& board, RowCol cell) {
  SplitOutcome out;
  out.cell = cell;
  BoardCell* s = board.at(cell);
  if (!s || s->empty()) return out;
  s->kind = BubbleKind::Plain;
  out.color = s->color;
  std::vector<RowCol> around;
  GetAround(cell.row, cell.col, around);
  for (RowCol n : around) {
    if (board.occupied(n)) {
      out.bumped.push_back(n);
    } else {
      BoardCell born;
      born.kind = BubbleKind::Plain;
      born.color = out.color;
      board.place(n, born);
      out.created.push_back(n);
    }
  }
  return out;
}

DyeOutcome dyeBubble(BoardModel& board, RowCol cell, const DirectionDraw& draw) {
  DyeOutcome out;
  out.cell = cell;
  BoardCell* d = board.at(cell);
  if (!d || d->empty()) return out;
  const bool colorChangeShot = d->kind == BubbleKind::ColorChange;
  out.color = d->color;
  std::vector<RowCol> around;
  GetAround(cell.row, cell.col, around);
  int index = 0;
  for (RowCol n : around) {
    ++index;
    BoardCell* x = board.at(n);
    if (x->kind == BubbleKind::Plain) {
      x->color = out.color;
      out.dyed.push_back({n, index});
    }
  }
  if (colorChangeShot) {
    for (RowCol n : around) {
      const BoardCell* x = board.at(n);
      if (x->kind == BubbleKind::Laser) {
        out.beams.push_back(getLaserList(board, n, draw));
        out.laserCells = out.beams.back().cells;
      } else if (x->kind == BubbleKind::Sign) {
        out.touchedSign = x->color;
      }
    }
  }
  d->kind = BubbleKind::Plain;
  return out;
}

MatchOutcome findLinkBubbles(BoardModel& board, RowCol shot, const DirectionDraw& draw) {
  MatchOutcome out;
  const BoardCell* b = board.at(shot);
  if (!b || b->empty()) return out;
  const bool rainbow = b->kind == BubbleKind::Plain && b->color == BubbleColor::Rainbow;
  const int passes = rainbow ? 7 : (b->extra != ExtraMark::None ? 2 : 1);

  std::vector<RowCol> result{shot};
  std::vector<RowCol> front;
  std::vector<RowCol> around;
  CellSet inFront;
  for (int pass = 0; pass < passes; ++pass) {
    int match = rainbow ? pass + 1 : (pass == 0 ? b->color : b->extra);
    if (match == BubbleColor::Mystery) match = -1;
    front.assign(1, shot);
    inFront.fill(false);
    inFront[BoardModel::cellIndex(shot)] = true;
    for (size_t i = 0; i < front.size(); ++i) {
      around.clear();
      GetAround(front[i].row, front[i].col, around);
      for (RowCol n : around) {
        BoardCell* x = board.at(n);
        if (x->empty() || inFront[BoardModel::cellIndex(n)]) continue;
        if (!joinsColor(x->kind, x->color, x->extra, match)) continue;
        front.push_back(n);
        inFront[BoardModel::cellIndex(n)] = true;
        ++x->linkCount;
        out.rated.push_back(n);
      }
    }
    if (front.size() > 2) {
      // A bubble reached by an earlier pass already counts 2 and is in the result.
      for (size_t i = 1; i < front.size(); ++i)
        if (board.at(front[i])->linkCount == 1) result.push_back(front[i]);
    } else if (front.size() == 2) {
      --board.at(front[1])->linkCount;  // a pair with the shot does not count
    }
  }

  RowCol markCell = NO_CELL;
  std::vector<RowCol> laserList;
  around.clear();
  GetAround(shot.row, shot.col, around);
  for (RowCol n : around) {
    const BoardCell* x = board.at(n);
    switch (x->kind) {
      case BubbleKind::Laser:
        out.beams.push_back(getLaserList(board, n, draw));
        laserList = out.beams.back().cells;
        break;
      case BubbleKind::Split:
        if (!contains(result, n)) out.splits.push_back(splitBubble(board, n));
        break;
      case BubbleKind::Dye:
        if (!contains(result, n)) out.dyes.push_back(dyeBubble(board, n, draw));
        break;
      case BubbleKind::Sign:
        markCell = n;
        out.touchedSign = x->color;
        break;
      default:
        break;
    }
  }
  if (result.size() <= 2) result.clear();
  if (markCell != NO_CELL) result.push_back(markCell);
  result.insert(result.begin(), laserList.begin(), laserList.end());
  out.clearList = std::move(result);
  return out;
}

MatchOutcome getClearList(BoardModel& board, RowCol shot, const DirectionDraw& draw) {
  const BoardCell* b = board.at(shot);
  if (!b || b->empty()) return {};
  if (isBlastKind(b->kind)) {
    MatchOutcome out;
    out.clearList = getShockList(board, shot);
    return out;
  }
  if (b->kind == BubbleKind::ColorChange) {
    MatchOutcome out;
    out.dyes.push_back(dyeBubble(board, shot, draw));
    out.clearList = out.dyes.back().laserCells;
    out.beams = out.dyes.back().beams;
    out.touchedSign = out.dyes.back().touchedSign;
    return out;
  }
  return findLinkBubbles(board, shot, draw);
}

// ---- Removal and falling -----------------------------------------------------

ClearOutcome clearUpBubbles(BoardModel& board, const std::vector<RowCol>& list) {
  ClearOutcome out;
  std::vector<RowCol> around;
  for (RowCol rc : list) {
    const BoardCell* c = board.at(rc);
    if (!c || c->empty()) continue;
    const BoardCell bubble = *c;
    RemovalWay way = RemovalWay::Match;
    if (isBlastKind(bubble.kind)) {
      way = RemovalWay::Explosion;
    } else if (isFragile(bubble.kind)) {
      way = RemovalWay::Fragile;
      if (isKey(bubble.kind, bubble.color)) out.keyHit = true;
    } else if (bubble.kind == BubbleKind::Plain) {
      // A popped plain bubble takes the viruses touching it along.
      around.clear();
      GetAround(rc.row, rc.col, around);
      for (RowCol n : around) {
        const BoardCell* v = board.at(n);
        if (v->kind != BubbleKind::Virus) continue;
        out.removals.push_back({n, *v, RemovalWay::Virus});
        board.remove(n);
      }
    }
    out.removals.push_back({rc, bubble, way});
    board.remove(rc);
  }
  return out;
}

namespace {

// One bit per column of a row: bit c is column c.
using RowMask = uint16_t;
constexpr RowMask kFullRow = (1u << BOARD_COLS) - 1;

// The cells of `row` that touch a cell of `mask` in the row above or below it:
// an even row's column c touches columns c - 1 and c of an odd row, an odd
// row's column c touches columns c and c + 1 of an even row.
RowMask touchingFromNextRow(RowMask mask, int row) {
  return static_cast<RowMask>((row % 2 != 0 ? mask | (mask >> 1) : mask | (mask << 1)) & kFullRow);
}

// The cells of `occupied` joined to `seed` along the row.
RowMask spreadAlongRow(RowMask seed, RowMask occupied) {
  RowMask held = seed & occupied;
  for (;;) {
    const auto grown = static_cast<RowMask>((held | (held << 1) | (held >> 1)) & occupied);
    if (grown == held) return held;
    held = grown;
  }
}

}  // namespace

std::vector<RowCol> getFallList(const BoardModel& board) {
  const int top = std::max(board.topRow, 0);
  std::vector<RowCol> fall;
  // Rows below the lowest bubble hold nothing: the scan stops there.
  int last = top - 1;
  for (RowCol rc : board.bubbles) last = std::max(last, rc.row);
  last = std::min(last, BOARD_ROWS - 1);
  if (last < top) return fall;
  // What the ceiling row holds, grown a row at a time over masks of the
  // occupied cells: a row whose held part grew sends its neighbour rows to be
  // looked at again, until nothing grows. The chain may pass through any row.
  std::array<RowMask, BOARD_ROWS> occupied{};
  for (int row = 0; row < BOARD_ROWS; ++row) {
    RowMask m = 0;
    for (int col = 0; col < BOARD_COLS; ++col)
      if (!board.cells[BoardModel::cellIndex({row, col})].empty()) m = static_cast<RowMask>(m | (1u << col));
    occupied[static_cast<size_t>(row)] = m;
  }
  std::array<RowMask, BOARD_ROWS> held{};
  std::array<bool, BOARD_ROWS> queued{};
  std::vector<int> rows;
  auto look = [&](int row) {
    if (row < 0 || row >= BOARD_ROWS || queued[static_cast<size_t>(row)]) return;
    queued[static_cast<size_t>(row)] = true;
    rows.push_back(row);
  };
  held[static_cast<size_t>(top)] = occupied[static_cast<size_t>(top)];
  if (held[static_cast<size_t>(top)]) {
    look(top - 1);
    look(top + 1);
  }
  while (!rows.empty()) {
    const int row = rows.back();
    rows.pop_back();
    const auto r = static_cast<size_t>(row);
    queued[r] = false;
    RowMask seed = held[r];
    if (row > 0) seed = static_cast<RowMask>(seed | touchingFromNextRow(held[r - 1], row));
    if (row + 1 < BOARD_ROWS) seed = static_cast<RowMask>(seed | touchingFromNextRow(held[r + 1], row));
    const RowMask grown = spreadAlongRow(seed, occupied[r]);
    if (grown == held[r]) continue;
    held[r] = grown;
    look(row - 1);
    look(row + 1);
  }
  for (int row = top; row <= last; ++row) {
    const auto loose = static_cast<RowMask>(occupied[static_cast<size_t>(row)] & ~held[static_cast<size_t>(row)]);
    for (int col = 0; col < BOARD_COLS; ++col)
      if (loose & (1u << col)) fall.push_back({row, col});
  }
  return fall;
}

bool isMarkAround(const BoardModel& board, RowCol cell) {
  std::vector<RowCol> around;
  GetAround(cell.row, cell.col, around);
  return std::any_of(around.begin(), around.end(),
                     [&](RowCol n) { return board.at(n)->kind == BubbleKind::Sign; });
}

// ---- Ripple ------------------------------------------------------------------

int shockDirectionClass(bool fromShot, eng::Vec2 shotDirection) {
  if (!fromShot) return 5;
  const float a = directionAngle(shotDirection);
  if (a >= -12.0f && a <= 12.0f) return 0;
  if (a >= -36.0f && a < -12.0f) return 3;
  if (a > 12.0f && a <= 36.0f) return 4;
  return a > 36.0f ? 2 : 1;
}

namespace {

bool isNudged(int b, bool oddCentre, int r, int c, int r0, int c0, int e) {
  switch (b) {
    case 0: return r < r0;
    case 1: return e <= 1 && (oddCentre ? c <= c0 : c < c0);
    case 2: return e <= 1 && (oddCentre ? c > c0 : c >= c0);
    case 3: return r <= r0 && (oddCentre ? c <= c0 + 1 : c <= c0);
    case 4: return r <= r0 && (oddCentre ? c >= c0 : c >= c0 - 1);
    default: return true;
  }
}

}  // namespace

std::vector<ShockNudge> shockBubbles(const BoardGeometry& g, const BoardModel& board,
                                     const std::vector<RowCol>& list, bool fromShot, eng::Vec2 shotDirection,
                                     const PositionFn& positionFn) {
  std::vector<ShockNudge> out;
  if (list.empty() || !board.occupied(list.front())) return out;
  const RowCol centre = list.front();
  const int r0 = centre.row;
  const int c0 = centre.col;
  const eng::Vec2 p = positionOf(g, positionFn, centre);
  const int b = shockDirectionClass(fromShot, shotDirection);
  for (RowCol rc : list) {
    if (!board.occupied(rc)) continue;
    const int r = rc.row;
    const int c = rc.col;
    int n = c0 - c;
    if (n < 1 && r != r0 && r0 % 2 == 0) n -= 1;
    else if (n >= 0 && r != r0) n += r0 % 2;
    const int e = std::abs(r0 - r);
    const int l = (std::abs(n) == 2 || e == 2) ? 2 : (std::abs(n) == 1 || e == 1) ? 1 : 0;
    const eng::Vec2 x = positionOf(g, positionFn, rc);
    eng::Vec2 u;
    if (x == p) {
      u = fromShot ? shotDirection : eng::Vec2{};
    } else {
      const eng::Vec2 d = x - p;
      u = d / d.length();
    }
    if (!isNudged(b, r0 % 2 != 0, r, c, r0, c0, e)) continue;
    out.push_back({rc, l, u, u * (15.0f / static_cast<float>(l + 1)) * g.scale});
  }
  return out;
}

}  // namespace BoardRules
