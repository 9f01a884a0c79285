#include "PlayFixture.h"

#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/DrawNode.h"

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
      {"a whole ceiling row of reds",
       {"0|1,0|1,0|1,0|1,0|1,0|1,0|1,0|1,0|1"},
       {1, 4},
       {"100", "100", "100", "200", "300", "400", "500", "600", "700", "800"},
       10,
       0},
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
    const int before = g->runModel().bubblesInPlay;
    tap(GetPosByRowAndCol(sceneGeometry(), c.aimAt.row, c.aimAt.col));
    EXPECT_EQ(g->runModel().gameState, GameState::Flying);
    EXPECT_FALSE(in(g).touchable());
    steps(30);
    EXPECT_EQ(g->runModel().bubblesInPlay, before + 1);
    EXPECT_EQ(floatingNumbers(g), c.numbers);
    EXPECT_FLOAT_EQ(g->runModel().removedCount, c.removed);
    EXPECT_EQ(boardCount(g), c.left);
    int total = 0;
    for (const std::string& n : c.numbers) total += std::stoi(n);
    EXPECT_EQ(g->runModel().pendingScore, total);
    // Ready for the next shot, and the points counted in.
    steps(40);
    EXPECT_EQ(g->runModel().gameState, GameState::Ready);
    EXPECT_TRUE(in(g).touchable());
    EXPECT_EQ(g->runModel().score, total);
    EXPECT_EQ(g->runModel().comboCount, total > 0 ? 1 : 0);
    // Sprites and model agree cell for cell.
    for (RowCol rc : g->boardModel().bubbles) {
      const Bubble* b = g->bubbleAt(rc);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->getBubbleColor(), g->boardModel().at(rc)->color);
      EXPECT_EQ(b->getRowIndex(), rc.row);
      // Ripple and creep leave sprites a little off centre, never out of their cells.
      EXPECT_EQ(GetRowColByPos(sceneGeometry(), b->getPosition()), rc);
    }
  }
}

TEST_F(PlayScene, ShotStraightUpAnEmptyColumnLandsInRowZero) {
  writeLevel(6, "0,0,90000,1,1000", {"0|2,0|2,0|0,0|0,0|0,0|0,0|0,0|2,0|2"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Green);
  tap(in(g).launcherPoint() + eng::Vec2{0, 400});
  EXPECT_EQ(in(g).launcher()->getRotation(), 0.0f);
  steps(40);
  const RowCol cell = GetRowColByPos(sceneGeometry(), in(g).launcherPoint().x, GetPosByRowAndCol(sceneGeometry(), 0, 0).y);
  EXPECT_EQ(cell.row, 0);
  ASSERT_NE(g->bubbleAt(cell), nullptr);
  EXPECT_EQ(g->bubbleAt(cell)->getBubbleColor(), BubbleColor::Green);
}

TEST_F(PlayScene, WideAimIsHeldAtSixtyDegrees) {
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  const eng::Vec2 l = in(g).launcherPoint();
  tap(l + eng::Vec2{230, 230 * 0.364f});  // 70 degrees right of straight up
  EXPECT_FLOAT_EQ(in(g).launcher()->getRotation(), 60.0f);
  const eng::Vec2 aim = designPoint(624, 261) - l;
  EXPECT_NEAR(in(g).shotDirection().x, aim.x / aim.length(), 1e-5);
  EXPECT_NEAR(in(g).shotDirection().y, aim.y / aim.length(), 1e-5);
}

TEST_F(PlayScene, AimLineFollowsTheFingerWhileSwitchedOn) {
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  auto& input = eng::InputDispatcher::instance();
  in(g).aimLineOn() = true;
  const eng::Vec2 finger = in(g).launcherPoint() + eng::Vec2{-100, 300};
  input.touchBegan(finger);
  auto* line = dynamic_cast<eng::DrawNode*>(g->getChildByTag(GameMain::kTagAimLine));
  ASSERT_NE(line, nullptr);
  const size_t dots = BoardRules::aimLinePoints(sceneGeometry(), g->boardModel(), in(g).launcherPoint(), finger).size();
  EXPECT_GT(dots, 10u);
  EXPECT_FALSE(line->triangles().empty());
  EXPECT_NEAR(in(g).launcher()->getRotation(), BoardRules::directionAngle(finger - in(g).launcherPoint()), 1e-4);
  // Switched off, the next move takes the line away; aiming below the limit turns nothing.
  in(g).aimLineOn() = false;
  const float turned = in(g).launcher()->getRotation();
  input.touchMoved(in(g).launcherPoint() + eng::Vec2{-230, 84});  // 70 degrees left
  EXPECT_EQ(g->getChildByTag(GameMain::kTagAimLine), nullptr);
  EXPECT_EQ(in(g).launcher()->getRotation(), turned);
  input.touchCancelled();
}

TEST_F(PlayScene, ShotThatCutsEverythingLooseDropsTheBoard) {
  // The ceiling holds only the pair; everything else hangs from it.
  writeLevel(6, "0,0,90000,3,1000",
             {"0|1,0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0", "0|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0",
              "0|3,0|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  tap(GetPosByRowAndCol(sceneGeometry(), 1, 1));
  steps(30);
  EXPECT_EQ(boardCount(g), 0);
  EXPECT_FLOAT_EQ(g->runModel().removedCount, 6);
}

// Every cell of the model has its sprite, placed in it, and no sprite is left without a cell.
void expectSpritesMatchModel(const GameMain* g) {
  int sprites = 0;
  for (int row = 0; row < BOARD_ROWS; ++row) {
    for (int col = 0; col < BOARD_COLS; ++col) {
      const Bubble* b = g->bubbleAt({row, col});
      const BoardCell* c = g->boardModel().at({row, col});
      ASSERT_EQ(b != nullptr, !c->empty()) << row << "," << col;
      if (!b) continue;
      ++sprites;
      EXPECT_EQ(b->getBubbleType(), c->kind);
      EXPECT_EQ(b->getBubbleColor(), c->color);
      EXPECT_EQ(b->getParent(), g);
    }
  }
  EXPECT_EQ(sprites, static_cast<int>(g->boardModel().bubbles.size()));
}

TEST_F(PlayScene, SteelGoesThroughAndIsRemovedItself) {
  // Three full rows; the steel ball flies straight up through the middle.
  writeLevel(6, "0,0,90000,3,1000", rowsOf(3, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Steel, 1);
  tap(in(g).launcherPoint() + eng::Vec2{0, 300});
  steps(40);
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
  EXPECT_GT(in(g).clearCount(), 2);
  const int left = static_cast<int>(g->boardModel().bubbles.size());
  // What steel destroyed, the ball itself and what fell count as removed.
  EXPECT_FLOAT_EQ(g->runModel().removedCount, static_cast<float>(27 - left + 1));
  for (RowCol rc : g->boardModel().bubbles) EXPECT_NE(g->boardModel().at(rc)->kind, BubbleKind::Steel);
  expectSpritesMatchModel(g);
  // Destroyed by steel: 100, 200, 300 ... by the order they were hit.
  const std::vector<std::string> numbers = floatingNumbers(g);
  ASSERT_GE(numbers.size(), 3u);
  EXPECT_EQ(numbers[0], "100");
  EXPECT_EQ(numbers[1], "200");
  EXPECT_EQ(numbers[2], "300");
}

TEST_F(PlayScene, BlackHoleSwallowsTheShot) {
  writeLevel(6, "0,0,90000,1,1000", {"0|2,0|2,0|2,0|2,11|3,0|2,0|2,0|2,0|2"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  const int before = g->runModel().bubblesInPlay;
  tap(GetPosByRowAndCol(sceneGeometry(), 0, 4) - eng::Vec2{0, 100});
  steps(30);
  EXPECT_EQ(g->runModel().gameState, GameState::Ready);
  EXPECT_EQ(g->boardModel().bubbles.size(), 9u);
  EXPECT_EQ(g->runModel().bubblesInPlay, before + 1);
  EXPECT_FLOAT_EQ(g->runModel().removedCount, 0);
  expectSpritesMatchModel(g);
}

TEST_F(PlayScene, SplitAndDyeReactionsShowOnTheSprites) {
  // A split (blue) and a dye (green) bubble on the ceiling, with plain reds beside the dye.
  writeLevel(6, "0,0,90000,1,1000", {"0|1,2|2,0|0,0|0,0|0,0|1,3|4,0|1,0|0"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Yellow);
  const int before = g->runModel().bubblesInPlay;
  tap(GetPosByRowAndCol(sceneGeometry(), 1, 1));
  steps(40);
  expectSpritesMatchModel(g);
  const BoardModel& m = g->boardModel();
  ASSERT_EQ(m.at({0, 1})->kind, BubbleKind::Plain) << "the split bubble reacted";
  const int made = g->runModel().bubblesInPlay - before - 1;
  EXPECT_GT(made, 0);
  EXPECT_EQ(static_cast<int>(m.bubbles.size()), 5 + 1 + made);

  load(g, BubbleKind::Plain, BubbleColor::Yellow);
  tap(GetPosByRowAndCol(sceneGeometry(), 1, 6));
  steps(40);
  expectSpritesMatchModel(g);
  ASSERT_EQ(m.at({0, 6})->kind, BubbleKind::Plain) << "the dye bubble reacted";
  for (RowCol rc : {RowCol{0, 5}, RowCol{0, 7}}) {
    EXPECT_EQ(m.at(rc)->color, BubbleColor::Green);
    EXPECT_EQ(g->bubbleAt(rc)->getTexture(), eng::TextureCache::instance().get("Bubble/Bubble_Green.png"));
  }
}

TEST_F(PlayScene, CoinAndBoxPoppedOnTheWayPayIntoTheStore) {
  // A coin and a box hang low in the shot's column, blues on the ceiling above them.
  writeLevel(6, "0,0,90000,3,1000", {kBlueRow, "0|0,0|0,0|0,8|2,0|0,0|0,0|0,0|0,0|0",
                                     "0|0,0|0,0|0,8|3,0|0,0|0,0|0,0|0,0|0"});
  GameMain* g = play(6);
  untilReady(g);
  const int coinsBefore = getDataManager()->getCoin();
  tap(GetPosByRowAndCol(sceneGeometry(), 2, 3) - eng::Vec2{0, 100});
  steps(90);
  EXPECT_FALSE(g->boardModel().occupied({1, 3}));
  EXPECT_FALSE(g->boardModel().occupied({2, 3}));
  EXPECT_EQ(g->runModel().coinCount, coinsBefore + 4);
  EXPECT_EQ(getDataManager()->getCoin(), coinsBefore + 4);
}

TEST_F(PlayScene, ShotIntoTheKeyWinsAndTheBoardFalls) {
  writeLevel(6, "0,0,0,2,1000", {"0|2,0|2,0|0,0|0,8|4,0|0,0|0,0|2,0|2", "0|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|3"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Red);
  tap(GetPosByRowAndCol(sceneGeometry(), 0, 4) - eng::Vec2{0, 200});
  steps(30);
  EXPECT_EQ(g->runModel().gameState, GameState::Won);
  EXPECT_TRUE(g->boardModel().bubbles.empty());
  // The key and the bubbles that fell afterwards (the shot among them).
  EXPECT_FLOAT_EQ(g->runModel().removedCount, 8);
  EXPECT_FALSE(g->isUpdateScheduled());
}

}  // namespace
