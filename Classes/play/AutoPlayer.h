#pragma once
// The autoplayer: a player made of code, for tuning levels. It looks at the run
// only through a PlayView, tries every aim (and the swap) on a copy of the board
// with the same board rules the scene uses, scores what each shot would do, and
// then plays the best one through ordinary touches, like a finger would.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "play/PlayView.h"

namespace eng {
class InputDispatcher;
}

namespace AutoPlayer {

// What one tried shot would do, on the copy of the board.
struct Outcome {
  RowCol cell = NO_CELL;   // where the shot would sit (NO_CELL: it is gone)
  bool keyHit = false;     // it takes the key
  bool deathSign = false;  // it sets off a death sign: the run is lost
  int cleared = 0;         // bubbles it removes itself (match, blast, steel)
  int fell = 0;            // bubbles that fall after it
  int points = 0;          // what those are worth, without multiplier marks
  int urgentRemoved = 0;   // timer bubbles close to bursting that it removes, and viruses
  int sameAround = 0;      // bubbles of its colour around where it sits, when nothing cleared
  int lowestRow = -1;      // the lowest row holding a bubble afterwards (-1: board empty)
  int underKey = 0;        // bubbles below the key afterwards (key levels)
};

// The shot of the bubble `shot` after a touch ended at `touch`, tried on a copy of the board.
Outcome tryShot(const PlayView& v, const BoardCell& shot, eng::Vec2 touch);

// How much a shot is worth to a player of this run; higher is better.
double valueOf(const PlayView& v, const Outcome& o);

// Where the finger lifts to aim at `angle` degrees from straight up: on a line
// low in the aiming area, so every angle of the launcher's range is in reach.
eng::Vec2 touchForAngle(const PlayView& v, float angle);

struct Choice {
  bool swap = false;  // tap the waiting bubble first
  eng::Vec2 touch;    // then aim and release here
  Outcome outcome;
  double value = 0;
};

// The aims tried: from -kAimLimit to kAimLimit degrees in steps of kAimStep.
inline constexpr float kAimLimit = 60.0f;
inline constexpr float kAimStep = 1.5f;

// The search for the best shot, with the boards it tries shots on kept from
// one search to the next.
class ShotSearch {
 public:
  ShotSearch();
  ~ShotSearch();
  ShotSearch(ShotSearch&&) noexcept;
  ShotSearch& operator=(ShotSearch&&) noexcept;

  // The best shot: every aim for the launcher bubble and, when allowed and
  // there is one, for the waiting bubble. With `waitingAlone`, also the best
  // shot of the waiting bubble by itself when it was tried: what this choice
  // without a swap gives once that bubble is in the launcher on the same board.
  Choice choose(const PlayView& v, bool mayswap, std::optional<Choice>* waitingAlone = nullptr);

 private:
  struct Boards;
  std::unique_ptr<Boards> boards_;
};

// The same choice by a search of its own.
Choice chooseShot(const PlayView& v, bool mayswap, std::optional<Choice>* waitingAlone = nullptr);

// Plays one run: called once before every step of the game with the scene's
// view, it waits for the launcher, thinks, swaps when that is better, and
// fires, all through the touch dispatcher.
class Pilot {
 public:
  // Game time a player spends aiming each shot before the finger lifts: a
  // quick, sure player. People new to the game take about twice as long.
  static constexpr double kThinkSeconds = 1.5;
  // The longest aim a run may be given, far slower than any player.
  static constexpr double kMaxThinkSeconds = 60;

  // aimSeconds: from 0 to kMaxThinkSeconds (clamped).
  explicit Pilot(double aimSeconds = kThinkSeconds);
  // Frames a player spends reading a tutorial page before tapping it away.
  static constexpr int kReadFrames = 60;

  void beforeStep(const PlayView& v, eng::InputDispatcher& in);
  int shotsFired() const { return shots_; }
  // The view as it was when each shot was fired (see RunResult).
  const std::vector<int>& scoreBeforeShot() const { return scores_; }
  const std::vector<double>& secondsBeforeShot() const { return seconds_; }
  const std::vector<float>& removedBeforeShot() const { return removed_; }
  // Frames from the first moment a shot could be fired.
  long long framesPlayed() const { return framesSinceReady_; }

 private:
  // The shot the swap was taken for, and the view it was chosen on: if the
  // view is the same once the bubbles have changed places, so is the shot.
  struct AfterSwap {
    PlayView view;
    BoardModel board;
    Choice choice;
  };
  // The choice on this view, searched again only when the view has changed
  // since a swap.
  Choice choose(const PlayView& v);

  enum class Phase { Waiting, Thinking, Swapped };
  Phase phase_ = Phase::Waiting;
  int thinkFrames_;
  int thinkLeft_ = 0;
  bool readyOnce_ = false;
  long long framesSinceReady_ = 0;
  int shots_ = 0;
  int lastGameState_ = -1;
  int readingFrames_ = 0;
  int lastScore_ = 0;
  float lastRemoved_ = 0;
  std::vector<int> scores_;
  std::vector<double> seconds_;
  std::vector<float> removed_;
  std::optional<AfterSwap> afterSwap_;
  ShotSearch search_;
};

// Why a run ended without a win.
enum class Loss { None, Limit, DeadLine, DeathSign, Timer, TooLong };
const char* lossName(Loss loss);

struct RunResult {
  int level = 0;
  uint64_t seed = 0;
  bool won = false;
  Loss loss = Loss::None;
  int shots = 0;
  double secondsToWin = 0;  // game time from the first shot's chance to the win
  int score = 0;            // final, with the limit bonus
  int target = 0;           // the level's target score (0 or less: the key)
  int stars = 0;            // of a win
  double gameSeconds = 0;   // game time the whole run took
  float removedShare = 0;   // of the bubbles in play, the share removed at the end
  // Before each shot, in order: the score, the game time from the first
  // chance to shoot, and the share of bubbles removed (the tuning of targets,
  // limits and stars reads these). At most kTrackedShots are kept.
  std::vector<int> scoreBeforeShot;
  std::vector<double> secondsBeforeShot;
  std::vector<float> removedBeforeShot;
  // With BoardCheck::EveryStep: the landings after which the board was checked, and
  // the checks (of a step or a landing) that found its bookkeeping broken.
  int landingsChecked = 0;
  int boardFaults = 0;
};
inline constexpr size_t kTrackedShots = 120;

// The soak's watch over a run: after every step the board's bookkeeping must hold
// (each occupied cell has its sprite, each listed bubble sits in its own cell), and
// after every landing each sprite must sit in its cell too. Off for tuning runs,
// which want the speed.
enum class BoardCheck { Off, EveryStep };

class BoardWatch {
 public:
  // After each step of the game: checks the running play scene's board, counting into
  // r's landingsChecked and boardFaults. The first fault of the run is logged.
  void afterStep(RunResult& r, long long frame);

 private:
  bool wasFlying_ = false;  // a landing is the step that ends a flight
};

// A run stops after this much game time: no level needs that long, and a
// stuck run must end.
inline constexpr double kMaxRunSeconds = 20 * 60;

// Plays level `level` once from a fresh play scene, the random generator
// seeded with `seed`, stepping the director until the run is over. The host
// has started the game (assets, screen, progress store) beforehand.
// aimSeconds is the Pilot's aiming time before each shot.
RunResult playLevel(int level, uint64_t seed, double maxSeconds = kMaxRunSeconds, BoardCheck check = BoardCheck::Off,
                    double aimSeconds = Pilot::kThinkSeconds);
// Opens a level and steps the game until its run has begun (a tutorial page is
// tapped away), so what a run loads and parses is already in the caches; then
// leaves a blank scene running and the progress store as it found it.
void warmUp(int level);

}  // namespace AutoPlayer
