#include "PlayFixture.h"

#include "engine/audio/Audio.h"

namespace {

TEST_F(PlayScene, ClockStartsWhenGoHasFinished) {
  // Two rows rise at once, so "Go" grows and shrinks in the first 1.75 s.
  writeLevel(30, "10,1,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(30);
  steps(100);
  EXPECT_EQ(g->limitLeft, 10);
  steps(70);
  EXPECT_EQ(g->limitLeft, 9);
  steps(60);
  EXPECT_EQ(g->limitLeft, 8);
}

TEST_F(PlayScene, RowCheckComesFourTenthsOfASecondAfterTheLanding) {
  writeLevel(6, "0,0,90000,1,1000", {"0|2,0|2,0|2,0|5,0|5,0|5,0|2,0|2,0|2"});
  GameMain* g = play(6);
  untilReady(g);
  load(g, BubbleKind::Plain, BubbleColor::Yellow);
  tap(g->launcherPoint + eng::Vec2{0, 300});
  int frames = 0;
  while (g->gameState == GameState::Flying && frames < 100) {
    steps(1);
    ++frames;
  }
  ASSERT_EQ(g->gameState, GameState::Ready);
  EXPECT_EQ(g->colorCount, 0);
  steps(20);
  EXPECT_EQ(g->colorCount, 0);
  steps(10);
  ASSERT_EQ(g->colorCount, 3);
  EXPECT_EQ(g->colorList, (std::array<int, 7>{2, 5, 7, -1, -1, -1, -1}));
}

TEST_F(PlayScene, ReachingTheDeadLineDropsTheWholeBoard) {
  writeLevel(6, "0,0,90000,3,1000", rowsOf(3, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  const int onBoard = static_cast<int>(g->boardModel().bubbles.size());
  ASSERT_EQ(onBoard, 27);
  // A quick drop that takes the lowest row to the dead line.
  const float lowest = g->bubbleAt({2, 0})->getPositionY();
  g->dropRemaining = lowest - g->deadLinePoint.y;
  g->dropForType(2);
  steps(40);
  EXPECT_EQ(g->gameState, GameState::Failed);
  EXPECT_TRUE(g->boardModel().bubbles.empty());
  EXPECT_EQ(g->currentBubble, nullptr);
  EXPECT_GT(g->endFallTime, 1.0f);
  // A lost run takes no shots.
  tap(g->launcherPoint + eng::Vec2{0, 300});
  EXPECT_EQ(g->gameState, GameState::Failed);
  EXPECT_FALSE(g->isUpdateScheduled());
}

TEST_F(PlayScene, ShotSoundsAndTheWallRebound) {
  auto audio = std::make_unique<eng::RecordingAudio>();
  eng::RecordingAudio* rec = audio.get();
  eng::Audio::install(std::move(audio));
  writeLevel(6, "0,0,90000,1,1000", {kBlueRow});
  GameMain* g = play(6);
  untilReady(g);
  rec->clearCalls();
  // Far to the left: the shot meets the left wall before the board.
  tap({20, 200});
  bool rebounded = false;
  for (int i = 0; i < 60 && g->gameState == GameState::Flying; ++i) {
    const float before = g->shotDirection.x;
    steps(1);
    if (before < 0 && g->shotDirection.x > 0) rebounded = true;
  }
  EXPECT_TRUE(rebounded);
  std::vector<std::string> effects;
  for (const auto& c : rec->calls())
    if (c.op == "playEffect") effects.push_back(c.file);
  ASSERT_GE(effects.size(), 3u);
  EXPECT_EQ(effects[0], "audios/shoot.ogg");
  EXPECT_EQ(effects[1], "audios/hit_wall.ogg");
  EXPECT_NE(std::find(effects.begin(), effects.end(), "audios/hit_bubble.ogg"), effects.end());
  eng::Audio::install(std::make_unique<eng::RecordingAudio>());
}

}  // namespace
