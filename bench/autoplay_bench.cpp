// The autoplayer's speed on one core: whole runs of a fixed 14-row level and of
// real levels played through the real play scene on the null renderer, as game
// time per wall time (the goal is 2000 times real time), and the cost of one
// shot's choice.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevels.h"
#include "data/DataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "play/AutoPlayer.h"
#include "play/GameMain.h"
#include "shell/AppShell.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {

constexpr int kBenchLevel = 950;
constexpr int kRows = 14;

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
    eng::FileUtils::instance().setOverlay(dir.string());
    eng::Settings::instance().open("");
    getDataManager()->loadData();
    WordsContainer::wordsContainer();
    winSize_Width = 480;
    winSize_Height = 720;
    // Five colours in diagonal stripes, a score to reach: a few dozen shots.
    std::filesystem::create_directories(dir / "csv");
    std::ofstream out(dir / "csv" / ("level_" + std::to_string(kBenchLevel) + ".csv"));
    out << "bench\nh\n0,0,20000," << kRows << ",1000\nh\nh\n";
    for (int row = 1; row <= kRows; ++row) {
      out << row;
      for (int col = 0; col < 9; ++col) out << ",0|" << 1 + (row + col / 2) % 5;
      out << "\n";
    }
    out.close();
    // As in the forked runner: no asset changes while the runs play, and every
    // picture, effect and font is loaded once beforehand.
    eng::FileUtils::instance().setAssetsFrozen(true);
    appKeepEveryAsset();
  }
  ~Stage() {
    eng::FileUtils::instance().setAssetsFrozen(false);
    eng::Director::instance().reset();
    eng::InputDispatcher::instance().reset();
    eng::TextureCache::instance().setRenderer(nullptr);
    eng::FileUtils::instance().setOverlay("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_AutoplayRun(benchmark::State& state) {
  Stage stage;
  double game = 0, wall = 0;
  int shots = 0, wins = 0, runs = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const AutoPlayer::RunResult r = AutoPlayer::playLevel(kBenchLevel, seed++);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game += r.gameSeconds;
    shots += r.shots;
    wins += r.won;
    ++runs;
    // The next run's scene replaces this one, as a retry does: the textures stay loaded.
  }
  state.counters["xRealTime"] = wall > 0 ? game / wall : 0;
  state.counters["gameSecs"] = runs ? game / runs : 0;
  state.counters["shots"] = runs ? static_cast<double>(shots) / runs : 0;
  state.counters["winRate"] = runs ? static_cast<double>(wins) / runs : 0;
}
BENCHMARK(BM_AutoplayRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Whole runs of real levels, as the level tuning plays them (bench::kLevels
// and the tallest). Each run opens a fresh play scene, as a forked run does;
// game time per wall time on one core.
// Runs every level of `levels` in turn, each seed after seed.
void playRuns(benchmark::State& state, const std::vector<int>& levels) {
  double game = 0, wall = 0;
  uint64_t seed = 1;
  size_t next = 0;
  for (auto _ : state) {
    const int level = levels[next++ % levels.size()];
    const auto start = std::chrono::steady_clock::now();
    const AutoPlayer::RunResult r = AutoPlayer::playLevel(level, seed);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game += r.gameSeconds;
    if (next % levels.size() == 0) ++seed;
  }
  state.counters["xRealTime"] = wall > 0 ? game / wall : 0;
  state.counters["gameSecs"] = state.iterations() ? game / static_cast<double>(state.iterations()) : 0;
}

void BM_AutoplayLevel(benchmark::State& state) {
  Stage stage;
  playRuns(state, {static_cast<int>(state.range(0))});
}
BENCHMARK(BM_AutoplayLevel)->Apply([](benchmark::internal::Benchmark* b) {
  for (int level : bench::kLevels) b->Arg(level);
})->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AutoplayTallestLevel(benchmark::State& state) {
  Stage stage;
  const int level = bench::tallestLevel();
  state.counters["level"] = level;
  playRuns(state, {level});
}
BENCHMARK(BM_AutoplayTallestLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AutoplayLevelMix(benchmark::State& state) {
  Stage stage;
  std::vector<int> levels(std::begin(bench::kLevels), std::end(bench::kLevels));
  levels.push_back(bench::tallestLevel());
  playRuns(state, levels);
}
BENCHMARK(BM_AutoplayLevelMix)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// One shot's choice on the bench level's opening board: every aim for both bubbles.
void BM_ChooseShot(benchmark::State& state) {
  Stage stage;
  getDataManager()->setLevel(kBenchLevel);
  appOpenLevel(kBenchLevel);
  GameMain* g = GameMain::sharedGameMain();
  for (int i = 0; i < 600 && !g->playView().acceptsTouch; ++i) eng::Director::instance().step();
  const PlayView v = g->playView();
  double value = 0;
  for (auto _ : state) value = AutoPlayer::chooseShot(v, true).value;
  state.counters["bubbles"] = static_cast<double>(v.board->bubbles.size());
  state.counters["ready"] = v.acceptsTouch;
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_ChooseShot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
