// The head-up display in a real play scene: the start display, the multiplier
// marks, the wobble, the coin counter, and leaving the scene.
#include <algorithm>

#include "../play/PlayFixture.h"
#include "engine/core/Director.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"

namespace {

// Adds two helpers to the play scene fixture: one scores without flying a bubble, the other
// collects the multiplier marks from the board.
class HudScene : public PlayScene {
 protected:
  // Goes through the rules of one shot in their order: take the shot, credit 100 points, let the
  // scene evaluate them, then allow the next shot. Without the last call the following shotBubble
  // could be refused. A failed assertion leaves only this helper, not the test that called it.
  static void scoringShot(GameMain* g) {
    ASSERT_TRUE(ScoreRules::shotBubble(in(g).run(), false));
    in(g).run().pendingScore = 100;
    g->checkScore();
    ScoreRules::readyToShot(in(g).run());
  }

  static std::vector<int> marks(const GameMain* g) {
    std::vector<int> out;
    for (RowCol rc : g->boardModel().bubbles) {
      const int e = g->boardModel().at(rc)->extra;
      if (e != ExtraMark::None) out.push_back(e);
    }
    // Sorting makes the result independent of which bubbles received the marks.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Counts direct children only. The start display puts its panel and captions at z order 10, so a
// count of 0 there means that it is gone.
size_t childrenAt(const GameMain* g, int z) {
  size_t n = 0;
  for (const eng::Node* c : g->getChildren()) n += c->getLocalZOrder() == z;
  return n;
}

TEST_F(HudScene, StartDisplayShowsTargetAndLimitAndSettlesThemOnTheBanner) {
  struct Case {
    const char* name;
    // As the cases show, the first number is the limit's amount and the second its type: 0 none, 1
    // time, 2 shots. The third is the target score, which is 0 for a key level.
    const char* header;
    size_t pieces;       // panel and captions
    float numberY;       // -1: no target number
    float limitY;        // -1: no limit counter
  };
  const float s = SCALE_FACTOR, y = static_cast<float>(OFFSET_Y);
  // A number shown alone sits at height 510. With both a target and a limit they move 20 apart
  // from it, to 530 and 490, before scaling and the vertical offset.
  const Case cases[] = {
      {"key, no limit", "0,0,0,1,1000", 0, -1, -1},
      {"score, no limit", "0,0,2000,1,1000", 2, 510 * s + y, -1},
      {"key, time limit", "30,1,0,1,1000", 2, -1, 510 * s + y},
      {"score, shot limit", "30,2,2000,1,1000", 3, 530 * s + y, 490 * s + y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel(41, c.header, {"0|2,0|2,0|2,0|2,8|4,0|2,0|2,0|2,0|2"});
    GameMain* g = play(41);
    EXPECT_EQ(childrenAt(g, 10), c.pieces);
    const bool number = c.numberY >= 0, limit = c.limitY >= 0;
    // A label may be missing or merely hidden; both count as not shown.
    EXPECT_EQ(in(g).targetNumber() != nullptr && in(g).targetNumber()->isVisible(), number);
    EXPECT_EQ(in(g).limitLabel() != nullptr && in(g).limitLabel()->isVisible(), limit);
    if (number) {
      EXPECT_FLOAT_EQ(in(g).targetNumber()->getPositionY(), c.numberY);
      EXPECT_EQ(in(g).targetNumber()->getString(), "2000");
    }
    if (limit) {
      EXPECT_FLOAT_EQ(in(g).limitLabel()->getPositionY(), c.limitY);
      EXPECT_EQ(in(g).limitLabel()->getString(), "30");
    }
    // Long enough for the whole start display to run out, after which the numbers must be in their
    // lasting places.
    steps(240);
    EXPECT_EQ(childrenAt(g, 10), 0u);
    if (number) {
      // It stays under the banner's caption, on the banner, clear of the board below it.
      const eng::Sprite* caption = in(g).targetCaption();
      const eng::Node* banner = caption->getParent();
      // The caption is a child of the banner, so its middle is converted to world coordinates
      // before it is compared with the number's position.
      EXPECT_NEAR(in(g).targetNumber()->getPositionX(),
                  caption->convertToWorldSpace({caption->getContentSize().width / 2, 0}).x, 0.01f);
      const eng::Rect bannerBox = banner->getBoundingBox();
      const eng::Rect numberBox = in(g).targetNumber()->getBoundingBox();
      EXPECT_GE(numberBox.minY(), bannerBox.minY());
      EXPECT_LE(numberBox.maxY(), caption->convertToWorldSpace({0, 0}).y);
      EXPECT_NEAR(in(g).targetNumber()->getScaleX(), 0.225f * s, 1e-4f);
    }
    if (limit) {
      EXPECT_NEAR(in(g).limitLabel()->getPositionX(), in(g).limitPoint().x + 14 * s, 0.01f);
      EXPECT_NEAR(in(g).limitLabel()->getPositionY(), in(g).limitPoint().y - 2 * s, 0.01f);
      // Settled large enough to read at arm's length on its plate.
      EXPECT_NEAR(in(g).limitLabel()->getScaleX(), 1.0f * s, 1e-4f);
    }
  }
}

// On a board that rises at once the launcher is ready long before the start
// display's own time is up: its words and numbers leave the middle of the board
// as play begins, the numbers for their lasting places, instead of floating over
// the bubbles while shots are fired.
TEST_F(HudScene, StartDisplayLeavesTheBoardAsPlayBegins) {
  writeLevel(41, "30,2,2000,1,1000", {"0|2,0|2,0|2,0|2,8|4,0|2,0|2,0|2,0|2"});
  GameMain* g = play(41);
  int frames = 0;
  // Steps one frame at a time so that the moment play begins is known; 600 frames is the point of
  // giving up.
  for (; frames < 600 && !(in(g).touchable() && in(g).currentBubble()); ++frames) steps(1);
  ASSERT_TRUE(in(g).touchable() && in(g).currentBubble());
  // This check and the next guard the test itself: if the display had already ended on its own,
  // the check after 24 more frames would prove nothing.
  ASSERT_GT(childrenAt(g, 10), 0u) << "the display was already gone: nothing to see here";
  ASSERT_LT(frames, 120) << "the board rose too slowly for this test";
  steps(24);
  EXPECT_EQ(childrenAt(g, 10), 0u) << "words of the start display are still over the board";
  EXPECT_NEAR(in(g).targetNumber()->getPositionX(), g->targetDisplayPoint().x, 0.01f);
  EXPECT_NEAR(in(g).targetNumber()->getPositionY(), g->targetDisplayPoint().y, 0.01f);
  EXPECT_NEAR(in(g).limitLabel()->getPositionY(), in(g).limitPoint().y - 2 * SCALE_FACTOR, 0.01f);
}

TEST_F(HudScene, ScoringStreaksPutMarksByLevelAndTarget) {
  struct Case {
    const char* name;
    int level;
    const char* header;
    int shots;
    std::vector<int> marks;
  };
  const int D = ExtraMark::Double, T = ExtraMark::Treble, F = ExtraMark::Five;
  // Marks begin at level 10 with the fifth scoring shot in a row: shots five to seven give Double
  // and the eighth Treble, hence three and one after eight shots. With a time limit on a key
  // level, shots five and six give Five instead. The score target of 90000 is far beyond these
  // shots, so the level does not end midway.
  const Case cases[] = {
      {"level 9 never", 9, "0,0,90000,3,1000", 9, {}},
      {"level 10, four in a row", 10, "0,0,90000,3,1000", 4, {}},
      {"level 10, five to seven double, then treble", 10, "0,0,90000,3,1000", 8, {D, D, D, T}},
      {"key level with a time limit: five seconds", 11, "99,1,0,3,1000", 6, {F, F}},
      {"key level without a limit never", 11, "0,0,0,3,1000", 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel(c.level, c.header, rowsOf(3, kBlueRow));
    GameMain* g = play(c.level);
    untilReady(g);
    for (int i = 0; i < c.shots; ++i) scoringShot(g);
    EXPECT_EQ(marks(g), c.marks);
    // Sprite and model agree.
    for (RowCol rc : g->boardModel().bubbles)
      EXPECT_EQ(g->bubbleAt(rc)->getExtra(), g->boardModel().at(rc)->extra);
  }
}

TEST_F(HudScene, AirBubblesWobbleOnlyOnBoardsOfTenOrMore) {
  const std::string air = "8|1,8|1,8|1,8|1,8|1,8|1,8|1,8|1,8|1";
  // Eight air bubbles are below the limit of ten, six rows of eight are above it.
  for (const auto& [rows, wobbles] : {std::pair{rowsOf(1, air), false}, std::pair{rowsOf(6, air), true}}) {
    SCOPED_TRACE(rows.size());
    writeLevel(6, "0,0,90000," + std::to_string(rows.size()) + ",1000", rows);
    GameMain* g = play(6);
    untilReady(g);
    bool sprung = false;
    for (int i = 0; i < 600 && !sprung; ++i) {
      steps(1);
      // Remembers a wobble once seen, since the action may be over by the next frame.
      for (RowCol rc : g->boardModel().bubbles) sprung = sprung || g->bubbleAt(rc)->getNumberOfRunningActions() > 0;
    }
    EXPECT_EQ(sprung, wobbles);
  }
}

TEST_F(HudScene, CoinsAndBoxesFlyToTheCounterAndAreStored) {
  for (const auto& [variant, coins] : {std::pair{FragileVariant::Coin, 1}, std::pair{FragileVariant::Box, 3}}) {
    SCOPED_TRACE(coins);
    // Set before the scene opens, because the counter takes its first value from the store.
    getDataManager()->setCoin(10);
    writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
    GameMain* g = play(6);
    EXPECT_EQ(in(g).coinLabel()->getString(), "10");
    g->getRewardAnim(variant, {240, 400});
    // After 30 frames the reward is still in flight and nothing is stored. By frame 70 it has
    // arrived, and the store, the run model and the label must agree: 11 for a coin, 13 for a box.
    steps(30);
    EXPECT_EQ(getDataManager()->getCoin(), 10);
    steps(40);
    EXPECT_EQ(getDataManager()->getCoin(), 10 + coins);
    EXPECT_EQ(g->runModel().coinCount, 10 + coins);
    EXPECT_EQ(in(g).coinLabel()->getString(), std::to_string(10 + coins));
  }
}

TEST_F(HudScene, LeavingReplacesTheSceneAndNextLevelMovesTheMapOn) {
  for (bool next : {false, true}) {
    SCOPED_TRACE(next ? "nextLevel" : "exitGame");
    // Both globals outlive a scene, so they are cleared before each pass and again after the loop,
    // to keep one result from passing for the next.
    currScene = 0;
    nLevelState = 0;
    writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
    GameMain* g = play(6);
    untilReady(g);
    if (next) g->nextLevel();
    else g->exitGame();
    steps(1);  // the loading scene takes over; on its first frame it moves on
    EXPECT_EQ(currScene, 1);
    // Both ways out lead to the loading scene, but only nextLevel sets this state.
    EXPECT_EQ(nLevelState, next ? 1 : 0);
    EXPECT_STREQ(eng::Director::instance().runningScene()->className(), "GameLoading");
    // The shared pointer must be cleared when the play scene goes, or later code could reach a
    // scene that no longer exists.
    EXPECT_EQ(GameMain::sharedGameMain(), nullptr);
    eng::Director::instance().reset();  // the loading scene would open a level of its own
  }
  currScene = 0;
  nLevelState = 0;
}

}  // namespace
