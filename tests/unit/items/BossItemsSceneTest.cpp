// The boss, the two items and the pets' removals on a real play scene.
#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/nodes/Sprite.h"
#include "unit/play/PlayFixture.h"

namespace {

class BossItemsScene : public HeardPlayScene {
 protected:
  // A level whose target is 6000 points, on three blue rows.
  GameMain* scoreLevel(int n) {
    writeLevel(n, "0,0,6000,3,1000", rowsOf(3, kBlueRow));
    GameMain* g = play(n);
    untilReady(g);
    return g;
  }

  // The run's progress reaches p percent of the target.
  static void progress(GameMain* g, int percent) {
    in(g).run().score = 6000 * percent / 100;
    g->checkLevel();
  }

  static int captions(const GameMain* g, const std::string& file) {
    const eng::Texture* t = eng::TextureCache::instance().get(file);
    int n = 0;
    for (const eng::Node* c : g->getChildren()) {
      const auto* s = dynamic_cast<const eng::Sprite*>(c);
      n += s && s->getTexture() == t;
    }
    return n;
  }

  static float midX(const eng::Rect& r) { return r.minX() + r.size.width / 2; }
  static eng::Vec2 centreOf(RowCol rc) { return GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col); }

};

TEST_F(BossItemsScene, NoBossOnLevelFive) {
  GameMain* g = scoreLevel(5);
  progress(g, 99);
  EXPECT_FALSE(g->bossFight().isPresent());
}

TEST_F(BossItemsScene, LevelTenBossComesAtHalfWithFiveHitsAndGoesAfterTheLast) {
  GameMain* g = scoreLevel(10);
  progress(g, 49);
  EXPECT_FALSE(g->bossFight().isPresent());
  progress(g, 50);
  ASSERT_TRUE(g->bossFight().isPresent());
  EXPECT_EQ(g->bossFight().hitsLeft(), 5);
  EXPECT_EQ(played(AUDIOS_BOSS), 1);
  for (int left = 4; left >= 1; --left) {
    in(g).boss().takeHit();
    EXPECT_EQ(g->bossFight().hitsLeft(), left);
  }
  in(g).boss().takeHit();
  EXPECT_FALSE(g->bossFight().isPresent());
  EXPECT_TRUE(std::any_of(audio_->calls().begin(), audio_->calls().end(),
                          [](const auto& c) { return c.op == "stopEffect"; }));
  // No more throws once it has gone.
  const size_t bubbles = g->boardModel().bubbles.size();
  steps(200);
  EXPECT_EQ(g->boardModel().bubbles.size(), bubbles);
}

TEST_F(BossItemsScene, BossThrowsABubbleOntoTheBoardEveryOneAndAHalfSeconds) {
  GameMain* g = scoreLevel(10);
  progress(g, 60);
  ASSERT_TRUE(g->bossFight().isPresent());
  const int inPlay = in(g).run().bubblesInPlay;
  const size_t bubbles = g->boardModel().bubbles.size();
  steps(100);  // 1.67 s: thrown at 1.5 s, still on its way
  EXPECT_EQ(g->boardModel().bubbles.size(), bubbles);
  steps(10);  // its 0.25 s flight is over
  ASSERT_EQ(g->boardModel().bubbles.size(), bubbles + 1);
  EXPECT_EQ(in(g).run().bubblesInPlay, inPlay + 1);
  const RowCol thrown = g->boardModel().bubbles.back();
  EXPECT_EQ(thrown.row, 3);  // the empty row below the three level rows
  EXPECT_EQ(g->boardProblems(false), "");
}

TEST_F(BossItemsScene, ShotIntoTheBossIsConsumed) {
  GameMain* g = scoreLevel(10);
  progress(g, 60);
  ASSERT_TRUE(g->bossFight().isPresent());
  // It swims in from the left edge; aim where it will be when the shot gets there.
  for (int i = 0; i < 300 && midX(*g->bossFight().box()) < 150; ++i) steps(1);
  const eng::Rect box = *g->bossFight().box();
  const size_t bubbles = g->boardModel().bubbles.size();
  const float removed = in(g).run().removedCount;
  const int score = in(g).run().score;
  tap({midX(box) + 15, box.minY() + box.size.height / 2});
  steps(30);
  EXPECT_EQ(g->bossFight().hitsLeft(), 4);
  // It neither landed nor matched (the boss may have thrown one meanwhile).
  EXPECT_LE(g->boardModel().bubbles.size(), bubbles + 1);
  EXPECT_GE(g->boardModel().bubbles.size(), bubbles);
  EXPECT_EQ(in(g).run().removedCount, removed + 1);
  EXPECT_EQ(in(g).run().score, score);
  untilReady(g);
}

TEST_F(BossItemsScene, PauseHoldsTheBossAndItsSound) {
  GameMain* g = scoreLevel(10);
  progress(g, 60);
  ASSERT_TRUE(g->bossFight().isPresent());
  steps(10);
  g->menuPause();
  ASSERT_TRUE(bIsPause);
  EXPECT_EQ(audio_->calls().back().op, "stopEffect");
  const eng::Rect held = *g->bossFight().box();
  const size_t bubbles = g->boardModel().bubbles.size();
  steps(200);  // neither swim nor throws
  EXPECT_EQ(*g->bossFight().box(), held);
  EXPECT_EQ(g->boardModel().bubbles.size(), bubbles);
  // The back key presses resume: the press delay and the slide-out, then the run goes on.
  eng::InputDispatcher::instance().backKey();
  steps(30 + 45 + 1);
  EXPECT_FALSE(bIsPause);
  EXPECT_EQ(played(AUDIOS_BOSS), 2);  // its loop starts again
  steps(10);
  EXPECT_NE(*g->bossFight().box(), held);
}

TEST_F(BossItemsScene, WinningRemovesTheBoss) {
  GameMain* g = scoreLevel(10);
  progress(g, 60);
  ASSERT_TRUE(g->bossFight().isPresent());
  in(g).run().score = 6000;
  g->targetDone();
  EXPECT_EQ(in(g).run().gameState, GameState::Won);
  EXPECT_FALSE(g->bossFight().isPresent());
}

TEST_F(BossItemsScene, RestartBringsTheBossBackAtHalf) {
  GameMain* g = scoreLevel(10);
  progress(g, 60);
  ASSERT_TRUE(g->bossFight().isPresent());
  g->restart();
  EXPECT_FALSE(g->bossFight().isPresent());
  untilReady(g);
  progress(g, 55);
  EXPECT_TRUE(g->bossFight().isPresent());
  EXPECT_EQ(g->bossFight().hitsLeft(), 5);
}

TEST_F(BossItemsScene, WaveWithOneLeftRaisesTheBoardOnce) {
  getDataManager()->setWave(1);
  GameMain* g = scoreLevel(1);
  const float before = fRise;
  tap(designPoint(93, 58));
  // The highest it goes: a board this small is pulled back into view afterwards.
  float highest = fRise;
  for (int i = 0; i < 60; ++i) {
    steps(1);
    highest = std::max(highest, fRise);
  }
  const float diameters = (highest - before) / (2 * BUBBLE_RADIUS);
  EXPECT_GT(diameters, 3.8f);
  EXPECT_LT(diameters, 4.2f);
  EXPECT_EQ(g->itemBar().waveCount(), 0);
  EXPECT_EQ(getDataManager()->getWave(), 0);
  EXPECT_EQ(played(AUDIOS_BUMPER), 1);
  const float after = fRise;
  tap(designPoint(93, 58));
  for (int i = 0; i < 60; ++i) {
    steps(1);
    EXPECT_LE(fRise, after + 0.01f);
  }
  EXPECT_EQ(played(AUDIOS_BUMPER), 1);  // only the click
}

TEST_F(BossItemsScene, FireballFliesItsPathAndExplodes) {
  getDataManager()->setFire(1);
  GameMain* g = scoreLevel(1);
  const std::vector<int> wasCurrent{in(g).currentBubble()->getBubbleType(), in(g).currentBubble()->getBubbleColor()};
  tap(designPoint(425, 50));
  steps(20);
  ASSERT_EQ(in(g).run().gameState, GameState::Fireball);
  EXPECT_EQ(in(g).currentBubble()->getBubbleType(), BubbleKind::Fireball);
  EXPECT_EQ(in(g).nextBubble()->getBubbleType(), wasCurrent[0]);  // the launcher's bubble comes next
  EXPECT_EQ(in(g).nextBubble()->getBubbleColor(), wasCurrent[1]);
  EXPECT_EQ(g->itemBar().fireCount(), 0);
  EXPECT_EQ(getDataManager()->getFire(), 0);

  // Blocked: a bubble's cell, and a point above the board's top edge.
  tap(centreOf({1, 4}));
  tap({240, 650});
  EXPECT_EQ(captions(g, TXT_BLOCKED), 2);
  EXPECT_EQ(in(g).run().gameState, GameState::Fireball);
  EXPECT_TRUE(g->itemBar().firePath().empty());

  const RowCol target{3, 4};
  tap(centreOf(target));
  const std::vector<AStarItem>& path = g->itemBar().firePath();
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ((RowCol{path.front().row, path.front().col}), target);
  const RowCol launcherCell = GetRowColByPos(sceneGeometry(), in(g).launcherPoint());
  EXPECT_EQ((RowCol{path.back().row, path.back().col}), (RowCol{launcherCell.row - 1, launcherCell.col}));
  steps(24);  // 0.4 s: still on its way
  EXPECT_EQ(in(g).run().gameState, GameState::Fireball);
  EXPECT_TRUE(g->boardModel().occupied({2, 4}));
  steps(12);  // past 0.5 s: landed and exploded
  EXPECT_FALSE(g->boardModel().occupied({2, 4}));
  EXPECT_EQ(played(AUDIOS_FIRE_EXPLODE), 1);
  untilReady(g);
  EXPECT_EQ(in(g).run().gameState, GameState::Ready);
  EXPECT_EQ(g->boardProblems(false), "");
}

TEST_F(BossItemsScene, ThrowIntoTheFireballsCellIsDropped) {
  getDataManager()->setFire(1);
  GameMain* g = scoreLevel(1);
  tap(designPoint(425, 50));
  steps(20);
  ASSERT_EQ(in(g).run().gameState, GameState::Fireball);
  tap(centreOf({3, 4}));
  ASSERT_FALSE(g->itemBar().firePath().empty());
  EXPECT_EQ(g->itemBar().fireTarget(), (RowCol{3, 4}));
  steps(5);
  const size_t bubbles = g->boardModel().bubbles.size();
  g->addThrownBubble({3, 4}, BubbleColor::Red);  // a boss throw arriving there meanwhile
  EXPECT_EQ(g->boardModel().bubbles.size(), bubbles);
  g->addThrownBubble({3, 0}, BubbleColor::Red);  // anywhere else it lands
  EXPECT_EQ(g->boardModel().bubbles.size(), bubbles + 1);
  steps(40);
  EXPECT_EQ(played(AUDIOS_FIRE_EXPLODE), 1);
  EXPECT_EQ(g->itemBar().fireTarget(), NO_CELL);
}

TEST_F(BossItemsScene, FireballToAnEnclosedCellIsBlocked) {
  getDataManager()->setFire(1);
  // A hole in the middle row, ringed by bubbles.
  writeLevel(1, "0,0,6000,3,1000", {kBlueRow, "0|2,0|2,0|2,0|2,0|0,0|2,0|2,0|2,0|2", kBlueRow});
  GameMain* g = play(1);
  untilReady(g);
  tap(designPoint(425, 50));
  steps(20);
  ASSERT_EQ(in(g).run().gameState, GameState::Fireball);
  tap(centreOf({1, 4}));
  EXPECT_EQ(captions(g, TXT_BLOCKED), 1);
  EXPECT_EQ(in(g).run().gameState, GameState::Fireball);
  EXPECT_TRUE(g->itemBar().firePath().empty());
}

TEST_F(BossItemsScene, LandingBombSoundsItsExplosionOnly) {
  GameMain* g = scoreLevel(1);
  load(g, BubbleKind::Bomb, 1);
  audio_->clearCalls();
  tap({240, 600});
  untilReady(g);
  EXPECT_EQ(played(AUDIOS_BOMB_EXPLODE), 1);
  EXPECT_EQ(played(AUDIOS_HIT_BUBBLE), 0);
}

TEST_F(BossItemsScene, PetRemovalThatTakesTheKeyWinsTheLevel) {
  writeLevel(1, "0,0,0,2,1000", {"0|1,0|3,0|5,8|4,0|6,0|1,0|3,0|5,0|6", kBlueRow});
  GameMain* g = play(1);
  untilReady(g);
  g->removeWithPet({{0, 3}}, false);
  EXPECT_EQ(in(g).run().gameState, GameState::Won);
}

TEST_F(BossItemsScene, PetRemovalScoresOnlyWhatFalls) {
  // Row 1 hangs from row 0 only through column 4.
  writeLevel(1, "0,0,90000,2,1000", {"0|0,0|0,0|0,0|0,0|1,0|0,0|0,0|0,0|0", kBlueRow});
  GameMain* g = play(1);
  untilReady(g);
  g->removeWithPet({{0, 4}}, false);
  EXPECT_TRUE(g->boardModel().bubbles.empty());
  EXPECT_EQ(in(g).run().removedCount, 9);  // the nine that fell, not the one the pet took
  steps(120);
  EXPECT_GT(in(g).run().score, 0);
}

TEST_F(BossItemsScene, HandOverRefusesShotsAndLoadsThePetsBubble) {
  GameMain* g = scoreLevel(1);
  Bubble* wasCurrent = in(g).currentBubble();
  eng::Node* carrier = eng::Sprite::create(BUBBLE_BOMB);
  g->addChild(carrier, 17);
  bool loaded = false;
  ASSERT_TRUE(g->handOverBubble(carrier, BubbleKind::Bomb, 1, [&](bool l) { loaded = l; }));
  EXPECT_FALSE(g->handOverBubble(carrier, BubbleKind::Bomb, 1, [](bool) {}));  // one at a time
  steps(3);
  const int inPlay = in(g).run().bubblesInPlay;
  tap({240, 600});
  steps(2);
  EXPECT_EQ(in(g).run().gameState, GameState::Ready);
  EXPECT_EQ(in(g).run().bubblesInPlay, inPlay);  // no shot left the launcher
  steps(10);
  EXPECT_TRUE(loaded);
  ASSERT_NE(in(g).currentBubble(), nullptr);
  EXPECT_EQ(in(g).currentBubble()->getBubbleType(), BubbleKind::Bomb);
  EXPECT_EQ(in(g).nextBubble(), wasCurrent);  // the launcher's bubble comes next; the next one is gone
  tap({240, 600});
  steps(2);
  EXPECT_EQ(in(g).run().gameState, GameState::Flying);
}

TEST_F(BossItemsScene, RestartTakesAHandOverBack) {
  GameMain* g = scoreLevel(1);
  eng::Node* carrier = eng::Sprite::create(BUBBLE_BOMB);
  g->addChild(carrier, 17);
  int calls = 0;
  bool loaded = true;
  ASSERT_TRUE(g->handOverBubble(carrier, BubbleKind::Bomb, 1, [&](bool l) { ++calls; loaded = l; }));
  g->restart();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(g->handingOver());
  steps(20);
  EXPECT_EQ(calls, 1);  // the carrier's flight is over for good
}

}  // namespace
