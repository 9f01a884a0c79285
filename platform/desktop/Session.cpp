/*
 * Passes input to the game and writes the same calls down as script lines. Calls such as press()
 * act on the game and then go to each recorder, while stepEnded() only counts; a recorder turns
 * the steps counted into wait lines before the next line it writes. Through useClock() the game's
 * time reads also pass to the recorders. Recorders and clock are held as plain pointers, so their
 * owner must keep them alive while they are in use.
 */
#include "Session.h"

#include <ctime>

#include "engine/input/Input.h"
#include "shell/AppShell.h"

namespace {
// Longer waits are split, so a whole number of steps survives the text's precision.
constexpr long long kMaxWaitSteps = 60 * 1000;
constexpr double kStepsPerSecond = 60;

long long realNow() { return static_cast<long long>(std::time(nullptr)); }
}  // namespace

SessionRecorder::SessionRecorder(std::ostream& out, const ScriptSetup& setup, const std::string& heading)
    : out_(out), clock_(setup.clock.value_or(0)) {
  out_ << "# " << heading << "\n" << formatSetup(setup);
  out_.flush();
}

// Catches up on time before writing the line: steps not yet written become waits of at most
// kMaxWaitSteps. With 150000 steps owed, that gives waits of 1000, 1000 and 500 seconds. Nothing
// is written once finished_ is set.
void SessionRecorder::write(const std::string& line) {
  if (finished_) return;
  while (written_ < step_) {
    long long n = std::min(step_ - written_, kMaxWaitSteps);
    ScriptCommand wait(ScriptCommand::Wait);
    wait.args[0] = static_cast<float>(static_cast<double>(n) / kStepsPerSecond);
    out_ << formatCommand(wait);
    written_ += n;
  }
  out_ << line;
  timed_ = true;
  // Flushed at once: the recording of a session that crashes is the one that matters.
  out_.flush();
}

void SessionRecorder::record(const ScriptCommand& c) { write(formatCommand(c)); }

// Only a change is written, compared at first with the set-up's clock, so repeated reads within
// one second add no lines. A wait of 0 serves as the timed command that must come first.
void SessionRecorder::clockRead(long long seconds) {
  if (seconds == clock_) return;
  clock_ = seconds;
  // Before any other timed command a clock line would be read as the set-up's.
  if (!timed_) write(formatCommand(ScriptCommand(ScriptCommand::Wait)));
  ScriptCommand clock(ScriptCommand::Clock);
  clock.clock = seconds;
  write(formatCommand(clock));
}

void SessionRecorder::finish() {
  if (finished_) return;
  out_ << "# the session ended here\n";
  write(formatCommand(ScriptCommand(ScriptCommand::Dump)));
  // Set last, since write() drops everything once it is true.
  finished_ = true;
}

SessionClock::SessionClock() : fixed_(realNow()) {}

long long SessionClock::now() const { return fixed_ ? *fixed_ : realNow(); }

// Does nothing on a replay's clock, which stays fixed at its script's value.
void SessionClock::release() {
  if (live_) fixed_.reset();
}

void SessionClock::set(long long seconds) {
  fixed_ = seconds;
  live_ = false;
}

void GameInput::useClock(SessionClock* clock) {
  clock_ = clock;
  if (!clock) {
    appSetClock(nullptr);
    return;
  }
  // The clock is read once, so the recorders get the very value the game does. The callback holds
  // this object, so useClock(nullptr) must come before the object goes away.
  appSetClock([this] {
    long long t = clock_->now();
    for (SessionRecorder* r : recorders_) r->clockRead(t);
    return t;
  });
}

// Unused arguments stay 0 and do no harm, as formatCommand() writes only as many numbers as the
// kind takes.
void GameInput::record(ScriptCommand::Kind kind, eng::Vec2 p, float value) {
  ScriptCommand c(kind);
  c.args[0] = kind == ScriptCommand::Turn ? value : p.x;
  c.args[1] = p.y;
  for (SessionRecorder* r : recorders_) r->record(c);
}

// Each call goes to the game first: a clock it reads meanwhile is written before
// the call, which is where a replay must set it.
void GameInput::press(eng::Vec2 p) {
  eng::InputDispatcher::instance().touchBegan(p);
  record(ScriptCommand::Press, p);
}
void GameInput::move(eng::Vec2 p) {
  eng::InputDispatcher::instance().touchMoved(p);
  record(ScriptCommand::Move, p);
}
void GameInput::release(eng::Vec2 p) {
  eng::InputDispatcher::instance().touchEnded(p);
  record(ScriptCommand::Release, p);
}
void GameInput::back() {
  eng::InputDispatcher::instance().backKey();
  record(ScriptCommand::Back);
}
void GameInput::background() {
  appEnterBackground();
  record(ScriptCommand::Background);
}
void GameInput::foreground() {
  appEnterForeground();
  record(ScriptCommand::Foreground);
}
void GameInput::turn(float degrees) {
  appTurnLauncher(degrees);
  record(ScriptCommand::Turn, {}, degrees);
}
void GameInput::fire() {
  appFireLauncher();
  record(ScriptCommand::Fire);
}
void GameInput::swap() {
  appSwapLauncher();
  record(ScriptCommand::Swap);
}
void GameInput::focus(eng::FocusMove m) {
  eng::MenuFocus::move(m);
  ScriptCommand c(ScriptCommand::Focus);
  c.text = wordOf(m);
  for (SessionRecorder* r : recorders_) r->record(c);
}
void GameInput::select() {
  eng::MenuFocus::activate();
  record(ScriptCommand::Select);
}
bool GameInput::menuTakesKeys() const { return eng::MenuFocus::target() != nullptr; }
void GameInput::setClock(long long seconds) {
  if (clock_) clock_->set(seconds);
}
void GameInput::dumped() { record(ScriptCommand::Dump); }

void GameInput::stepEnded() {
  // Start-up and the first step see the fixed time; a live clock runs from the end of that step.
  if (++steps_ == 1 && clock_) clock_->release();
  for (SessionRecorder* r : recorders_) r->stepEnded();
}

void GameInput::finish() {
  for (SessionRecorder* r : recorders_) r->finish();
}
