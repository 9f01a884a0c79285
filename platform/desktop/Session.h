#pragma once
// A session's input, in one place. The window's events and a script's commands both
// reach the game through GameInput, which can hand each call to recorders; a
// recorder writes the session as the script that replays it exactly: the run's
// set-up first (seed, screen, language, level, pets, the wall clock, the progress
// store), then every call at the step it came before.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/nodes/Menu.h"
#include "engine/core/Geometry.h"

// Writes one session as a script.
class SessionRecorder {
 public:
  SessionRecorder(std::ostream& out, const ScriptSetup& setup, const std::string& heading);

  // A call made before the step now due.
  void record(const ScriptCommand& c);
  // The game read the wall clock: a new value is written where it was read.
  void clockRead(long long seconds);
  // One step (taken, or skipped in the background) has passed.
  void stepEnded() { ++step_; }
  // The session ends here: the remaining wait and a dump of the final state.
  void finish();

 private:
  void write(const std::string& line);

  std::ostream& out_;
  long long step_ = 0, written_ = 0;
  long long clock_ = 0;
  bool timed_ = false;  // a timed command was written: a clock line cannot pass for the set-up's
  bool finished_ = false;
};

// The wall clock the game reads. A live session reads the real one, except that
// start-up sees the value written in the recording's set-up; a replay sees only
// the values its script gives.
class SessionClock {
 public:
  // Live: fixed at the real time now until release(); then real.
  SessionClock();
  // Fixed at this value until the script sets another.
  explicit SessionClock(long long fixed) : fixed_(fixed), live_(false) {}

  long long now() const;
  // A live clock runs from now on.
  void release();
  // A replayed clock line: fixed at this value from now on.
  void set(long long seconds);

 private:
  std::optional<long long> fixed_;
  bool live_ = true;
};

class GameInput {
 public:
  GameInput() = default;
  virtual ~GameInput() = default;
  GameInput(const GameInput&) = delete;
  GameInput& operator=(const GameInput&) = delete;

  void addRecorder(SessionRecorder* r) { recorders_.push_back(r); }
  // Installs the clock as the game's, reporting every read to the recorders.
  void useClock(SessionClock* clock);

  virtual void press(eng::Vec2 p);
  virtual void move(eng::Vec2 p);
  virtual void release(eng::Vec2 p);
  virtual void back();
  virtual void background();
  virtual void foreground();
  virtual void turn(float degrees);
  virtual void fire();
  virtual void swap();
  // Menus and dialogs: the focus moved, the focused item tapped. Whether a menu takes
  // keys now (else they go to the launcher).
  virtual void focus(eng::FocusMove m);
  virtual void select();
  virtual bool menuTakesKeys() const;
  void setClock(long long seconds);
  // A dump is no input, but a replay that prints it at the same step shows the same state.
  void dumped();

  // One step has passed (taken, or skipped in the background).
  void stepEnded();
  void finish();

 private:
  void record(ScriptCommand::Kind kind, eng::Vec2 p = {}, float value = 0);

  std::vector<SessionRecorder*> recorders_;
  SessionClock* clock_ = nullptr;
  long long steps_ = 0;
};
