// The desktop host: a window (or none, headless), the frame loop, the mouse, keys
// and game controllers as the phone's finger and back key, the scripted driver and
// the session's recording.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AutoPlay.h"
#include "Controls.h"
#include "GameWindow.h"
#include "Locale.h"
#include "Options.h"
#include "Pointers.h"
#include "Script.h"
#include "Session.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/Node.h"
#include "engine/storage/Settings.h"
#include "engine/video/SdlRenderer.h"
#include "shell/AppShell.h"
#include "shell/AssetCheck.h"
#include "shell/AssetNames.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLastSession = "last-session.txt";
constexpr const char* kPlacementFile = "window.txt";

bool takeScreenshot(eng::Renderer& r, const std::string& path) {
  eng::Director::instance().drawFrame(r);
  eng::Image img;
  if (!r.readPixels(img)) {
    std::fprintf(stderr, "coralune: this renderer cannot take screenshots\n");
    return false;
  }
  if (!eng::savePng(img, path)) {
    std::fprintf(stderr, "coralune: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

std::string dumpJson() {
  auto& d = eng::Director::instance();
  eng::Scene* s = d.runningScene();
  eng::JsonObject o;
  o.add("frame", d.frameCount())
      .add("time", d.gameTime())
      .add("scene", s ? s->className() : "")
      .add("design", eng::JsonArray{d.designSize().width, d.designSize().height});
  if (s) s->dumpState(o);
  appDumpState(o);
  return o.str();
}

// Feeds a script to the game, one step at a time.
class ScriptDriver {
 public:
  ScriptDriver(std::vector<ScriptCommand> cmds, GameInput& input, eng::Renderer* r)
      : cmds_(std::move(cmds)), input_(input), renderer_(r) {}
  bool finished() const { return pc_ >= cmds_.size() && waitFrames_ == 0 && !dragging_; }
  bool failed() const { return failed_; }

  // Runs commands until one needs time to pass; called before every step.
  void beforeStep() {
    if (dragging_) {
      ++dragFrame_;
      float t = dragFrames_ ? std::min(1.0f, static_cast<float>(dragFrame_) / dragFrames_) : 1.0f;
      input_.move({drag_.args[0] + (drag_.args[2] - drag_.args[0]) * t,
                   drag_.args[1] + (drag_.args[3] - drag_.args[1]) * t});
      if (dragFrame_ >= dragFrames_) {
        input_.release({drag_.args[2], drag_.args[3]});
        dragging_ = false;
      }
      return;
    }
    if (waitFrames_ > 0) {
      --waitFrames_;
      return;
    }
    while (pc_ < cmds_.size()) {
      const ScriptCommand& c = cmds_[pc_++];
      eng::Vec2 p{c.args[0], c.args[1]};
      switch (c.kind) {
        case ScriptCommand::Wait:
          waitFrames_ = static_cast<long long>(std::lround(c.args[0] * 60.0));
          if (waitFrames_ > 0) {
            --waitFrames_;
            return;
          }
          break;
        case ScriptCommand::Touch:
          input_.press(p);
          input_.release(p);
          break;
        case ScriptCommand::Press: input_.press(p); break;
        case ScriptCommand::Move: input_.move(p); break;
        case ScriptCommand::Release: input_.release(p); break;
        case ScriptCommand::Drag:
          drag_ = c;
          dragFrames_ = std::max(1L, std::lround(c.args[4] * 60.0));
          dragFrame_ = 0;
          dragging_ = true;
          input_.press(p);
          return;
        case ScriptCommand::Back: input_.back(); break;
        case ScriptCommand::Background: input_.background(); break;
        case ScriptCommand::Foreground: input_.foreground(); break;
        case ScriptCommand::Turn: input_.turn(c.args[0]); break;
        case ScriptCommand::Fire: input_.fire(); break;
        case ScriptCommand::Swap: input_.swap(); break;
        case ScriptCommand::Clock: input_.setClock(c.clock); break;
        case ScriptCommand::Focus: input_.focus(*focusMoveOf(c.text)); break;
        case ScriptCommand::Select: input_.select(); break;
        case ScriptCommand::Screenshot:
          if (!takeScreenshot(*renderer_, c.text)) failed_ = true;
          break;
        case ScriptCommand::Dump:
          std::printf("%s\n", dumpJson().c_str());
          std::fflush(stdout);
          input_.dumped();
          break;
      }
    }
  }

 private:
  std::vector<ScriptCommand> cmds_;
  GameInput& input_;
  eng::Renderer* renderer_;
  size_t pc_ = 0;
  long long waitFrames_ = 0;
  ScriptCommand drag_;
  long dragFrames_ = 0, dragFrame_ = 0;
  bool dragging_ = false;
  bool failed_ = false;
};

bool scriptTakesScreenshots(const std::vector<ScriptCommand>& cmds) {
  for (auto& c : cmds)
    if (c.kind == ScriptCommand::Screenshot) return true;
  return false;
}

// Reads and parses the script file, if any. Returns -1 to go on, else the exit status.
int loadScript(const Options& opt, Script& script) {
  if (opt.script.empty()) return -1;
  std::ifstream in(opt.script, std::ios::binary);
  if (!in) return optionError("cannot read script " + opt.script);
  std::stringstream ss;
  ss << in.rdbuf();
  int line = 0;
  std::string err;
  if (!parseScript(ss.str(), script, line, err)) {
    std::fprintf(stderr, "coralune: %s:%d: %s\n", opt.script.c_str(), line, err.c_str());
    return 2;
  }
  return -1;
}

// The asset folder: the one asked for; else the installed one beside the binary
// (<prefix>/bin and <prefix>/share/coralune/assets); else the build's own.
std::string assetFolder(const Options& opt) {
  if (!opt.assets.empty()) return opt.assets;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = (exe.parent_path() / CORALUNE_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return CORALUNE_DEFAULT_ASSETS;
}

// The command line's choices over the script's set-up, and the rest as the
// desktop has it. The result is the set-up a recording of this run starts with.
ScriptSetup runSetup(const Options& opt, const ScriptSetup& script) {
  ScriptSetup s;
  if (opt.seed) s.seed = opt.seed;
  else if (script.seed) s.seed = script.seed;
  else if (opt.headless) s.seed = 0;
  else s.seed = static_cast<uint64_t>(std::time(nullptr));
  if (opt.windowGiven || !script.screen) s.screen = ScriptSetup::Screen{opt.width, opt.height};
  else s.screen = script.screen;
  // Headless runs are tools (tests, replays): the machine's locale must not change
  // their outcome, so they keep the game's own start-up language unless told.
  s.language = opt.language ? opt.language : script.language;
  if (!s.language && !opt.headless) s.language = desktopLanguage(std::getenv);
  if (opt.level > 0) s.level = opt.level;
  else s.level = script.level;
  s.pets = opt.pets ? opt.pets : script.pets;
  return s;
}

// The display side of the process: a window (none headless) and what draws.
struct Display {
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<eng::Renderer> renderer;
};

// Starts SDL and makes the renderer; false (with a message) when that fails.
bool openDisplay(const Options& opt, const ScriptSetup& setup, bool sizeGiven, bool screenshots, Display& d) {
  if (opt.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(opt.headless ? 0 : SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "coralune: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  const int width = setup.screen->width, height = setup.screen->height;
  if (opt.headless) {
    d.renderer = screenshots ? eng::createSoftwareRenderer(width, height) : eng::createNullRenderer(width, height);
  } else {
    const std::string configDir = defaultConfigDir();
    d.window = std::make_unique<GameWindow>(GameWindow::Request{
        width, height, sizeGiven, configDir + "/" + kPlacementFile, eng::FileUtils::instance().assetRoot() + "/" + APP_ICON_128});
    if (!d.window->isOpen()) return false;
    d.renderer = eng::createWindowRenderer(d.window->sdl(), true);
    // Game controllers are a bonus: a machine without them plays on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      eng::log("coralune: no game controllers (%s)", SDL_GetError());
  }
  if (!d.renderer) {
    std::fprintf(stderr, "coralune: no renderer\n");
    return false;
  }
  return true;
}

void closeDisplay(Display& d) {
  d.renderer.reset();
  d.window.reset();
  SDL_Quit();
}

// Turns the window system's events into the phone's: the mouse and fingers go to
// PointerInput, keys and controllers to DeviceControls, losing focus or being minimised
// is the app going to the background.
class WindowInput {
 public:
  WindowInput(GameWindow& window, eng::Renderer& renderer, GameInput& input)
      : window_(window),
        renderer_(renderer),
        input_(input),
        controls_(input),
        pointers_(input, [this](float x, float y) { return toDesign(x, y); }) {
    refit();
  }
  bool quitAsked() const { return quit_; }
  DeviceControls& controls() { return controls_; }

  void pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
          if (GameWindow::isFullscreenKey(e.key)) {
            window_.toggleFullscreen();
            break;
          }
          controls_.event(e);
          break;
        case SDL_WINDOWEVENT:
          window_.windowEvent(e.window);
          windowEvent(e.window.event);
          break;
        default:
          if (!pointers_.event(e, windowWidth(), windowHeight())) controls_.event(e);
          break;
      }
    }
  }

 private:
  void windowEvent(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        refit();
        renderer_.invalidate();
        break;
      case SDL_WINDOWEVENT_EXPOSED: renderer_.invalidate(); break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!background_) {
          background_ = true;
          input_.background();
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (background_) {
          background_ = false;
          input_.foreground();
        }
        break;
    }
  }

  // Window points and output pixels differ on high-density screens.
  void refit() {
    int ww, wh;
    SDL_GetWindowSize(window_.sdl(), &ww, &wh);
    int ow = renderer_.outputWidth(), oh = renderer_.outputHeight();
    scaleX_ = ww ? static_cast<float>(ow) / ww : 1;
    scaleY_ = wh ? static_cast<float>(oh) / wh : 1;
    eng::Director::instance().setFrameSize(static_cast<float>(ow), static_cast<float>(oh));
  }
  eng::Vec2 toDesign(float x, float y) const {
    return eng::Director::instance().frameToDesign({x * scaleX_, y * scaleY_});
  }
  int windowWidth() const {
    int w = 0;
    SDL_GetWindowSize(window_.sdl(), &w, nullptr);
    return w;
  }
  int windowHeight() const {
    int h = 0;
    SDL_GetWindowSize(window_.sdl(), nullptr, &h);
    return h;
  }

  GameWindow& window_;
  eng::Renderer& renderer_;
  GameInput& input_;
  DeviceControls controls_;
  PointerInput pointers_;
  float scaleX_ = 1, scaleY_ = 1;
  bool quit_ = false, background_ = false;
};

// How far a run goes: the frame limit, the script, the game's own end.
class RunLimit {
 public:
  RunLimit(const Options& opt, const ScriptDriver& driver) : opt_(opt), driver_(driver) {}
  bool done() const {
    if (eng::Director::instance().hasEnded() || driver_.failed()) return true;
    if (opt_.frames >= 0) return frames_ >= opt_.frames;
    return opt_.headless && !opt_.script.empty() ? driver_.finished() : false;
  }
  void countFrame() { ++frames_; }

 private:
  const Options& opt_;
  const ScriptDriver& driver_;
  long long frames_ = 0;
};

// Set when the terminal that started the game hangs up (it was closed, or the
// session that ran it ended). By default that kills the process on the spot, with
// no line in the log and the session's recording cut short; instead the session
// ends as a closed window ends it. A flag is all a signal handler may safely set.
volatile std::sig_atomic_t hungUp = 0;
extern "C" void onHangUp(int) { hungUp = 1; }

// Headless: one step after another as fast as the machine allows, nothing drawn.
void runHeadless(ScriptDriver& driver, RunLimit& limit, GameInput& input) {
  auto& director = eng::Director::instance();
  while (!limit.done() && !hungUp) {
    // In the background no time passes for the game, but the script goes on; a script
    // that brings the game back starts its time with the next step.
    bool paused = director.isPaused();
    driver.beforeStep();
    if (!paused) director.step();
    limit.countFrame();
    input.stepEnded();
  }
}

// Where the frames went, for measuring from outside: one line a frame, the steady
// clock's seconds when it was handed to the display, the steps taken before it, the
// milliseconds spent on those steps, on drawing and on handing it over, and the
// milliseconds of processor time the game's thread had in all of that (less than the
// three together when the machine gave the processor to others meanwhile). Each line is
// flushed, so a reader watching a running game sees whole lines.
class FrameLog {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FrameLog(const std::string& path) {
    if (path.empty()) return;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) eng::log("coralune: cannot write the frame log %s", path.c_str());
  }
  ~FrameLog() {
    if (file_) std::fclose(file_);
  }
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  // The moments a frame's steps begin, its drawing begins and its hand-over begins,
  // and the thread's processor time when its steps began.
  struct Marks {
    Clock::time_point step, draw, present;
    double stepCpu = threadCpuSeconds();
  };
  static double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  void shown(int steps, const Marks& m) {
    if (!file_) return;
    const Clock::time_point now = Clock::now();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::fprintf(file_, "%.6f %d %.2f %.2f %.2f %.2f\n", std::chrono::duration<double>(now.time_since_epoch()).count(),
                 steps, ms(m.step, m.draw), ms(m.draw, m.present), ms(m.present, now),
                 (threadCpuSeconds() - m.stepCpu) * 1000);
    std::fflush(file_);
  }

 private:
  std::FILE* file_ = nullptr;
};

// How late a sleep may wake, kept free of work before the next step.
constexpr double kWakeUpSeconds = 0.002;

// In a window: events, the steps real time calls for, one frame drawn, and a sleep
// for the rest of the frame.
void runWindow(Display& d, ScriptDriver& driver, RunLimit& limit, GameInput& input, FrameLog& log) {
  auto& director = eng::Director::instance();
  WindowInput events(*d.window, *d.renderer, input);
  director.advanceRealTime();  // starts the clock
  bool stepping = false;  // a step is under way: it ends when the next begins
  while (!events.quitAsked() && !limit.done() && !hungUp) {
    events.pump();
    FrameLog::Marks marks;  // its processor time starts now
    marks.step = FrameLog::Clock::now();
    int steps = director.advanceRealTime([&] {
      if (stepping) input.stepEnded();
      stepping = false;
      if (limit.done()) return false;
      events.controls().beforeStep();
      driver.beforeStep();
      limit.countFrame();
      stepping = true;
      return true;
    });
    if (stepping) input.stepEnded();
    stepping = false;
    marks.draw = FrameLog::Clock::now();
    director.drawFrame(*d.renderer);
    marks.present = FrameLog::Clock::now();
    d.renderer->present();
    log.shown(steps, marks);
    auto& textures = eng::TextureCache::instance();
    textures.aheadFrameDone();
    // The time to the next step, but for the sleep's own lateness, makes textures of the
    // pictures decoded ahead, so the frame that opens a screen finds them made.
    if (const double spare = director.timeToNextStep() - kWakeUpSeconds; spare > 0)
      textures.useIdleTime(FrameLog::Clock::now() +
                           std::chrono::duration_cast<FrameLog::Clock::duration>(std::chrono::duration<double>(spare)));
    // Vsync may already have waited.
    double rest = director.timeToNextStep();
    if (rest > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
  }
}

std::string recordingHeading() {
  std::time_t now = std::time(nullptr);
  char when[32] = "";
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return "Coralune " + std::string(CORALUNE_VERSION) + " session of " + when +
         "; replay it with: coralune --headless --script FILE";
}

int autoPlay(const Options& opt) {
  AutoPlayOptions a;
  parseLevelList(opt.autoplay, a.levels);
  a.seeds = opt.seeds;
  a.firstSeed = opt.seed.value_or(1);
  a.jobs = opt.jobs;
  a.json = opt.json;
  if (opt.aimSeconds) a.aimSeconds = *opt.aimSeconds;
  if (opt.soak) a.check = AutoPlayer::BoardCheck::EveryStep;
  a.assets = eng::FileUtils::instance().assetRoot();
  a.overlay = opt.overlay;
  a.width = opt.width;
  a.height = opt.height;
  if (opt.pets) appChoosePets(PetRules::parsePets(*opt.pets));
  return runAutoPlay(a);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int rc = parseOptions(argc, argv, opt); rc >= 0) return rc;
  Script script;
  if (int rc = loadScript(opt, script); rc >= 0) return rc;

  // Files and progress.
  eng::FileUtils::instance().setAssetRoot(assetFolder(opt));
  if (!opt.autoplay.empty()) return autoPlay(opt);
  std::signal(SIGHUP, onHangUp);
  if (!opt.overlay.empty()) eng::FileUtils::instance().setOverlay(opt.overlay);
  if (assetsMissing(std::cerr)) return 1;
  if (opt.checkAssets) {
    SDL_Init(0);
    int problems = checkAssets(std::cout);
    SDL_Quit();
    eng::logProblemCounts();
    return problems ? 1 : 0;
  }
  std::string dataDir = opt.dataDir.empty() ? eng::Settings::defaultDataDir() : opt.dataDir;
  // A replay starts from the store it recorded and never touches the player's.
  if (script.setup.store) eng::Settings::instance().openInMemory(*script.setup.store);
  else eng::Settings::instance().open(dataDir + "/settings.txt");

  ScriptSetup setup = runSetup(opt, script.setup);
  Display display;
  if (!openDisplay(opt, setup, opt.windowGiven || script.setup.screen.has_value(),
                   !opt.screenshot.empty() || scriptTakesScreenshots(script.commands), display)) {
    closeDisplay(display);
    return 1;
  }
  eng::Renderer& renderer = *display.renderer;
  eng::TextureCache::instance().setRenderer(&renderer);
  // In a window a frame that decodes a big picture is a visible stall: the pictures of
  // the screens ahead are decoded on a worker while the player is still here.
  eng::TextureCache::instance().setPreloading(!opt.headless);

  // Sound: silent (recorded) when muted or headless.
  if (!opt.mute && !opt.headless) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) eng::Audio::install(eng::createSdlAudio());
    else eng::log("coralune: no audio (%s); running silent", SDL_GetError());
  }

  // The session: its clock, its input and whoever records it.
  SessionClock clock = script.setup.clock ? SessionClock(*script.setup.clock) : SessionClock();
  setup.clock = clock.now();
  setup.screen = ScriptSetup::Screen{renderer.outputWidth(), renderer.outputHeight()};
  setup.store = eng::Settings::instance().values();
  std::vector<std::unique_ptr<std::ofstream>> recordFiles;
  std::vector<std::unique_ptr<SessionRecorder>> recorders;
  GameInput input;
  auto startRecording = [&](const std::string& file) {
    std::error_code ec;
    if (fs::path folder = fs::path(file).parent_path(); !folder.empty()) fs::create_directories(folder, ec);
    auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out) {
      eng::log("coralune: cannot record the session to %s", file.c_str());
      return false;
    }
    recorders.push_back(std::make_unique<SessionRecorder>(*out, setup, recordingHeading()));
    input.addRecorder(recorders.back().get());
    recordFiles.push_back(std::move(out));
    return true;
  };
  if (!opt.record.empty() && !startRecording(opt.record)) {
    closeDisplay(display);
    return optionError("cannot write " + opt.record);
  }
  // The last session played in a window stays in the data folder, for a bug report.
  if (!opt.headless) startRecording(dataDir + "/" + kLastSession);
  input.useClock(&clock);

  appFixSeed(*setup.seed);
  if (setup.language) appChooseLanguage(*appLanguageForCode(*setup.language));
  if (setup.pets) appChoosePets(*PetRules::parsePets(*setup.pets));
  appRendererInit(renderer.outputWidth(), renderer.outputHeight());
  // Straight into a level: the play scene replaces whatever the start-up shows.
  if (setup.level) appOpenLevel(*setup.level);

  if (opt.headless && opt.frames < 0 && opt.script.empty()) opt.frames = 600;
  ScriptDriver driver(std::move(script.commands), input, &renderer);
  RunLimit limit(opt, driver);
  if (opt.headless) runHeadless(driver, limit, input);
  else {
    FrameLog log(opt.frameLog);
    runWindow(display, driver, limit, input, log);
  }
  if (hungUp) eng::log("coralune: the terminal hung up; the session ends");
  input.finish();

  int status = driver.failed() ? 1 : 0;
  if (!opt.screenshot.empty() && !takeScreenshot(renderer, opt.screenshot)) status = 1;

  input.useClock(nullptr);
  eng::Director::instance().reset();
  eng::Audio::install(std::make_unique<eng::RecordingAudio>());
  eng::TextureCache::instance().setPreloading(false);
  eng::TextureCache::instance().setRenderer(nullptr);
  closeDisplay(display);
  eng::logProblemCounts();
  return status;
}
