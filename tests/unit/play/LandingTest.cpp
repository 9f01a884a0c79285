#include "PlayFixture.h"

#include "engine/nodes/CharMapLabel.h"

namespace {

// The floating numbers of the shot, in the order they were made.
std::vector<std::string> floatingNumbers(const GameMain* g) {
  std::vector<std::string> out;
  for (const eng::Node* n : g->getChildren()) {
    if (n->getLocalZOrder() != 7) continue;
    if (auto* label = dynamic_cast<const eng::CharMapLabel*>(n)) out.push_back(label->getString());
  }
  return out;
}

int boardCount(const GameMain* g) { return static_cast<int>(g->boardModel().bubbles.size()); }

struct LandingCase {
  std::string name;
  std::vector<std::string> rows;
  RowCol aimAt;  // the shot (red) is fired at this cell's centre
  std::vector<std::string> numbers;
  float removed;
  int left;  // bubbles on the board afterwards, the shot included if it stayed
};

TEST_F(PlayScene, LandingClearsGroupsAndDropsWhatHangsFromThem) {
  const LandingCase cases[] = {
      {"a red pair and the shot",
       {"0|1,0|1,0|2,0|2,0|2,0|2,0|2,0|2,0|2"},
       {1, 0},
       {"100", "100", "100"},
       3,
       7},
      {"four reds and the shot, three greens hanging from them",
       {"0|1,0|1,0|1,0|1,0|2,0|2,0|2,0|2,0|2", "0|4,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0",
        "0|4,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0", "0|4,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"},
       {1, 2},
       {"100", "100", "100", "200", "300", "100", "200", "300"},
       8,
       5},
      {"one red beside the shot",
       {"0|1,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2"},
       {1, 0},
       {},
       0,
       10},
  };
  for (const LandingCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel(6, "0,0,90000," + std::to_string(c.rows.size()) + ",1000", c.rows);
    GameMain* g = play(6);
    untilReady(g);
    load(g, BubbleKind::Plain, BubbleColor::Red);
    const int before = g->bubblesInPlay;
    tap(GetPosByRowAndCol(c.aimAt.row, c.aimAt.col));
    EXPECT_EQ(g->gameState, GameState::Flying);
    EXPECT_FALSE(g->touchable);
    steps(30);
    EXPECT_EQ(g->bubblesInPlay, before + 1);
    EXPECT_EQ(floatingNumbers(g), c.numbers);
    EXPECT_FLOAT_EQ(g->removedCount, c.removed);
    EXPECT_EQ(boardCount(g), c.left);
    int total = 0;
    for (const std::string& n : c.numbers) total += std::stoi(n);
    EXPECT_EQ(g->pendingScore, total);
    // Ready for the next shot, and the points counted in.
    steps(40);
    EXPECT_EQ(g->gameState, GameState::Ready);
    EXPECT_TRUE(g->touchable);
    EXPECT_EQ(g->score, total);
    EXPECT_EQ(g->comboCount, total > 0 ? 1 : 0);
    // Sprites and model agree cell for cell.
    for (RowCol rc : g->boardModel().bubbles) {
      const Bubble* b = g->bubbleAt(rc);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->getBubbleColor(), g->boardModel().at(rc)->color);
      EXPECT_EQ(b->getRowIndex(), rc.row);
      // The creep moves sprites and fRise by separate float sums.
      EXPECT_LT(b->getPosition().distance(GetPosByRowAndCol(rc.row, rc.col)), 0.01f);
    }
  }
}

TEST_F(PlayScene, ShotStraightUpAnEmptyColumnLandsInRowZero) {
  writeLevel(6, "0,0,90000,1,1000", {"0|2,0|2,0|0,0|0,0|0,0|0,0|0,0|2,0|2"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Green);
  tap(g->launcherPoint + eng::Vec2{0, 400});
  EXPECT_EQ(g->launcher->getRotation(), 0.0f);
  steps(40);
  const RowCol cell = GetRowColByPos(g->launcherPoint.x, GetPosByRowAndCol(0, 0).y);
  EXPECT_EQ(cell.row, 0);
  ASSERT_NE(g->bubbleAt(cell), nullptr);
  EXPECT_EQ(g->bubbleAt(cell)->getBubbleColor(), BubbleColor::Green);
}

TEST_F(PlayScene, WideAimIsHeldAtSixtyDegrees) {
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  const eng::Vec2 l = g->launcherPoint;
  tap(l + eng::Vec2{230, 230 * 0.364f});  // 70 degrees right of straight up
  EXPECT_FLOAT_EQ(g->launcher->getRotation(), 60.0f);
  const eng::Vec2 aim = designPoint(624, 261) - l;
  EXPECT_NEAR(g->shotDirection.x, aim.x / aim.length(), 1e-5);
  EXPECT_NEAR(g->shotDirection.y, aim.y / aim.length(), 1e-5);
}

TEST_F(PlayScene, ShotThatCutsEverythingLooseDropsTheBoard) {
  // The ceiling holds only the pair; everything else hangs from it.
  writeLevel(6, "0,0,90000,3,1000",
             {"0|1,0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0", "0|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0",
              "0|3,0|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  tap(GetPosByRowAndCol(1, 1));
  steps(30);
  EXPECT_EQ(boardCount(g), 0);
  EXPECT_FLOAT_EQ(g->removedCount, 6);
}

}  // namespace
