// Cost of the play scene on its biggest board, 40 rows of 9 on the null
// renderer: making the scene for a level (sprites, layout, the rows laid out),
// and one frame of a shot in flight (the contact scan over every bubble).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "play/GameMain.h"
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
  }
  ~Stage() {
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

}  // namespace

BENCHMARK_MAIN();
