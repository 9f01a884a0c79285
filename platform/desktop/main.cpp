// The desktop host: a window (or none, headless), the frame loop, mouse and keys as
// the phone's finger and back key, and the scripted driver.
#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AutoPlay.h"
#include "Script.h"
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

namespace {

struct Options {
  int width = 540, height = 960;
  std::string dataDir, assets = CORALUNE_DEFAULT_ASSETS, overlay, screenshot, script, frameLog;
  bool seedGiven = false;
  uint64_t seed = 0;
  bool mute = false, headless = false, checkAssets = false;
  long long frames = -1;
  int level = 0;  // > 0: start straight in the play scene of this level
  std::optional<std::vector<PetRules::PetPick>> pets;  // the pets of every level played
  std::string autoplay;  // levels for the autoplayer; empty: play as usual
  int seeds = 5, jobs = 0;
  std::string json;
};

const char* kUsage =
    "usage: coralune [options]\n"
    "  --window WxH        window size in pixels (default 540x960); headless: the virtual screen\n"
    "  --data-dir DIR      where the progress store lives\n"
    "  --assets DIR        the asset folder\n"
    "  --overlay DIR       a folder checked before the assets (custom levels)\n"
    "  --seed N            seed of the random generator\n"
    "  --mute              no sound\n"
    "  --headless          no window; as fast as the machine allows\n"
    "  --frames N          run N frames, then quit\n"
    "  --frame-log FILE    in a window: the time each frame was shown, one line each\n"
    "  --screenshot PATH   write the last frame as PNG\n"
    "  --script FILE       run an input script\n"
    "  --check-assets      check that every asset the game loads is there and loads\n"
    "  --level N           play level N at once (with --overlay, a custom csv/level_N.csv)\n"
    "  --pets A,B,C        take these pets (ids 0-6, each optionally ID:LEVEL) into every level\n"
    "  --autoplay LEVELS   the autoplayer plays these levels (e.g. 1-10,15) headless and prints a table\n"
    "  --seeds N           autoplay: seeds per level, from --seed (default 1) on (default 5)\n"
    "  --jobs J            autoplay: runs at once (default: one per core)\n"
    "  --json FILE         autoplay: also write the figures as JSON\n"
    "  --help, --version\n";

int fail(const std::string& msg) {
  std::fprintf(stderr, "coralune: %s (try --help)\n", msg.c_str());
  return 2;
}

bool parseUnsigned(const std::string& s, unsigned long long& out) {
  if (s.empty() || s[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Returns -1 to go on, else the exit status.
int parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("coralune %s\n", CORALUNE_VERSION);
      return 0;
    } else if (a == "--check-assets") {
      o.checkAssets = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      int w = 0, h = 0;
      char extra = 0;
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 16384 ||
          h > 16384)
        return fail("--window needs WxH, e.g. 540x960");
      o.width = w;
      o.height = h;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(o.assets) || o.assets.empty()) return fail("--assets needs a folder");
    } else if (a == "--overlay") {
      if (!value(o.overlay) || o.overlay.empty()) return fail("--overlay needs a folder");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
    } else if (a == "--frame-log") {
      if (!value(o.frameLog) || o.frameLog.empty()) return fail("--frame-log needs a file name");
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return fail("--script needs a file name");
    } else if (a == "--seed") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n)) return fail("--seed needs a whole number");
      o.seed = n;
      o.seedGiven = true;
    } else if (a == "--frames") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n) || n > (1ull << 40)) return fail("--frames needs a whole number");
      o.frames = static_cast<long long>(n);
    } else if (a == "--level") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 9999) return fail("--level needs a level number");
      o.level = static_cast<int>(n);
    } else if (a == "--autoplay") {
      std::vector<int> levels;
      if (!value(o.autoplay) || !parseLevelList(o.autoplay, levels)) return fail("--autoplay needs levels, e.g. 1-10,15");
    } else if (a == "--seeds") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 100000) return fail("--seeds needs a count");
      o.seeds = static_cast<int>(n);
    } else if (a == "--jobs") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 1024) return fail("--jobs needs a count");
      o.jobs = static_cast<int>(n);
    } else if (a == "--json") {
      if (!value(o.json) || o.json.empty()) return fail("--json needs a file name");
    } else if (a == "--pets") {
      if (!value(v) || !(o.pets = PetRules::parsePets(v))) return fail("--pets needs up to three pet ids, e.g. 1,3:5,6");
    } else {
      return fail("unknown option " + a);
    }
  }
  return -1;
}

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
  ScriptDriver(std::vector<ScriptCommand> cmds, eng::Renderer* r) : cmds_(std::move(cmds)), renderer_(r) {}
  bool finished() const { return pc_ >= cmds_.size() && waitFrames_ == 0 && !dragging_; }
  bool failed() const { return failed_; }

  // Runs commands until one needs time to pass; called before every step.
  void beforeStep() {
    auto& in = eng::InputDispatcher::instance();
    if (dragging_) {
      ++dragFrame_;
      float t = dragFrames_ ? std::min(1.0f, static_cast<float>(dragFrame_) / dragFrames_) : 1.0f;
      in.touchMoved({drag_.args[0] + (drag_.args[2] - drag_.args[0]) * t,
                     drag_.args[1] + (drag_.args[3] - drag_.args[1]) * t});
      if (dragFrame_ >= dragFrames_) {
        in.touchEnded({drag_.args[2], drag_.args[3]});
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
          in.touchBegan(p);
          in.touchEnded(p);
          break;
        case ScriptCommand::Press: in.touchBegan(p); break;
        case ScriptCommand::Move: in.touchMoved(p); break;
        case ScriptCommand::Release: in.touchEnded(p); break;
        case ScriptCommand::Drag:
          drag_ = c;
          dragFrames_ = std::max(1L, std::lround(c.args[4] * 60.0));
          dragFrame_ = 0;
          dragging_ = true;
          in.touchBegan(p);
          return;
        case ScriptCommand::Back: in.backKey(); break;
        case ScriptCommand::Background: appEnterBackground(); break;
        case ScriptCommand::Foreground: appEnterForeground(); break;
        case ScriptCommand::Screenshot:
          if (!takeScreenshot(*renderer_, c.path)) failed_ = true;
          break;
        case ScriptCommand::Dump:
          std::printf("%s\n", dumpJson().c_str());
          std::fflush(stdout);
          break;
      }
    }
  }

 private:
  std::vector<ScriptCommand> cmds_;
  eng::Renderer* renderer_;
  size_t pc_ = 0;
  long long waitFrames_ = 0;
  ScriptCommand drag_{};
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
int loadScript(const Options& opt, std::vector<ScriptCommand>& commands) {
  if (opt.script.empty()) return -1;
  std::ifstream in(opt.script, std::ios::binary);
  if (!in) return fail("cannot read script " + opt.script);
  std::stringstream ss;
  ss << in.rdbuf();
  int line = 0;
  std::string err;
  if (!parseScript(ss.str(), commands, line, err)) {
    std::fprintf(stderr, "coralune: %s:%d: %s\n", opt.script.c_str(), line, err.c_str());
    return 2;
  }
  return -1;
}

// The display side of the process: a window (none headless) and what draws.
struct Display {
  SDL_Window* window = nullptr;
  std::unique_ptr<eng::Renderer> renderer;
};

// Starts SDL and makes the renderer; false (with a message) when that fails.
bool openDisplay(const Options& opt, bool screenshots, Display& d) {
  if (opt.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(opt.headless ? 0 : SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "coralune: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  if (opt.headless) {
    d.renderer = screenshots ? eng::createSoftwareRenderer(opt.width, opt.height)
                             : eng::createNullRenderer(opt.width, opt.height);
  } else {
    d.window = SDL_CreateWindow("Coralune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window) {
      std::fprintf(stderr, "coralune: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    d.renderer = eng::createWindowRenderer(d.window, true);
  }
  if (!d.renderer) {
    std::fprintf(stderr, "coralune: no renderer\n");
    return false;
  }
  return true;
}

void closeDisplay(Display& d) {
  d.renderer.reset();
  if (d.window) SDL_DestroyWindow(d.window);
  d.window = nullptr;
  SDL_Quit();
}

// Turns the window system's events into the phone's: the mouse and fingers are the
// touch, Esc and Backspace the back key, losing focus the app going to the background.
class WindowInput {
 public:
  WindowInput(SDL_Window* window, eng::Renderer& renderer) : window_(window), renderer_(renderer) { refit(); }
  bool quitAsked() const { return quit_; }

  void pump() {
    auto& in = eng::InputDispatcher::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
          if (isMouse(e.button.button, e.button.which)) in.touchBegan(toDesign(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
            in.touchMoved(toDesign(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (isMouse(e.button.button, e.button.which)) in.touchEnded(toDesign(e.button.x, e.button.y));
          break;
        case SDL_FINGERDOWN: in.touchBegan(fingerToDesign(e.tfinger)); break;
        case SDL_FINGERMOTION: in.touchMoved(fingerToDesign(e.tfinger)); break;
        case SDL_FINGERUP: in.touchEnded(fingerToDesign(e.tfinger)); break;
        case SDL_KEYDOWN:
          if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                e.key.keysym.sym == SDLK_AC_BACK))
            in.backKey();
          break;
        case SDL_WINDOWEVENT: windowEvent(e.window.event); break;
      }
    }
  }

 private:
  // The left button of a real mouse (SDL also reports touches as a mouse).
  static bool isMouse(Uint8 button, Uint32 which) { return button == SDL_BUTTON_LEFT && which != SDL_TOUCH_MOUSEID; }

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
          appEnterBackground();
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (background_) {
          background_ = false;
          appEnterForeground();
        }
        break;
    }
  }

  // Window points and output pixels differ on high-density screens.
  void refit() {
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    int ow = renderer_.outputWidth(), oh = renderer_.outputHeight();
    scaleX_ = ww ? static_cast<float>(ow) / ww : 1;
    scaleY_ = wh ? static_cast<float>(oh) / wh : 1;
    eng::Director::instance().setFrameSize(static_cast<float>(ow), static_cast<float>(oh));
  }
  eng::Vec2 toDesign(float x, float y) const {
    return eng::Director::instance().frameToDesign({x * scaleX_, y * scaleY_});
  }
  eng::Vec2 fingerToDesign(const SDL_TouchFingerEvent& f) const {
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    return toDesign(f.x * ww, f.y * wh);
  }

  SDL_Window* window_;
  eng::Renderer& renderer_;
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

// Headless: one step after another as fast as the machine allows, nothing drawn.
void runHeadless(ScriptDriver& driver, RunLimit& limit) {
  auto& director = eng::Director::instance();
  while (!limit.done()) {
    // In the background no time passes for the game, but the script goes on; a script
    // that brings the game back starts its time with the next step.
    bool paused = director.isPaused();
    driver.beforeStep();
    if (!paused) director.step();
    limit.countFrame();
  }
}

// Where the frames went, for measuring from outside: one line a frame, the steady
// clock's seconds when it was handed to the display and the steps taken before it.
class FrameLog {
 public:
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
  void shown(int steps) {
    if (!file_) return;
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(file_, "%.6f %d\n", now, steps);
  }

 private:
  std::FILE* file_ = nullptr;
};

// In a window: events, the steps real time calls for, one frame drawn, and a sleep
// for the rest of the frame.
void runWindow(Display& d, ScriptDriver& driver, RunLimit& limit, FrameLog& log) {
  auto& director = eng::Director::instance();
  WindowInput input(d.window, *d.renderer);
  director.advanceRealTime();  // starts the clock
  while (!input.quitAsked() && !limit.done()) {
    input.pump();
    int steps = director.advanceRealTime([&] {
      if (limit.done()) return false;
      driver.beforeStep();
      limit.countFrame();
      return true;
    });
    director.drawFrame(*d.renderer);
    d.renderer->present();
    log.shown(steps);
    // Vsync may already have waited.
    double rest = director.timeToNextStep();
    if (rest > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
  }
}

int autoPlay(const Options& opt) {
  AutoPlayOptions a;
  parseLevelList(opt.autoplay, a.levels);
  a.seeds = opt.seeds;
  a.firstSeed = opt.seedGiven ? opt.seed : 1;
  a.jobs = opt.jobs;
  a.json = opt.json;
  a.assets = opt.assets;
  a.overlay = opt.overlay;
  a.width = opt.width;
  a.height = opt.height;
  if (opt.pets) appChoosePets(*opt.pets);
  return runAutoPlay(a);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int rc = parseOptions(argc, argv, opt); rc >= 0) return rc;
  if (!opt.autoplay.empty()) return autoPlay(opt);
  std::vector<ScriptCommand> commands;
  if (int rc = loadScript(opt, commands); rc >= 0) return rc;

  // Files and progress.
  eng::FileUtils::instance().setAssetRoot(opt.assets);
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
  eng::Settings::instance().open(dataDir + "/settings.txt");

  Display display;
  if (!openDisplay(opt, !opt.screenshot.empty() || scriptTakesScreenshots(commands), display)) {
    closeDisplay(display);
    return 1;
  }
  eng::Renderer& renderer = *display.renderer;
  eng::TextureCache::instance().setRenderer(&renderer);

  // Sound: silent (recorded) when muted or headless.
  if (!opt.mute && !opt.headless) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) eng::Audio::install(eng::createSdlAudio());
    else eng::log("coralune: no audio (%s); running silent", SDL_GetError());
  }

  if (opt.headless || opt.seedGiven) appFixSeed(opt.seed);
  if (opt.pets) appChoosePets(*opt.pets);
  appRendererInit(renderer.outputWidth(), renderer.outputHeight());
  // Straight into a level: the play scene replaces whatever the start-up shows.
  if (opt.level > 0) appOpenLevel(opt.level);

  if (opt.headless && opt.frames < 0 && opt.script.empty()) opt.frames = 600;
  ScriptDriver driver(std::move(commands), &renderer);
  RunLimit limit(opt, driver);
  if (opt.headless) runHeadless(driver, limit);
  else {
    FrameLog log(opt.frameLog);
    runWindow(display, driver, limit, log);
  }

  int status = driver.failed() ? 1 : 0;
  if (!opt.screenshot.empty() && !takeScreenshot(renderer, opt.screenshot)) status = 1;

  eng::Director::instance().reset();
  eng::Audio::install(std::make_unique<eng::RecordingAudio>());
  eng::TextureCache::instance().setRenderer(nullptr);
  closeDisplay(display);
  eng::logProblemCounts();
  return status;
}
