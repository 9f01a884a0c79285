// Cost of the board rules on a full board of 360 bubbles (40 rows of 9): one
// frame of shot flight, and the match search plus the fall list of a landing.
#include <benchmark/benchmark.h>

#include "play/BoardRules.h"

namespace {

BoardModel fullBoard(bool oneColour) {
  BoardModel board;
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < BOARD_COLS; ++col)
      board.place({row, col}, BoardCell{BubbleKind::Plain, oneColour ? 1 : 1 + (row * 3 + col * 5) % 7});
  return board;
}

// The shot is below the whole board, so every frame tests it against all 360 bubbles.
void BM_FlightStepFullBoard(benchmark::State& state) {
  BoardGeometry geometry;
  geometry.rise = 1700;  // board scrolled up so its lowest row is above the shot
  BoardModel board = fullBoard(false);
  BoardRules::Shot shot{BubbleKind::Plain, 1, -1, {240, 52.5f}, {0.6f, 0.8f}};
  BoardRules::FlightContext ctx;
  for (auto _ : state) {
    BoardRules::FlightStep step = BoardRules::flightStep(geometry, board, shot, ctx);
    benchmark::DoNotOptimize(step);
  }
}
BENCHMARK(BM_FlightStepFullBoard);

// One landing's board work: unlink, match search, fall list. Colour 1 on a
// one-colour board reaches all 360 bubbles; the rainbow runs seven passes.
void BM_MatchAndFallFullBoard(benchmark::State& state) {
  const bool oneColour = state.range(0) == 0;
  BoardModel board = fullBoard(oneColour);
  const RowCol shot{39, 4};
  if (!oneColour) board.at(shot)->color = BubbleColor::Rainbow;
  auto draw = [] { return 0; };
  for (auto _ : state) {
    board.allUnlink();
    BoardRules::MatchOutcome match = BoardRules::getClearList(board, shot, draw);
    std::vector<RowCol> fall = BoardRules::getFallList(board);
    benchmark::DoNotOptimize(match);
    benchmark::DoNotOptimize(fall);
  }
}
BENCHMARK(BM_MatchAndFallFullBoard)->Arg(0)->Arg(1)->ArgNames({"rainbow"});

}  // namespace

BENCHMARK_MAIN();
