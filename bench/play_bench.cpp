// Cost of the play scene on its biggest board, 40 rows of 9 on the null
// renderer: making the scene for a level (sprites, layout, the rows laid out),
// and one frame of a shot in flight (the contact scan over every bubble); and
// headless play of real levels as game time per wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "BenchLevels.h"
#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "shell/AppShell.h"
#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "play/GameMain.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {

struct Stage {
  std::unique_ptr<eng::Renderer> renderer = eng::createNullRenderer(480, 720);
  std::filesystem::path dir;

  Stage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "coralune-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    eng::TextureCache::instance().setRenderer(renderer.get());
    auto& d = eng::Director::instance();
    d.reset();
    d.setFrameSize(480, 720);
    d.setDesignResolution(480, 720);
    eng::FileUtils::instance().setAssetRoot(CORALUNE_BENCH_ASSETS);
    eng::FileUtils::instance().setSearchPaths({assets::languageFolder(curLanguage)});
    eng::Settings::instance().open((dir / "settings").string());
    getDataManager()->loadData();
    getDataManager()->setLevel(50);
    WordsContainer::wordsContainer();
    winSize_Width = 480;
    winSize_Height = 720;
    std::string level = "bench\nh\n0,0,90000,40,1000\nh\nh\n";
    for (int row = 1; row <= 40; ++row) {
      level += std::to_string(row);
      for (int col = 0; col < 9; ++col) level += ",0|" + std::to_string(1 + (row * 3 + col * 5) % 7);
      level += "\n";
    }
    CsvManager::GetInst()->loadCsvFromString(level, "bench");
    // Run after run of play, as the autoplayer's runs: no asset changes, and
    // pictures, effects and fonts are loaded once beforehand, not again after
    // each run's scene.
    eng::FileUtils::instance().setAssetsFrozen(true);
    appKeepEveryAsset();
  }
  ~Stage() {
    eng::FileUtils::instance().setAssetsFrozen(false);
    eng::Director::instance().reset();
    eng::TextureCache::instance().setRenderer(nullptr);
    eng::Settings::instance().open("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_PlaySceneForFortyRows(benchmark::State& state) {
  Stage stage;
  int bubbles = 0;
  for (auto _ : state) {
    eng::Director::instance().runWithScene(GameMain::scene());
    bubbles = GameMain::sharedGameMain()->runModel().bubblesInPlay;
    eng::Director::instance().reset();
  }
  state.counters["bubbles"] = bubbles;
}
BENCHMARK(BM_PlaySceneForFortyRows)->Unit(benchmark::kMillisecond);

// The shot sits below the board, so every frame tests it against all 360
// bubbles: the flight rule the scene's update runs, on the scene's board.
void BM_FlightFrameFortyRows(benchmark::State& state) {
  Stage stage;
  eng::Director::instance().runWithScene(GameMain::scene());
  GameMain* g = GameMain::sharedGameMain();
  fRise = 1700;  // the board scrolled up out of the shot's way
  g->adjustAllBubble();
  const PlayView v = g->playView();
  BoardModel board = g->boardModel();
  BoardRules::Shot shot;
  shot.dir = {0.6f, 0.8f};
  BoardRules::FlightContext ctx;
  ctx.bannerHeight = v.bannerHeight;
  BoardRules::FlightStep step;
  for (auto _ : state) {
    shot.pos = v.launcher;
    step = BoardRules::flightStep(sceneGeometry(), board, shot, ctx);
    benchmark::DoNotOptimize(step);
  }
  state.counters["onBoard"] = static_cast<double>(board.bubbles.size());
  state.counters["stillFlying"] = step.end == BoardRules::FlightEnd::Flying;
  fRise = 0;
}
BENCHMARK(BM_FlightFrameFortyRows);


// Headless play of real levels, as `coralune --headless --level N --script`
// runs them: 300 s of game time with a touch every 2 s across the aiming
// range, as game time per wall time on one core. A run that ends is opened
// again, as a player retries, so all of the time is play, none of it a
// result dialog waiting.
constexpr int kPlayFrames = 300 * 60;
constexpr int kTouchEvery = 120;

void playHeadless(benchmark::State& state, int level) {
  constexpr float kTouchX[] = {240, 150, 330, 200, 280, 120, 360, 180, 300, 260};
  constexpr float kTouchY = 600;
  auto& director = eng::Director::instance();
  auto& input = eng::InputDispatcher::instance();
  double game = 0, wall = 0;
  int opened = 0;
  for (auto _ : state) {
    eng::Random::seed(1);
    const auto start = std::chrono::steady_clock::now();
    appOpenLevel(level);
    for (int frame = 1; frame <= kPlayFrames; ++frame) {
      if (frame % kTouchEvery == 0) {
        const eng::Vec2 at{kTouchX[(frame / kTouchEvery) % std::size(kTouchX)], kTouchY};
        input.touchBegan(at);
        input.touchEnded(at);
      }
      director.step();
      const GameMain* g = GameMain::sharedGameMain();
      if (!g || g->playView().outcome >= 0) {
        appOpenLevel(level);
        ++opened;
      }
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game += kPlayFrames * eng::Director::kStepSeconds;
    ++opened;
  }
  state.counters["xRealTime"] = wall > 0 ? game / wall : 0;
  state.counters["runs"] = state.iterations() ? static_cast<double>(opened) / static_cast<double>(state.iterations()) : 0;
}

void BM_HeadlessPlay(benchmark::State& state) {
  Stage stage;
  playHeadless(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_HeadlessPlay)->Apply([](benchmark::internal::Benchmark* b) {
  for (int level : bench::kLevels) b->Arg(level);
})->Unit(benchmark::kMillisecond);

void BM_HeadlessPlayTallestLevel(benchmark::State& state) {
  Stage stage;
  const int tallest = bench::tallestLevel();
  state.counters["level"] = tallest;
  playHeadless(state, tallest);
}
BENCHMARK(BM_HeadlessPlayTallestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
