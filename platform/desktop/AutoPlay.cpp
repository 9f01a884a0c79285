// --autoplay: the game starts once (assets, screen, an in-memory progress store),
// then every run is a child process forked from that state, so each run has a
// fresh game of its own and the runs use every core. A child sends back one line.
#include "AutoPlay.h"

#include <SDL.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Json.h"
#include "engine/nodes/Node.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "play/AutoPlayer.h"
#include "shell/AppShell.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using AutoPlayer::Loss;

using AutoPlayer::RunResult;

// TooLong has to stay the last value of Loss. This count sizes the losses array and bounds what
// decode accepts, so a kind added after TooLong would make decode refuse the line and the run
// would be counted as crashed.
constexpr int kLossKinds = static_cast<int>(Loss::TooLong) + 1;
constexpr int kMaxStars = 3;
// Compared with the running scene's className; if the two differ, the preload loop in runAutoPlay
// stops before its first step.
constexpr const char* kLoadingScene = "GameLoading";

// The pair is also the run's identity: a child's line carries both numbers, and the parent finds
// the result slot by them.
struct Job {
  int level = 0;
  uint64_t seed = 0;
};

// For a crashed run only the level and seed in result are filled in; the other figures keep their
// defaults.
struct Finished {
  RunResult result;
  bool crashed = false;
  double wallSeconds = 0;
};

// One line per run: what the child tells its parent.
std::string encode(const RunResult& r, double wall) {
  char buf[256];
  // The order here is the order decode reads, so the two change together. The last number says how
  // many groups of three follow, one for each tracked shot.
  std::snprintf(buf, sizeof buf, "%d %" PRIu64 " %d %d %d %.4f %d %d %d %.4f %.6f %.5f %d %d %zu", r.level, r.seed,
                r.won ? 1 : 0, static_cast<int>(r.loss), r.shots, r.secondsToWin, r.score, r.target, r.stars,
                r.gameSeconds, wall, static_cast<double>(r.removedShare), r.landingsChecked, r.boardFaults,
                r.scoreBeforeShot.size());
  std::string line = buf;
  // The length of scoreBeforeShot drives the loop, so the other two lists must be at least as
  // long.
  for (size_t i = 0; i < r.scoreBeforeShot.size(); ++i) {
    std::snprintf(buf, sizeof buf, " %d %.2f %.4f", r.scoreBeforeShot[i], r.secondsBeforeShot[i],
                  static_cast<double>(r.removedBeforeShot[i]));
    line += buf;
  }
  // The newline ends the message; drain in runAutoPlay cuts the pipe's bytes into lines by it.
  return line + "\n";
}

// On false, f may be half filled, so the caller must drop it.
bool decode(const std::string& line, Finished& f) {
  std::istringstream in(line);
  int won = 0, loss = 0;
  size_t tracked = 0;
  RunResult& r = f.result;
  in >> r.level >> r.seed >> won >> loss >> r.shots >> r.secondsToWin >> r.score >> r.target >> r.stars >>
      r.gameSeconds >> f.wallSeconds >> r.removedShare >> r.landingsChecked >> r.boardFaults >> tracked;
  // loss is checked before the cast because figuresOf later uses it as an array index, and the
  // bound on tracked limits the loop below.
  if (!in || loss < 0 || loss >= kLossKinds || tracked > AutoPlayer::kTrackedShots) return false;
  for (size_t i = 0; i < tracked; ++i) {
    int score = 0;
    double seconds = 0;
    float removed = 0;
    // A line with fewer groups than it announced, say 3 promised and 2 present, is refused as a
    // whole.
    if (!(in >> score >> seconds >> removed)) return false;
    r.scoreBeforeShot.push_back(score);
    r.secondsBeforeShot.push_back(seconds);
    r.removedBeforeShot.push_back(removed);
  }
  r.won = won != 0;
  r.loss = static_cast<Loss>(loss);
  return true;
}

// A run that leaked exits with this status (its line has gone to the parent).
constexpr int kLeakedStatus = 4;

// In a sanitizer build, whether the run left memory nothing points to (the sanitizer
// prints where it was allocated). A child ends with _exit, past the check at exit.
bool leaked() {
#if defined(__SANITIZE_ADDRESS__)
  // The recoverable check reports leaks and returns instead of ending the process, so the child
  // can still choose its own exit status.
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

// Runs in the forked child and must not return, or the child would carry on with the parent's loop
// and fork runs of its own. It leaves through _exit, which skips exit handlers and does not flush
// the stdio buffers copied from the parent.
[[noreturn]] void childRun(const Job& job, int out, AutoPlayer::BoardCheck check, double aimSeconds) {
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = AutoPlayer::playLevel(job.level, job.seed, AutoPlayer::kMaxRunSeconds, check, aimSeconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string line = encode(r, wall);
  // At most PIPE_BUF bytes arrive whole, never mixed with another child's line;
  // kTrackedShots keeps a line well below that.
  static_assert(AutoPlayer::kTrackedShots * 28 + 256 < PIPE_BUF);
  ssize_t n = write(out, line.data(), line.size());
  // With no line in the pipe, the parent records this run as crashed and logs the status.
  if (n != static_cast<ssize_t>(line.size())) _exit(3);
  // The leak check comes after the write, so a leaking run still delivers its result. It is made
  // only when the board check is on.
  _exit(check != AutoPlayer::BoardCheck::Off && leaked() ? kLeakedStatus : 0);
}

// Takes a copy because it sorts. An even count gives the mean of the two middle values: 3, 9, 5, 7
// sorts to 3, 5, 7, 9 and gives 6. An empty list gives 0, which is what a level without wins
// shows.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Each run of the level is counted in runs and in exactly one of wins, crashes or a slot of
// losses. The medians and the stars cover won runs only.
struct LevelFigures {
  int level = 0;
  int runs = 0, wins = 0, crashes = 0;
  int target = 0, limitType = 0, limit = 0, rows = 0;
  double medianShots = 0, medianSeconds = 0, medianScore = 0;
  int stars[kMaxStars + 1] = {};
  int losses[kLossKinds] = {};
  int bestStars() const {
    for (int s = kMaxStars; s > 0; --s)
      if (stars[s]) return s;
    return 0;
  }
  // Crashed runs stay in the divisor: 6 wins in 10 runs, 2 of them crashed, is 0.6.
  double winRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
  // A share of the wins, not of the runs: 3 three-star wins among 6 wins in 10 runs is 0.5.
  double threeStarShare() const { return wins ? static_cast<double>(stars[kMaxStars]) / wins : 0; }
};

// Picks this level's runs out of the results of all levels; the target, limit and rows come from
// the level's CSV record, not from the runs.
LevelFigures figuresOf(int level, const std::vector<Finished>& runs) {
  LevelFigures f;
  f.level = level;
  const CsvLevel record = CsvManager::GetInst()->loadCsvByLevel(level);
  f.target = record.getTargetNeed();
  f.limitType = record.getLimitType();
  f.limit = record.getTargetLimit();
  f.rows = record.getRowMax();
  std::vector<double> shots, seconds, scores;
  for (const Finished& r : runs) {
    if (r.result.level != level) continue;
    ++f.runs;
    // A crashed run has default figures, which would otherwise be counted as a loss that never
    // happened.
    if (r.crashed) {
      ++f.crashes;
      continue;
    }
    if (r.result.won) {
      ++f.wins;
      shots.push_back(r.result.shots);
      seconds.push_back(r.result.secondsToWin);
      scores.push_back(r.result.score);
      // The clamp keeps the index inside the array, whatever number the child sent.
      f.stars[std::clamp(r.result.stars, 0, kMaxStars)] += 1;
    } else {
      f.losses[static_cast<int>(r.result.loss)] += 1;
    }
  }
  f.medianShots = median(shots);
  f.medianSeconds = median(seconds);
  f.medianScore = median(scores);
  return f;
}

std::string lossText(const LevelFigures& f) {
  std::string s;
  // Slot 0 is skipped here and in jsonReport, so a loss recorded under kind 0 shows in the run
  // count but not in the text.
  for (int i = 1; i < kLossKinds; ++i) {
    if (!f.losses[i]) continue;
    if (!s.empty()) s += ", ";
    s += AutoPlayer::lossName(static_cast<Loss>(i)) + std::string(" ") + std::to_string(f.losses[i]);
  }
  if (f.crashes) s += (s.empty() ? "" : ", ") + std::string("crashed ") + std::to_string(f.crashes);
  return s;
}

const char* limitName(int type) { return type == 1 ? "s" : type == 2 ? "shots" : "-"; }

void printTable(const std::vector<LevelFigures>& levels, double speed, double aimSeconds) {
  std::printf("%5s %7s %-10s %4s %5s %6s %6s %7s %9s %5s %4s  %s\n", "level", "target", "limit", "rows", "runs",
              "win%", "shots", "secs", "score/tgt", "3*%", "best", "lost by");
  for (const LevelFigures& f : levels) {
    char target[16], limit[16], ratio[16];
    // A target of zero or less is printed as "key" and gets no score ratio below.
    if (f.target > 0) std::snprintf(target, sizeof target, "%d", f.target);
    else std::snprintf(target, sizeof target, "key");
    if (f.limitType) std::snprintf(limit, sizeof limit, "%d %s", f.limit, limitName(f.limitType));
    else std::snprintf(limit, sizeof limit, "-");
    // Needs a win as well as a target, because the median score is 0 without wins. A median of
    // 1500 against a target of 1000 prints 1.50.
    if (f.target > 0 && f.wins) std::snprintf(ratio, sizeof ratio, "%.2f", f.medianScore / f.target);
    else std::snprintf(ratio, sizeof ratio, "-");
    std::printf("%5d %7s %-10s %4d %5d %5.0f%% %6.1f %7.1f %9s %4.0f%% %4d  %s\n", f.level, target, limit, f.rows,
                f.runs, 100 * f.winRate(), f.medianShots, f.medianSeconds, ratio, 100 * f.threeStarShare(),
                f.bestStars(), lossText(f).c_str());
  }
  std::printf("aiming: %.2f s of game time before each shot\n", aimSeconds);
  std::printf("speed: %.0f times real time per core\n", speed);
}

// Writes both the figures per level and each single run. In a level's "stars" array the position
// is the star count, from 0 to 3; "losses" names only the kinds that occurred.
std::string jsonReport(const std::vector<LevelFigures>& levels, const std::vector<Finished>& runs, double speed,
                       int seeds, double aimSeconds) {
  eng::JsonArray ls;
  for (const LevelFigures& f : levels) {
    eng::JsonObject o;
    eng::JsonArray stars;
    for (int s = 0; s <= kMaxStars; ++s) stars.add(f.stars[s]);
    eng::JsonObject losses;
    for (int i = 1; i < kLossKinds; ++i)
      if (f.losses[i]) losses.add(AutoPlayer::lossName(static_cast<Loss>(i)), f.losses[i]);
    o.add("level", f.level)
        .add("target", f.target)
        .add("limitType", f.limitType)
        .add("limit", f.limit)
        .add("rows", f.rows)
        .add("runs", f.runs)
        .add("wins", f.wins)
        .add("crashes", f.crashes)
        .add("winRate", f.winRate())
        .add("medianShots", f.medianShots)
        .add("medianSeconds", f.medianSeconds)
        .add("medianScore", f.medianScore)
        .add("stars", stars)
        .add("threeStarShare", f.threeStarShare())
        .add("bestStars", f.bestStars())
        .add("losses", losses);
    ls.add(o);
  }
  eng::JsonArray rs;
  for (const Finished& f : runs) {
    const RunResult& r = f.result;
    eng::JsonObject o;
    o.add("level", r.level)
        .add("seed", r.seed)
        .add("won", r.won)
        .add("crashed", f.crashed)
        .add("loss", AutoPlayer::lossName(r.loss))
        .add("shots", r.shots)
        .add("secondsToWin", r.secondsToWin)
        .add("score", r.score)
        .add("stars", r.stars)
        .add("gameSeconds", r.gameSeconds)
        .add("removedShare", r.removedShare);
    eng::JsonArray scores, seconds, removed;
    for (int v : r.scoreBeforeShot) scores.add(v);
    for (double v : r.secondsBeforeShot) seconds.add(v);
    for (float v : r.removedBeforeShot) removed.add(v);
    o.add("scoreBeforeShot", scores).add("secondsBeforeShot", seconds).add("removedBeforeShot", removed);
    rs.add(o);
  }
  eng::JsonObject top;
  top.add("seeds", seeds).add("aimSeconds", aimSeconds).add("speedPerCore", speed).add("levels", ls).add("runs", rs);
  return top.str() + "\n";
}

// The progress on a terminal: one bar redrawn in place; elsewhere a line per run.
class Progress {
 public:
  // The test is on stderr, where the progress goes, so sending the table on stdout to a file does
  // not change how progress is shown.
  explicit Progress(size_t total) : total_(total), tty_(isatty(STDERR_FILENO)) {}
  void done(const Finished& f) {
    ++count_;
    if (tty_) {
      constexpr int kWidth = 40;
      // For example, 3 of 8 runs fill 40 * 3 / 8 = 15 places. done must be called at most once per
      // run: a count above the total would make the length of the dotted part negative.
      const int filled = static_cast<int>(kWidth * count_ / std::max<size_t>(total_, 1));
      std::fprintf(stderr, "\r[%s%s] %zu/%zu runs", std::string(static_cast<size_t>(filled), '#').c_str(),
                   std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), count_, total_);
      if (count_ == total_) std::fputc('\n', stderr);
    } else {
      const RunResult& r = f.result;
      // The strings built inside the call live until the whole statement ends, so their c_str
      // pointers stay valid while fprintf reads them.
      std::fprintf(stderr, "autoplay: %zu/%zu level %d seed %" PRIu64 ": %s\n", count_, total_, r.level, r.seed,
                   f.crashed ? "crashed"
                   : r.won   ? ("won, " + std::to_string(r.shots) + " shots, " + std::to_string(r.stars) + " stars").c_str()
                             : (std::string("lost (") + AutoPlayer::lossName(r.loss) + ")").c_str());
    }
  }

 private:
  size_t total_, count_ = 0;
  bool tty_;
};

}  // namespace

// Reads single levels and ranges: "3,7-9,8" gives 3, 7, 8, 9. Order is kept and repeats are
// dropped, which matters because runAutoPlay finds a run by its level and seed. False for a bad
// piece or an empty list; out may then hold the levels read before the bad piece.
bool parseLevelList(const std::string& text, std::vector<int>& out) {
  out.clear();
  std::stringstream in(text);
  std::string piece;
  constexpr int kMaxLevel = 9999;
  while (std::getline(in, piece, ',')) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The number of fields tells the forms apart: "7" gives 1 and "7-9" gives 3, while "7-" gives
    // 2 and "7-9x" gives 4, and both of those are refused.
    const int n = std::sscanf(piece.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1) b = a;
    else if (n != 3 || dash != '-') return false;
    if (a < 1 || b < a || b > kMaxLevel) return false;
    for (int l = a; l <= b; ++l)
      if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  }
  return !out.empty();
}

// Needs at least one level in opt.levels, since the warm-up takes the first. Returns 1 if the pipe
// fails, a run crashes, leaks or ends badly, the board check finds a fault or the report cannot be
// written.
int runAutoPlay(const AutoPlayOptions& opt) {
  // The game, started once; every child inherits it.
  SDL_Init(0);
  eng::FileUtils::instance().setAssetRoot(opt.assets);
  if (!opt.overlay.empty()) eng::FileUtils::instance().setOverlay(opt.overlay);
  eng::Settings::instance().open("");  // nothing a run does is stored
  std::unique_ptr<eng::Renderer> renderer = eng::createNullRenderer(opt.width, opt.height);
  eng::TextureCache::instance().setRenderer(renderer.get());
  appFixSeed(opt.firstSeed);
  appRendererInit(opt.width, opt.height);
  // Let the loading scene preload everything once, here, so no child decodes an image again.
  auto& director = eng::Director::instance();
  constexpr int kMaxLoadingSteps = 1200;
  // Ends when another scene takes over, when no scene runs, or after the step limit, so a loading
  // scene that never finishes cannot hang the program.
  for (int i = 0; i < kMaxLoadingSteps && director.runningScene() &&
                  std::string(director.runningScene()->className()) == kLoadingScene;
       ++i)
    director.step();
  // A play scene of our own holds the play textures, so each child's scene finds them in the cache.
  AutoPlayer::warmUp(opt.levels.front());
  // And every other picture, effect and font a run may show, kept loaded: a
  // child's scene change would drop them otherwise, and each child would
  // decode and parse them again. No run changes an asset, so every lookup is
  // made once too, and inherited by every child.
  eng::FileUtils::instance().setAssetsFrozen(true);
  appKeepEveryAsset();

  std::vector<Job> jobs;
  // Every level gets the same seeds: a first seed of 100 with 3 seeds plays 100, 101 and 102 on
  // each.
  for (int level : opt.levels)
    for (int s = 0; s < opt.seeds; ++s) jobs.push_back({level, opt.firstSeed + static_cast<uint64_t>(s)});
  // hardware_concurrency may return 0 when the number is unknown; at least one run must be allowed
  // or none would start.
  const int jobsAtOnce =
      opt.jobs > 0 ? opt.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    std::perror("coralune: pipe");
    return 1;
  }
  // fork copies unwritten stdio buffers, so they are emptied first; otherwise a child that flushed
  // would print the parent's text again.
  std::fflush(stdout);
  std::fflush(stderr);
  std::map<pid_t, size_t> running;
  std::vector<Finished> results(jobs.size());
  // Set once a run's result is final. It stops a run from being counted twice and, when its child
  // is reaped, tells whether a line arrived.
  std::vector<bool> reported(jobs.size(), false);
  std::map<std::pair<int, uint64_t>, size_t> indexOf;
  for (size_t i = 0; i < jobs.size(); ++i) indexOf[{jobs[i].level, jobs[i].seed}] = i;
  Progress progress(jobs.size());
  std::string pending;
  // Moves what the children wrote into results. The poll is needed because the parent holds the
  // write end too: a read on the empty pipe would wait instead of reporting its end. With block
  // set, only the first poll waits.
  auto drain = [&](bool block) {
    for (;;) {
      pollfd p{pipeFds[0], POLLIN, 0};
      if (poll(&p, 1, block ? -1 : 0) <= 0) return;
      char buf[4096];
      const ssize_t n = read(pipeFds[0], buf, sizeof buf);
      if (n <= 0) return;
      // A read can stop in the middle of a line; the rest stays in pending until a later read
      // completes it.
      pending.append(buf, static_cast<size_t>(n));
      size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        Finished f;
        if (decode(pending.substr(0, nl), f)) {
          // Children finish in any order, so the line's own level and seed decide the slot.
          auto it = indexOf.find({f.result.level, f.result.seed});
          if (it != indexOf.end() && !reported[it->second]) {
            results[it->second] = f;
            reported[it->second] = true;
            progress.done(f);
          }
        }
        pending.erase(0, nl + 1);
      }
      block = false;
    }
  };

  size_t next = 0;
  int status = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < jobsAtOnce) {
      const pid_t pid = fork();
      // While other children run, the loop below waits for one to end and then tries the same job
      // again, as next has not moved.
      if (pid < 0) {
        std::perror("coralune: fork");
        break;
      }
      if (pid == 0) {
        close(pipeFds[0]);
        childRun(jobs[next], pipeFds[1], opt.check, opt.aimSeconds);
      }
      running[pid] = next++;
    }
    if (running.empty()) break;
    int ws = 0;
    const pid_t done = waitpid(-1, &ws, 0);
    if (done < 0) break;
    // The child writes its line before it exits, so once waitpid has returned it the line is
    // already in the pipe. Draining before the test of reported is what keeps a finished run from
    // being taken for a crash.
    drain(false);
    auto it = running.find(done);
    if (it == running.end()) continue;
    const size_t i = it->second;
    running.erase(it);
    if (!reported[i]) {
      // No line came: the run died. Counted, and the table says so.
      results[i].result.level = jobs[i].level;
      results[i].result.seed = jobs[i].seed;
      results[i].crashed = true;
      reported[i] = true;
      progress.done(results[i]);
      eng::log("autoplay: level %d seed %" PRIu64 " ended without a result (status %d)", jobs[i].level, jobs[i].seed,
               ws);
      status = 1;
    } else if (ws != 0) {
      // The result came through and is kept; only the exit was bad. WIFEXITED is asked first
      // because the exit status has no meaning for a child ended by a signal.
      eng::log("autoplay: level %d seed %" PRIu64 " %s (status %d)", jobs[i].level, jobs[i].seed,
               WIFEXITED(ws) && WEXITSTATUS(ws) == kLeakedStatus ? "leaked" : "ended badly", ws);
      status = 1;
    }
  }
  close(pipeFds[0]);
  close(pipeFds[1]);

  double game = 0, wall = 0;
  for (const Finished& f : results) {
    game += f.result.gameSeconds;
    wall += f.wallSeconds;
  }
  // Wall time is summed over the children, even those that ran side by side, which makes this a
  // figure per core: two runs of 60 game seconds that took 2 seconds each give 120 / 4 = 30.
  const double speed = wall > 0 ? game / wall : 0;
  std::vector<LevelFigures> levels;
  for (int level : opt.levels) levels.push_back(figuresOf(level, results));
  printTable(levels, speed, opt.aimSeconds);
  if (opt.check != AutoPlayer::BoardCheck::Off) {
    long landings = 0, faults = 0;
    for (const Finished& f : results) {
      landings += f.result.landingsChecked;
      faults += f.result.boardFaults;
    }
    std::printf("board checked after every step and %ld landings: %ld fault(s)\n", landings, faults);
    if (faults) status = 1;
  }
  if (!opt.json.empty()) {
    std::ofstream out(opt.json, std::ios::binary);
    out << jsonReport(levels, results, speed, opt.seeds, opt.aimSeconds);
    // A stream that failed to open stays failed, so this one test also catches a path that cannot
    // be opened.
    if (!out) {
      std::fprintf(stderr, "coralune: cannot write %s\n", opt.json.c_str());
      status = 1;
    }
  }
  // The cache was given a plain pointer to the renderer, which is destroyed when this function
  // returns, so the pointer is cleared first.
  eng::TextureCache::instance().setRenderer(nullptr);
  SDL_Quit();
  return status;
}
