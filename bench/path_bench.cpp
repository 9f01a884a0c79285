// The fireball's path search on the whole 160 x 9 grid, at its worst:
//   maze:    a wall on every other row with the gap at alternate ends, so the
//            only path snakes through every free cell and the search closes
//            nearly all of them before it reaches the goal;
//   no path: an empty grid around a goal that is walled in, so the search
//            closes every cell of the grid and finds nothing.
//   path_bench --searches N KIND   just N searches (for callgrind instruction counts)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "play/AStar.h"

namespace {

enum class Layout { Maze, NoPath };

struct Search {
  BoardModel board;
  RowCol start, goal;
};

Search worstCase(Layout layout) {
  Search s;
  const BoardCell wall{BubbleKind::Plain, BubbleColor::Red};
  if (layout == Layout::Maze) {
    for (int row = 1; row < BOARD_ROWS - 1; row += 2)
      for (int col = 0; col < BOARD_COLS; ++col)
        if (col != ((row / 2) % 2 == 0 ? BOARD_COLS - 1 : 0)) s.board.place({row, col}, wall);
    s.start = {0, 0};
    s.goal = {BOARD_ROWS - 1, BOARD_COLS - 1};
  } else {
    s.goal = {BOARD_ROWS - 1, 4};
    std::vector<RowCol> around;
    GetAround(s.goal.row, s.goal.col, around);
    for (RowCol rc : around) s.board.place(rc, wall);
    s.start = {0, 0};
  }
  return s;
}

size_t runSearch(const Search& s) {
  AStar search(s.board);
  return search.findPath(s.start.col, s.start.row, s.goal.col, s.goal.row).size();
}

void BM_FindPathWorstCase(benchmark::State& state) {
  const Search s = worstCase(static_cast<Layout>(state.range(0)));
  size_t length = 0;
  for (auto _ : state) {
    length = runSearch(s);
    benchmark::DoNotOptimize(length);
  }
  state.counters["path_cells"] = static_cast<double>(length);
}
BENCHMARK(BM_FindPathWorstCase)->Arg(0)->Arg(1)->ArgNames({"nopath"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--searches") == 0) {
    const Search s = worstCase(std::strcmp(argv[3], "nopath") == 0 ? Layout::NoPath : Layout::Maze);
    const int n = std::atoi(argv[2]);
    size_t total = 0;
    for (int i = 0; i < n; ++i) total += runSearch(s);
    return total == static_cast<size_t>(-1) ? 1 : 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
