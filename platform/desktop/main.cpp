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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
#include "data/DataManager.h"
#include "data/csvManager.h"
#include "play/GameMain.h"
#include "shell/AppShell.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"
#include "shell/AssetCheck.h"

namespace {

struct Options {
  int width = 540, height = 960;
  std::string dataDir, assets = CORALUNE_DEFAULT_ASSETS, overlay, screenshot, script;
  bool seedGiven = false;
  uint64_t seed = 0;
  bool mute = false, headless = false, checkAssets = false;
  long long frames = -1;
  int level = 0;  // > 0: start straight in the play scene of this level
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
    "  --screenshot PATH   write the last frame as PNG\n"
    "  --script FILE       run an input script\n"
    "  --level N           play level N at once (with --overlay, a custom csv/level_N.csv)\n"
    "  --check-assets      check that every asset the game loads is there and loads\n"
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
  std::ostringstream o;
  o << "{\"frame\":" << d.frameCount() << ",\"time\":" << d.gameTime() << ",\"scene\":\""
    << (s ? s->className() : "") << "\",\"design\":[" << d.designSize().width << "," << d.designSize().height
    << "]";
  std::string extra = s ? s->dumpState() : "";
  if (!extra.empty()) o << "," << extra;
  o << "}";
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

// Straight into a level: the play scene replaces whatever the start-up shows.
void startLevel(int level) {
  WordsContainer::wordsContainer();
  eng::Size vis = eng::Director::instance().visibleSize();
  winSize_Width = static_cast<int>(vis.width);
  winSize_Height = static_cast<int>(vis.height);
  getDataManager()->setLevel(level);
  currLevel = level;
  CsvManager::GetInst()->loadCsvByLevel(level);
  eng::Director::instance().replaceScene(GameMain::scene());
}

bool scriptTakesScreenshots(const std::vector<ScriptCommand>& cmds) {
  for (auto& c : cmds)
    if (c.kind == ScriptCommand::Screenshot) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int rc = parseOptions(argc, argv, opt); rc >= 0) return rc;

  std::vector<ScriptCommand> commands;
  if (!opt.script.empty()) {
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
  }

  // Files and progress.
  eng::FileUtils::instance().setAssetRoot(opt.assets);
  if (!opt.overlay.empty()) eng::FileUtils::instance().setOverlay(opt.overlay);
  if (opt.checkAssets) {
    SDL_Init(0);
    int problems = checkAssets(std::cout);
    SDL_Quit();
    return problems ? 1 : 0;
  }
  std::string dataDir = opt.dataDir.empty() ? eng::Settings::defaultDataDir() : opt.dataDir;
  eng::Settings::instance().open(dataDir + "/settings.txt");

  // Display and renderer.
  bool screenshots = !opt.screenshot.empty() || scriptTakesScreenshots(commands);
  if (opt.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  }
  if (SDL_Init(opt.headless ? 0 : SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "coralune: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  std::unique_ptr<eng::Renderer> renderer;
  if (opt.headless) {
    renderer = screenshots ? eng::createSoftwareRenderer(opt.width, opt.height)
                           : eng::createNullRenderer(opt.width, opt.height);
  } else {
    window = SDL_CreateWindow("Coralune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      std::fprintf(stderr, "coralune: cannot open a window: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    renderer = eng::createWindowRenderer(window, true);
  }
  if (!renderer) {
    std::fprintf(stderr, "coralune: no renderer\n");
    SDL_Quit();
    return 1;
  }
  eng::TextureCache::instance().setRenderer(renderer.get());

  // Sound: silent (recorded) when muted or headless.
  if (!opt.mute && !opt.headless) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) eng::Audio::install(eng::createSdlAudio());
    else eng::log("coralune: no audio (%s); running silent", SDL_GetError());
  }

  if (opt.headless || opt.seedGiven) appFixSeed(opt.seed);
  appRendererInit(renderer->outputWidth(), renderer->outputHeight());
  if (opt.level > 0) startLevel(opt.level);

  ScriptDriver driver(std::move(commands), renderer.get());
  auto& director = eng::Director::instance();
  long long frames = 0;
  int status = 0;

  auto runStep = [&] {
    driver.beforeStep();
    director.step();
    ++frames;
  };
  auto done = [&] {
    if (director.hasEnded() || driver.failed()) return true;
    if (opt.frames >= 0) return frames >= opt.frames;
    return opt.headless && !opt.script.empty() ? driver.finished() : false;
  };

  if (opt.headless) {
    if (opt.frames < 0 && opt.script.empty()) opt.frames = 600;
    while (!done()) {
      if (director.isPaused()) {
        // In the background no time passes for the game, but the script goes on.
        driver.beforeStep();
        ++frames;
        continue;
      }
      runStep();
    }
  } else {
    using clock = std::chrono::steady_clock;
    const auto stepLen = std::chrono::duration<double>(eng::Director::kStep);
    auto last = clock::now();
    double pending = 0;
    bool quit = false;
    float scaleX = 1, scaleY = 1;
    auto refreshScale = [&] {
      int ww, wh;
      SDL_GetWindowSize(window, &ww, &wh);
      int ow = renderer->outputWidth(), oh = renderer->outputHeight();
      scaleX = ww ? static_cast<float>(ow) / ww : 1;
      scaleY = wh ? static_cast<float>(oh) / wh : 1;
      director.setFrameSize(static_cast<float>(ow), static_cast<float>(oh));
    };
    refreshScale();
    auto toDesign = [&](float x, float y) { return director.frameToDesign({x * scaleX, y * scaleY}); };
    auto& in = eng::InputDispatcher::instance();
    bool background = false;
    while (!quit && !done()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT: quit = true; break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
              in.touchBegan(toDesign(e.button.x, e.button.y));
            break;
          case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
              in.touchMoved(toDesign(e.motion.x, e.motion.y));
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
              in.touchEnded(toDesign(e.button.x, e.button.y));
            break;
          case SDL_FINGERDOWN: {
            int ww, wh;
            SDL_GetWindowSize(window, &ww, &wh);
            in.touchBegan(toDesign(e.tfinger.x * ww, e.tfinger.y * wh));
            break;
          }
          case SDL_FINGERMOTION: {
            int ww, wh;
            SDL_GetWindowSize(window, &ww, &wh);
            in.touchMoved(toDesign(e.tfinger.x * ww, e.tfinger.y * wh));
            break;
          }
          case SDL_FINGERUP: {
            int ww, wh;
            SDL_GetWindowSize(window, &ww, &wh);
            in.touchEnded(toDesign(e.tfinger.x * ww, e.tfinger.y * wh));
            break;
          }
          case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
              in.backKey();
            break;
          case SDL_WINDOWEVENT:
            switch (e.window.event) {
              case SDL_WINDOWEVENT_SIZE_CHANGED: refreshScale(); break;
              case SDL_WINDOWEVENT_MINIMIZED:
              case SDL_WINDOWEVENT_FOCUS_LOST:
                if (!background) {
                  background = true;
                  appEnterBackground();
                }
                break;
              case SDL_WINDOWEVENT_RESTORED:
              case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (background) {
                  background = false;
                  appEnterForeground();
                }
                break;
            }
            break;
        }
      }
      auto now = clock::now();
      pending += std::chrono::duration<double>(now - last).count();
      last = now;
      // Catch up with real time, but a stall must not snowball into a burst of steps.
      pending = std::min(pending, 5 * stepLen.count());
      while (pending >= stepLen.count() && !done()) {
        pending -= stepLen.count();
        if (director.isPaused()) {
          driver.beforeStep();
          ++frames;
        } else {
          runStep();
        }
      }
      director.drawFrame(*renderer);
      renderer->present();
      // Sleep out the rest of the frame (vsync may already have waited).
      auto spent = std::chrono::duration<double>(clock::now() - last).count();
      double rest = stepLen.count() - pending - spent;
      if (rest > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
  }
  if (driver.failed()) status = 1;

  if (!opt.screenshot.empty() && !takeScreenshot(*renderer, opt.screenshot)) status = 1;

  eng::Director::instance().reset();
  eng::Audio::install(std::make_unique<eng::RecordingAudio>());
  eng::TextureCache::instance().setRenderer(nullptr);
  renderer.reset();
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
