// What a progress change costs the frame that makes it: one set and flush of the
// settings store holding a full game's worth of keys (the disk sync is not on the
// frame: it happens on the store's writer thread).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/storage/Settings.h"

namespace {

void BM_SetAndFlush(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "coralune-settings-bench";
  fs::create_directories(dir);
  {
    eng::Settings s;
    s.open((dir / "settings.txt").string());
    // About what a player's store holds: per-level stars and scores, pets, flags.
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) s.setInt(std::to_string(10000 + i), i * 19 + 31415);
    s.flush();
    int v = 0;
    for (auto _ : state) {
      s.setInt("13579", ++v);
      benchmark::DoNotOptimize(s.flush());
    }
    s.sync();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SetAndFlush)->Arg(320)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
