// Keys and game controllers at the launcher reach play through the finger's rules.
#include <cmath>

#include "PlayFixture.h"
#include "shell/AppShell.h"

namespace {

TEST_F(PlayScene, KeyedTurnsMoveTheLauncherWithinItsLimits) {
  writeLevel(6, "0,0,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  struct Case {
    float turn, expected;
  };
  // Turns add up, as the launcher is not reset between cases: -1.5 - 20 gives -21.5, adding 100
  // would give 78.5 and is held at 60, and -200 from there is held at -60.
  const Case cases[] = {{-1.5f, -1.5f}, {-20, -21.5f}, {100, 60}, {5, 60}, {-200, -60}, {30.25f, -29.75f}};
  for (const Case& c : cases) {
    // A turn the limit swallows whole, such as 5 more at 60, still counts as taken.
    EXPECT_TRUE(g->turnLauncher(c.turn));
    EXPECT_NEAR(in(g).launcher()->getRotation(), c.expected, 1e-3) << "after turning " << c.turn;
  }
}

TEST_F(PlayScene, AKeyedShotFliesWhereTheLauncherPoints) {
  writeLevel(6, "0,0,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  Bubble* shot = in(g).currentBubble();
  appTurnLauncher(-20);
  appFireLauncher();
  EXPECT_EQ(in(g).run().gameState, GameState::Flying);
  // Angles run from straight up, positive to the right, so x is the sine and y the cosine: -20
  // degrees gives about (-0.34, 0.94).
  EXPECT_NEAR(in(g).shotDirection().x, std::sin(-20 * 3.14159265f / 180), 1e-3);
  EXPECT_NEAR(in(g).shotDirection().y, std::cos(-20 * 3.14159265f / 180), 1e-3);
  // In flight the launcher takes no keys: no turn, no second shot.
  EXPECT_FALSE(g->turnLauncher(10));
  EXPECT_NEAR(in(g).launcher()->getRotation(), -20, 1e-3);
  steps(3);
  const eng::Vec2 flying = shot->getPosition();
  EXPECT_LT(flying.x, in(g).launcherPoint().x);
  appFireLauncher();
  EXPECT_EQ(in(g).currentBubble(), shot);
}

TEST_F(PlayScene, TheSwapKeySwapsAsATapBesideTheLauncherDoes) {
  writeLevel(6, "0,0,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  // Both pointers are taken before the key, so the checks show the same two bubbles changing
  // places, not new ones of equal colour.
  Bubble* launcherBubble = in(g).currentBubble();
  Bubble* waiting = in(g).nextBubble();
  appSwapLauncher();
  steps(12);
  EXPECT_EQ(in(g).currentBubble(), waiting);
  EXPECT_EQ(in(g).nextBubble(), launcherBubble);
  // While the run is paused nothing moves.
  bIsPause = true;
  EXPECT_FALSE(g->turnLauncher(5));
  appSwapLauncher();
  appFireLauncher();
  // These frames give a swap or shot wrongly accepted during the pause time to show.
  steps(12);
  bIsPause = false;
  EXPECT_EQ(in(g).currentBubble(), waiting);
  EXPECT_EQ(in(g).run().gameState, GameState::Ready);
}

TEST(PlayControls, OutsidePlayTheKeysDoNothing) {
  // With a scene alive the calls below would act on it, so the test stops here; otherwise
  // returning without a crash is the whole check.
  ASSERT_EQ(GameMain::sharedGameMain(), nullptr);
  appTurnLauncher(10);
  appFireLauncher();
  appSwapLauncher();
}

}  // namespace
