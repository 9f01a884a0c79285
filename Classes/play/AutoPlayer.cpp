// The autoplayer's shot choice and its finger.
#include "play/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/nodes/Node.h"
#include "engine/storage/Settings.h"
#include "data/DataManager.h"
#include "play/GameMain.h"
#include "play/ScoreRules.h"
#include "play/ScrollRules.h"
#include "shell/AppShell.h"
#include "shell/Globals.h"

namespace AutoPlayer {

namespace {

// A flight longer than this has gone astray; real flights take a few dozen frames.
constexpr int kMaxFlightFrames = 400;
// How far above the aiming area's lower edge the finger lifts.
constexpr float kTouchLineAbove = 30.0f;

// A rotating laser's direction is drawn in the scene; the copy takes the first.
int firstDirection() { return 0; }

// Points of a shot's removals: each cleared bubble 100 for the first three, then
// 100 more for every further one; each fallen bubble 100 times its place in the fall.
int clearPoints(int n) {
  int p = 0;
  for (int i = 1; i <= n; ++i) p += std::max((i - 2) * 100, 100);
  return p;
}
int fallPoints(int n) { return n * (n + 1) / 2 * 100; }

bool scoresPoints(int kind) {
  return kind != BubbleKind::Fireball && kind != BubbleKind::Bomb && kind != BubbleKind::Sign &&
         kind != BubbleKind::Virus && kind != BubbleKind::Fragile;
}

// Removing this bubble takes a danger off the board.
bool urgent(const BoardCell& c) {
  if (c.kind == BubbleKind::Virus) return true;
  return c.kind == BubbleKind::Timer && !c.change && c.time <= 6;
}

RowCol findKey(const BoardModel& b) {
  for (RowCol rc : b.bubbles) {
    const BoardCell* c = b.at(rc);
    if (c && isKey(c->kind, c->color)) return rc;
  }
  return NO_CELL;
}

void afterwards(const BoardModel& b, Outcome& o) {
  const RowCol key = findKey(b);
  for (RowCol rc : b.bubbles) {
    o.lowestRow = std::max(o.lowestRow, rc.row);
    if (key != NO_CELL && rc.row > key.row && std::abs(rc.col - key.col) <= 2) ++o.underKey;
  }
}

}  // namespace

eng::Vec2 touchForAngle(const PlayView& v, float angle) {
  const float rad = angle * 3.14159265f / 180.0f;
  const float y = v.aimArea.origin.y + kTouchLineAbove;
  const float d = (y - v.launcher.y) / std::cos(rad);
  return {v.launcher.x + d * std::sin(rad), y};
}

namespace {

// Where a tried shot ends, before it lands.
struct Flight {
  BoardRules::FlightEnd end = BoardRules::FlightEnd::Contact;
  eng::Vec2 pos;
  RowCol snapCell = NO_CELL;  // KeyTaken: where it sits
  std::vector<BoardRules::PoppedOnWay> popped;
  // The flight changed the board it flew over (pops, the key taken).
  bool changedBoard() const { return !popped.empty() || end == BoardRules::FlightEnd::KeyTaken; }
};

BoardRules::Shot shotOf(const BoardCell& bubble) {
  BoardRules::Shot shot;
  shot.kind = bubble.kind;
  shot.color = bubble.color;
  shot.extra = bubble.extra;
  return shot;
}

// The lowest centre of any board bubble: below it, less a contact distance, no
// contact can happen, so the flight there is only walls and steps.
float lowestCentre(const PlayView& v) {
  float y = v.geometry.height * 2;
  for (RowCol rc : v.board->bubbles) y = std::min(y, GetPosByRowAndCol(v.geometry, rc.row, rc.col).y);
  return y;
}

// Whether a tried shot flies over this bubble: it has an empty cell beside
// it. A shot coming from below meets one of those before any bubble they
// enclose, so the flight ends the same and scans far fewer bubbles.
bool onOpenEdge(const BoardModel& board, RowCol rc, std::vector<RowCol>& around) {
  around.clear();
  GetAround(rc.row, rc.col, around);
  bool open = around.size() < 6;
  for (size_t i = 0; !open && i < around.size(); ++i) open = !board.occupied(around[i]);
  return open;
}

// The lowest centre of the bubbles of a board in each of the 18 places a
// centre's x can take (nine columns, even and odd rows): a shot farther than a
// contact distance from each of them touches nothing.
class LowestByColumn {
 public:
  LowestByColumn(const BoardGeometry& g, const BoardModel& b) : g_(g) {
    lowest_.fill(kNone);
    for (RowCol rc : b.bubbles) {
      float& y = lowest_[place(rc.row % 2, rc.col)];
      y = std::min(y, GetPosByRowAndCol(g, rc.row, rc.col).y);
    }
  }
  // No bubble lies within a contact distance of p, with a unit to spare for
  // rounding: the contact scan there would find nothing and change nothing.
  // Below the lowest bubble of a column, that one is the column's nearest to
  // p; a shot level with or above it is taken as in reach. Bubbles the flight
  // takes off the board only make this answer safer.
  bool clearAt(eng::Vec2 p) const {
    const float reach = 2 * g_.radius + 1;
    for (int odd = 0; odd < 2; ++odd) {
      for (int col = 0; col < BOARD_COLS; ++col) {
        const float y = lowest_[place(odd, col)];
        const float dx = GetPosByRowAndCol(g_, odd, col).x - p.x;
        if (y == kNone || std::fabs(dx) >= reach) continue;
        const float dy = y - p.y;
        if (dy < 0 || dx * dx + dy * dy < reach * reach) return false;
      }
    }
    return true;
  }

 private:
  static constexpr float kNone = std::numeric_limits<float>::max();
  static size_t place(int odd, int col) { return static_cast<size_t>(odd * BOARD_COLS + col); }
  const BoardGeometry& g_;
  std::array<float, 2 * BOARD_COLS> lowest_;
};

// What the flights over one board share, made once for it.
struct FlightBoard {
  FlightBoard(const BoardGeometry& g, const BoardModel& b) : columns(g, b), rows(b) {}
  LowestByColumn columns;
  BoardRules::BubblesByRow rows;
};

// The flight of a shot over board b (which the flight may change, and `made`
// was made for), frame by frame as the scene flies it.
Flight fly(const PlayView& v, BoardModel& b, const FlightBoard& made, const BoardCell& bubble, eng::Vec2 touch,
           float lowest) {
  const BoardGeometry& g = v.geometry;
  BoardRules::Shot shot = shotOf(bubble);
  shot.pos = v.launcher;
  shot.dir = BoardRules::aimShot(g, v.launcher, touch).direction;
  // Steps that cannot reach any bubble: the same wall test and step the flight makes.
  const float clear = lowest - 2 * g.radius - 1;
  int frame = 0;
  while (!v.bossBox && frame < kMaxFlightFrames && shot.pos.y + g.speed < clear) {
    BoardRules::isCollisionWithBorder(g, shot.pos, shot.dir);
    shot.pos += shot.dir * g.speed;
    ++frame;
  }
  BoardRules::FlightContext ctx;
  ctx.bannerHeight = v.bannerHeight;
  if (v.bossBox) ctx.bossBox = &*v.bossBox;
  ctx.rows = &made.rows;
  std::optional<BoardRules::BubblesByRow> rowsLeft;  // once the flight took bubbles off
  Flight f;
  // A frame far from every bubble and below the top line is only the wall test
  // and the step; steel has tests of its own each frame, so it flies them all.
  const bool mayPass = !v.bossBox && bubble.kind != BubbleKind::Steel;
  const LowestByColumn& columns = made.columns;
  for (; frame < kMaxFlightFrames; ++frame) {
    if (mayPass) {
      eng::Vec2 pos = shot.pos, dir = shot.dir;
      BoardRules::isCollisionWithBorder(g, pos, dir);
      pos += dir * g.speed;
      if (!(pos.y > g.topLine()) && columns.clearAt(pos)) {
        shot.pos = pos;
        shot.dir = dir;
        continue;
      }
    }
    BoardRules::FlightStep step = BoardRules::flightStep(g, b, shot, ctx);
    for (BoardRules::PoppedOnWay& p : step.popped) f.popped.push_back(p);
    if (!step.popped.empty()) ctx.rows = &rowsLeft.emplace(b);
    shot.pos = step.pos;
    shot.dir = step.dir;
    if (step.end == BoardRules::FlightEnd::Flying) continue;
    f.end = step.end;
    f.pos = step.pos;
    f.snapCell = step.snapCell;
    return f;
  }
  f.pos = shot.pos;
  return f;
}

// A copy of a board for tried shots to change, put back as it was after each:
// only the cells a shot changed are copied back, not the whole grid (a tall
// level holds hundreds of bubbles; a shot changes a few dozen cells at most).
// The copy holds every match counter at zero, as a landing leaves the cells it
// does not reach, so putting it back never has to look at the others. Kept
// from one search to the next, it copies only a board's bubbles over the ones
// it held: the rest of a board's grid is empty.
class Scratch {
 public:
  BoardModel& board() { return board_; }
  // Becomes a copy of the bubbles of `from` that keep(cell) takes.
  template <class Keep>
  void copy(const BoardModel& from, Keep keep) {
    for (RowCol rc : base_.bubbles) base_.cells[BoardModel::cellIndex(rc)] = BoardCell{};
    base_.bubbles.clear();
    for (RowCol rc : from.bubbles) {
      const BoardCell* c = from.at(rc);
      if (!c || !keep(rc)) continue;
      BoardCell cell = *c;
      cell.linkCount = 0;
      base_.place(rc, cell);
    }
    base_.topRow = from.topRow;
    base_.rowMax = from.rowMax;
    for (RowCol rc : board_.bubbles) board_.cells[BoardModel::cellIndex(rc)] = BoardCell{};
    for (RowCol rc : base_.bubbles) board_.cells[BoardModel::cellIndex(rc)] = base_.cells[BoardModel::cellIndex(rc)];
    changed_.clear();
    putBack();
  }
  void copy(const BoardModel& from) {
    copy(from, [](RowCol) { return true; });
  }
  // A cell the tried shot changed, or may have.
  void changed(RowCol rc) { changed_.push_back(rc); }
  void changed(const std::vector<RowCol>& cells) { changed_.insert(changed_.end(), cells.begin(), cells.end()); }
  // Back to the board it copies.
  void restore() {
    for (RowCol rc : changed_) {
      if (!IsValidPos(rc.row, rc.col)) continue;
      const size_t i = BoardModel::cellIndex(rc);
      board_.cells[i] = base_.cells[i];
    }
    changed_.clear();
    putBack();
  }

 private:
  void putBack() {
    board_.bubbles = base_.bubbles;
    board_.topRow = base_.topRow;
    board_.rowMax = base_.rowMax;
  }

  BoardModel base_;
  BoardModel board_;
  std::vector<RowCol> changed_;
};

// What the flight leads to, on the scratch copy of the view's board, which it
// changes; every cell it changes is noted for the scratch to put back.
Outcome land(const PlayView& v, Scratch& scratch, const BoardCell& bubble, const Flight& f) {
  Outcome o;
  const BoardGeometry& g = v.geometry;
  BoardModel& b = scratch.board();
  for (const BoardRules::PoppedOnWay& p : f.popped) {
    b.remove(p.cell);
    scratch.changed(p.cell);
    if (isFragile(p.bubble.kind)) continue;
    ++o.cleared;
    o.points += o.cleared * 100;
    if (urgent(p.bubble)) ++o.urgentRemoved;
  }
  if (f.end == BoardRules::FlightEnd::KeyTaken) {
    o.keyHit = true;
    o.cell = f.snapCell;
    return o;
  }
  if (f.end == BoardRules::FlightEnd::Contact && bubble.kind != BubbleKind::Steel) {
    const BoardRules::Shot shot = shotOf(bubble);
    o.cell = BoardRules::adjustBubble(g, b, shot, f.pos);
    if (o.cell != NO_CELL) {
      scratch.changed(o.cell);
      // The scratch holds every match counter at zero, as the match expects;
      // the ones a colour pass counts are put back with the rest.
      const BoardRules::MatchOutcome m = BoardRules::getClearList(b, o.cell, firstDirection);
      scratch.changed(m.rated);
      for (const BoardRules::SplitOutcome& split : m.splits) {
        scratch.changed(split.cell);
        scratch.changed(split.created);
      }
      for (const BoardRules::DyeOutcome& dye : m.dyes) {
        scratch.changed(dye.cell);
        for (const BoardRules::DyedCell& d : dye.dyed) scratch.changed(d.cell);
      }
      const BoardRules::ClearOutcome c = BoardRules::clearUpBubbles(b, m.clearList);
      int scored = 0;
      for (const BoardRules::Removal& r : c.removals) {
        scratch.changed(r.cell);
        if (urgent(r.bubble)) ++o.urgentRemoved;
        if (r.way == BoardRules::RemovalWay::Fragile) continue;
        ++o.cleared;
        if (scoresPoints(r.bubble.kind)) ++scored;
      }
      o.points += clearPoints(scored);
      o.keyHit = c.keyHit;
      o.deathSign = m.touchedSign == SignVariant::Death && m.clearList.size() <= 2;
      if (m.clearList.empty()) {
        std::vector<RowCol> around;
        GetAround(o.cell.row, o.cell.col, around);
        for (RowCol rc : around) {
          const BoardCell* n = b.at(rc);
          if (n && joinsColor(n->kind, n->color, n->extra, shot.color)) ++o.sameAround;
        }
      }
    }
  }
  if (o.keyHit) return o;
  // Nothing left the board: nothing can fall.
  if (o.cleared > 0 || !f.popped.empty()) {
    const std::vector<RowCol> fall = BoardRules::getFallList(b);
    int scoredFalls = 0;
    for (RowCol rc : fall) {
      const BoardCell* c = b.at(rc);
      if (!c) continue;
      if (urgent(*c)) ++o.urgentRemoved;
      if (isKey(c->kind, c->color)) o.keyHit = true;
      if (scoresPoints(c->kind)) ++scoredFalls;
      b.remove(rc);
      scratch.changed(rc);
    }
    o.fell = static_cast<int>(fall.size());
    o.points += fallPoints(scoredFalls);
  }
  afterwards(b, o);
  return o;
}

}  // namespace

Outcome tryShot(const PlayView& v, const BoardCell& bubble, eng::Vec2 touch) {
  BoardModel flown = *v.board;
  const Flight f = fly(v, flown, FlightBoard(v.geometry, flown), bubble, touch, lowestCentre(v));
  Scratch landed;
  landed.copy(*v.board);
  return land(v, landed, bubble, f);
}

double valueOf(const PlayView& v, const Outcome& o) {
  if (o.deathSign) return -1e9;
  if (o.keyHit) return 1e9;
  double value = o.points + 2000.0 * o.urgentRemoved;
  if (o.cleared == 0 && o.fell == 0) {
    // Nothing removed: build towards a group, and keep the board high.
    value += 120.0 * o.sameAround;
    if (o.cell == NO_CELL) value -= 300;
  }
  if (v.keyTarget()) value -= 150.0 * o.underKey;
  // The dead line: a board whose lowest bubble comes near it is one shot from loss.
  if (o.lowestRow >= 0) {
    const BoardGeometry& g = v.geometry;
    const float bottom = GetPosByRowAndCol(g, o.lowestRow, 0).y - g.radius;
    const float rowsLeft = (bottom - ScrollRules::deadLineY(g)) / g.rowPitch();
    if (rowsLeft < 3) value -= 3000.0 * (3 - rowsLeft);
    value -= 20.0 * o.lowestRow;
  }
  return value;
}

namespace {

// Kinds that fly alike: steel, bomb and fireball each meet the board their own
// way; every other kind flies as a plain bubble.
int flightClass(int kind) {
  return kind == BubbleKind::Steel || kind == BubbleKind::Bomb || kind == BubbleKind::Fireball ? kind
                                                                                               : BubbleKind::Plain;
}

// Two launcher bubbles that fly and land alike: a shot reads only these of its bubble.
bool shootsAlike(const BoardCell& a, const BoardCell& b) {
  return a.kind == b.kind && a.color == b.color && a.extra == b.extra;
}

}  // namespace

struct ShotSearch::Boards {
  Scratch flown;    // the open edge of the board, which the flights pass over
  Scratch landing;  // the whole board, where tried shots land
  std::vector<RowCol> around;
};

ShotSearch::ShotSearch() : boards_(std::make_unique<Boards>()) {}
ShotSearch::~ShotSearch() = default;
ShotSearch::ShotSearch(ShotSearch&&) noexcept = default;
ShotSearch& ShotSearch::operator=(ShotSearch&&) noexcept = default;

Choice chooseShot(const PlayView& v, bool mayswap, std::optional<Choice>* waitingAlone) {
  return ShotSearch().choose(v, mayswap, waitingAlone);
}

Choice ShotSearch::choose(const PlayView& v, bool mayswap, std::optional<Choice>* waitingAlone) {
  Choice best;
  best.value = -1e18;
  Choice alone;
  alone.value = -1e18;
  const float lowest = lowestCentre(v);
  Scratch& flown = boards_->flown;
  flown.copy(*v.board, [&](RowCol rc) { return onOpenEdge(*v.board, rc, boards_->around); });
  const FlightBoard made(v.geometry, flown.board());
  std::vector<eng::Vec2> touches;
  for (float a = -kAimLimit; a <= kAimLimit + 0.01f; a += kAimStep) touches.push_back(touchForAngle(v, a));
  // The flights of each aim, per way of flying, flown once.
  std::map<int, std::vector<Flight>> flights;
  auto flightsOf = [&](const BoardCell& bubble) -> const std::vector<Flight>& {
    std::vector<Flight>& list = flights[flightClass(bubble.kind)];
    if (list.empty()) {
      for (eng::Vec2 touch : touches) {
        const Flight& f = list.emplace_back(fly(v, flown.board(), made, bubble, touch, lowest));
        if (!f.changedBoard()) continue;
        for (const BoardRules::PoppedOnWay& p : f.popped) flown.changed(p.cell);
        flown.changed(f.snapCell);
        flown.restore();
      }
    }
    return list;
  };
  Scratch& landing = boards_->landing;
  landing.copy(*v.board);
  // Shots that end in the same cell without touching anything on the way do the same.
  std::vector<RowCol> seen;
  auto tryAll = [&](const BoardCell& bubble, bool swap) {
    if (bubble.empty()) return;
    seen.clear();
    const std::vector<Flight>& list = flightsOf(bubble);
    for (size_t i = 0; i < list.size(); ++i) {
      const Flight& f = list[i];
      const bool plainContact = f.end == BoardRules::FlightEnd::Contact && f.popped.empty();
      const RowCol cell = GetRowColByPos(v.geometry, f.pos);
      if (plainContact && std::find(seen.begin(), seen.end(), cell) != seen.end()) continue;
      const Outcome o = land(v, landing, bubble, f);
      landing.restore();
      const double value = valueOf(v, o);
      if (plainContact) seen.push_back(cell);
      if (swap && value > alone.value) {
        alone.touch = touches[i];
        alone.outcome = o;
        alone.value = value;
      }
      // A swap costs a tap: keep the launcher bubble on a tie.
      if (value > best.value + (swap ? 1e-6 : 0)) {
        best.swap = swap;
        best.touch = touches[i];
        best.outcome = o;
        best.value = value;
      }
    }
  };
  tryAll(v.current, false);
  // A waiting bubble that shoots as the launcher's does gives each aim the
  // same outcome, which a swap never beats.
  const bool trySwap = mayswap && !v.next.empty() && !shootsAlike(v.next, v.current);
  if (trySwap) tryAll(v.next, true);
  if (waitingAlone) *waitingAlone = trySwap ? std::optional<Choice>(alone) : std::nullopt;
  return best;
}

Pilot::Pilot(double aimSeconds)
    : thinkFrames_(static_cast<int>(
          std::lround(std::clamp(aimSeconds, 0.0, kMaxThinkSeconds) / eng::Director::kStepSeconds))) {}

namespace {

// Whether a search on view b, with the bubbles swapped since, would read the
// same as one on view a with the board `board`.
bool sameAfterSwap(const PlayView& a, const BoardModel& board, const PlayView& b) {
  return shootsAlike(b.current, a.next) && b.geometry == a.geometry && b.launcher == a.launcher &&
         b.aimArea == a.aimArea && b.bannerHeight == a.bannerHeight && b.bossBox == a.bossBox &&
         b.keyTarget() == a.keyTarget() && b.board->bubbles == board.bubbles && *b.board == board;
}

}  // namespace

Choice Pilot::choose(const PlayView& v) {
  if (phase_ == Phase::Swapped) {
    std::optional<AfterSwap> kept = std::move(afterSwap_);
    afterSwap_.reset();
    if (kept && sameAfterSwap(kept->view, kept->board, v)) return kept->choice;
    return search_.choose(v, false);
  }
  std::optional<Choice> waitingAlone;
  const Choice c = search_.choose(v, true, &waitingAlone);
  afterSwap_.reset();
  if (c.swap && waitingAlone) {
    afterSwap_ = AfterSwap{v, *v.board, *waitingAlone};
    afterSwap_->view.board = nullptr;  // the scene's board moves on; its state then is kept beside
  }
  return c;
}

void Pilot::beforeStep(const PlayView& v, eng::InputDispatcher& in) {
  if (readyOnce_) ++framesSinceReady_;
  if (lastGameState_ != GameState::Flying && v.gameState == GameState::Flying) {
    ++shots_;
    if (scores_.size() < kTrackedShots) {
      scores_.push_back(lastScore_);
      seconds_.push_back(static_cast<double>(framesSinceReady_) * eng::Director::kStepSeconds);
      removed_.push_back(lastRemoved_);
    }
  }
  lastGameState_ = v.gameState;
  lastScore_ = v.score;
  lastRemoved_ = v.removedShare;
  // The tutorial's veil and explanations are read, then tapped away.
  if (v.tutorialTap) {
    if (++readingFrames_ < kReadFrames) return;
    readingFrames_ = 0;
    in.touchBegan(*v.tutorialTap);
    in.touchEnded(*v.tutorialTap);
    return;
  }
  if (v.outcome >= 0 || !v.acceptsTouch) {
    if (phase_ == Phase::Thinking) phase_ = Phase::Waiting;
    return;
  }
  readyOnce_ = true;
  switch (phase_) {
    case Phase::Waiting:
      phase_ = Phase::Thinking;
      thinkLeft_ = thinkFrames_;
      return;
    case Phase::Thinking:
      if (--thinkLeft_ > 0) return;
      break;
    case Phase::Swapped:
      break;
  }
  // Decide on the board as it stands now: it may have crept while we thought.
  const Choice c = choose(v);
  if (c.swap) {
    const eng::Vec2 tap = v.swapArea.origin + eng::Vec2{v.swapArea.size.width / 2, v.swapArea.size.height / 2};
    in.touchBegan(tap);
    in.touchEnded(tap);
    phase_ = Phase::Swapped;
    return;
  }
  in.touchBegan(c.touch);
  in.touchEnded(c.touch);
  phase_ = Phase::Waiting;
}

const char* lossName(Loss loss) {
  switch (loss) {
    case Loss::None: return "";
    case Loss::Limit: return "limit";
    case Loss::DeadLine: return "dead line";
    case Loss::DeathSign: return "death sign";
    case Loss::Timer: return "timer";
    case Loss::TooLong: return "too long";
  }
  return "";
}

namespace {

// How long a board may stay empty before the run is given up.
constexpr double kEmptyBoardSeconds = 10;

// A timer one count from bursting: if the run is lost next, that was why.
bool timerAtOne(const BoardModel& b) {
  // Every frame over every bubble: the cells of a board's bubbles are all in the grid.
  for (RowCol rc : b.bubbles) {
    const BoardCell& c = b.cells[BoardModel::cellIndex(rc)];
    if (c.kind == BubbleKind::Timer && !c.change && c.time <= 1) return true;
  }
  return false;
}

Loss lossOf(const PlayView& v, bool timerWasAtOne) {
  if (v.limitType != LimitType::None && v.limitLeft <= 0) return Loss::Limit;
  if (v.touchedSign == SignVariant::Death) return Loss::DeathSign;
  if (timerWasAtOne) return Loss::Timer;
  return Loss::DeadLine;
}

}  // namespace

void warmUp(int level) {
  // Every run forked afterwards inherits what the warm-up leaves, so it leaves
  // nothing of its level: a run's outcome must not depend on which level came first
  // in the list. Tapping the level's page or tip away marks it seen in the store, so
  // the store goes back to how it was.
  eng::Settings& store = eng::Settings::instance();
  eng::Settings::Values before = store.values();
  appOpenLevel(level);
  auto& director = eng::Director::instance();
  director.step();
  GameMain* g = GameMain::sharedGameMain();
  const std::optional<eng::Vec2> tap = g ? g->playView().tutorialTap : std::nullopt;
  if (tap) {
    eng::InputDispatcher::instance().touchBegan(*tap);
    eng::InputDispatcher::instance().touchEnded(*tap);
    // The start button acts after its press.
    constexpr int kPressSteps = 30;
    for (int i = 0; i < kPressSteps; ++i) director.step();
  }
  store.openInMemory(std::move(before));
  getDataManager()->loadData();
  // A run's level takes over at the end of its first step, which the scene running
  // until then also takes (drawing random numbers after the run's seed): that must
  // be the same blank scene for every run.
  director.replaceScene(eng::Scene::create());
  director.step();
}

void BoardWatch::afterStep(RunResult& r, long long frame) {
  GameMain* g = GameMain::sharedGameMain();
  if (!g) return;
  const bool flying = g->runModel().gameState == GameState::Flying;
  const bool landed = wasFlying_ && !flying;
  wasFlying_ = flying;
  if (landed) ++r.landingsChecked;
  const std::string problems = g->boardProblems(landed);
  if (problems.empty()) return;
  if (r.boardFaults++ == 0)
    eng::log("autoplay: level %d seed %llu, frame %lld%s: the board is broken: %s", r.level,
             static_cast<unsigned long long>(r.seed), frame, landed ? " (a landing)" : "", problems.c_str());
}

RunResult playLevel(int level, uint64_t seed, double maxSeconds, BoardCheck check, double aimSeconds) {
  const auto maxFrames = static_cast<long long>(maxSeconds / eng::Director::kStepSeconds);
  RunResult r;
  r.level = level;
  r.seed = seed;
  eng::Random::seed(seed);
  appOpenLevel(level);
  auto& director = eng::Director::instance();
  auto& input = eng::InputDispatcher::instance();
  Pilot pilot(aimSeconds);
  bool timerWasAtOne = false;
  long long frames = 0;
  long long wonAt = -1;
  long long emptyFor = 0;
  BoardWatch watch;
  const auto kEmptyBoardFrames = static_cast<long long>(kEmptyBoardSeconds / eng::Director::kStepSeconds);
  for (; frames < maxFrames; ++frames) {
    if (GameMain* g = GameMain::sharedGameMain()) {
      const PlayView v = g->playView();
      if (v.outcome >= 0) {
        r.won = v.outcome == GameState::Won;
        r.score = v.score;
        r.target = v.targetNeed;
        r.stars = r.won ? currStar : 0;
        r.removedShare = v.removedShare;
        if (!r.won) r.loss = lossOf(v, timerWasAtOne);
        break;
      }
      if (v.gameState == GameState::Won && wonAt < 0) wonAt = pilot.framesPlayed();
      if (v.gameState == GameState::Failed && r.loss == Loss::None) r.loss = lossOf(v, timerWasAtOne);
      if (v.gameState != GameState::Failed) timerWasAtOne = timerAtOne(*v.board);
      // An empty board that stays empty: nothing more can happen in this run.
      emptyFor = v.board->bubbles.empty() && v.gameState == GameState::Ready ? emptyFor + 1 : 0;
      if (emptyFor > kEmptyBoardFrames) {
        r.loss = Loss::TooLong;
        break;
      }
      pilot.beforeStep(v, input);
    }
    director.step();
    if (check == BoardCheck::EveryStep) watch.afterStep(r, frames);
  }
  if (frames >= maxFrames && !r.won && r.loss == Loss::None) r.loss = Loss::TooLong;
  r.shots = pilot.shotsFired();
  r.scoreBeforeShot = pilot.scoreBeforeShot();
  r.secondsBeforeShot = pilot.secondsBeforeShot();
  r.removedBeforeShot = pilot.removedBeforeShot();
  r.secondsToWin = wonAt >= 0 ? static_cast<double>(wonAt) * eng::Director::kStepSeconds : 0;
  r.gameSeconds = static_cast<double>(frames) * eng::Director::kStepSeconds;
  return r;
}

}  // namespace AutoPlayer
