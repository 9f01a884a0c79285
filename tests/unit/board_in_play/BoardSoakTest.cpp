// A soak run: dense levels of every special kind, played with many shots of
// random aim and kind. After every frame the board's bookkeeping must hold
// (each occupied cell has its sprite, each listed bubble sits in its own cell,
// no cell or sprite twice), and after every landing the sprites must sit in
// their cells.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "../play/PlayFixture.h"

namespace {

// One cell of a dense level: mostly plain colours, a quarter special kinds.
std::string denseCell(std::mt19937& rnd, int colors) {
  auto pick = [&rnd](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
  const int color = 1 + pick(colors);
  if (pick(4) != 0) return "0|" + std::to_string(color);
  const std::string c = std::to_string(color);
  const std::string other = std::to_string(color % colors + 1);
  const std::string specials[] = {"1|" + c, "2|" + c, "3|" + c, "4|" + c + "|" + other, "5|1", "6|1", "6|2",
                                  "6|3", "6|4", "7|1", "7|2", "7|3", "8|1", "8|2", "8|3", "9|1", "9|2", "9|3",
                                  "11|1", "11|2", "11|3", "15|" + c, "16|" + c, "0|8", "0|9"};
  return specials[pick(static_cast<int>(std::size(specials)))];
}

std::vector<std::string> denseLevel(unsigned seed, int rows, int colors) {
  std::mt19937 rnd(seed);
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < BOARD_COLS; ++c) row += (c ? "," : "") + denseCell(rnd, colors);
    out.push_back(row);
  }
  return out;
}

// The reactions themselves, with every first-show explanation already given.
class SpecialSoak : public PlayScene {
 protected:
  void SetUp() override {
    PlayScene::SetUp();
    getDataManager()->setFirstShow(std::vector<bool>(4, false));
  }
};

// With CORALUNE_SOAK_SEEDS=N (the long soak; see the README) the dense levels are played
// with N seeds each, and every level of the game with N seeds too.
int soakSeeds() {
  const char* v = std::getenv("CORALUNE_SOAK_SEEDS");
  return v ? std::max(1, std::atoi(v)) : 0;
}

struct SoakRun {
  int level;
  int rows;  // 0: the game's own table of that level
  int colors;
  unsigned seed;
};

std::vector<SoakRun> soakRuns() {
  const SoakRun dense[] = {{7, 14, 4, 1}, {8, 24, 5, 2}, {9, 60, 3, 3}, {11, 40, 5, 4}, {12, 9, 3, 5}, {13, 70, 4, 6}};
  std::vector<SoakRun> runs(std::begin(dense), std::end(dense));
  const int seeds = soakSeeds();
  for (int s = 1; s < seeds; ++s)
    for (SoakRun r : dense) runs.push_back({r.level, r.rows, r.colors, r.seed + 100u * static_cast<unsigned>(s)});
  for (int s = 0; s < seeds; ++s)
    for (int level = 1; level <= DataManager::kLevelCount; ++level)
      runs.push_back({level, 0, 0, 1000u + static_cast<unsigned>(s)});
  return runs;
}

TEST_F(SpecialSoak, RandomShotsOverEverySpecialKindKeepTheBoardConsistent) {
  const int kShotKinds[] = {BubbleKind::Plain, BubbleKind::Plain, BubbleKind::Plain, BubbleKind::Bomb,
                            BubbleKind::ColorChange, BubbleKind::Steel, BubbleKind::Dual};
  int landings = 0;
  const std::vector<SoakRun> runs = soakRuns();
  for (const SoakRun& run : runs) {
    SCOPED_TRACE(testing::Message() << "level " << run.level << " rows " << run.rows << " seed " << run.seed);
    if (run.rows > 0)
      writeLevel(run.level, "0,0,900000," + std::to_string(run.rows) + ",1000",
                 denseLevel(run.seed, run.rows, run.colors));
    else
      std::filesystem::remove(dir_ / "csv" / ("level_" + std::to_string(run.level) + ".csv"));
    const int colors = run.colors > 0 ? run.colors : BubbleColor::LastReal;
    eng::Random::seed(run.seed);
    std::mt19937 rnd(run.seed * 7919u);
    GameMain* g = play(run.level);
    for (int shot = 0; shot < 80; ++shot) {
      SCOPED_TRACE(testing::Message() << "shot " << shot);
      int wait = 0;
      for (; wait < 900 && !(g->runModel().gameState == GameState::Ready && in(g).touchable() && in(g).currentBubble()); ++wait) {
        steps(1);
        ASSERT_EQ(g->boardProblems(false), "");
        if (g->runModel().gameState == GameState::Won || g->runModel().gameState == GameState::Failed) break;
      }
      if (g->runModel().gameState == GameState::Won || g->runModel().gameState == GameState::Failed) break;
      ASSERT_LT(wait, 900) << "the launcher never came back";
      const int kind = kShotKinds[rnd() % std::size(kShotKinds)];
      if (kind != BubbleKind::Plain) {
        const int color = 1 + static_cast<int>(rnd() % static_cast<unsigned>(colors));
        load(g, kind, color);
        if (kind == BubbleKind::Dual) in(g).currentBubble()->setExtra(color % colors + 1);
      }
      const float angle = (static_cast<float>(rnd() % 1161) / 10.0f - 58.0f) * 3.14159265f / 180.0f;
      tap(in(g).launcherPoint() + eng::Vec2{200 * std::sin(angle), 200 * std::cos(angle)});
      for (int f = 0; f < 120 && g->runModel().gameState == GameState::Flying; ++f) {
        steps(1);
        ASSERT_EQ(g->boardProblems(false), "");
      }
      ++landings;
      ASSERT_EQ(g->boardProblems(true), "") << "right after the landing";
    }
    // Let the run settle (falls, reactions, the end of a lost run).
    for (int f = 0; f < 240; ++f) {
      steps(1);
      ASSERT_EQ(g->boardProblems(false), "");
    }
    eng::Director::instance().reset();
  }
  EXPECT_GT(landings, 150);
  if (soakSeeds()) std::printf("soak: %zu runs, %d landings, the board whole after every one\n", runs.size(), landings);
}

}  // namespace
