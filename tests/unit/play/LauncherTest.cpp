/*
 * Checks what the launcher deals and how its two bubbles change places. The roll table is tested
 * as a plain function of level and roll. The other tests write a level file and start a scene, and
 * those about deals draw hundreds of them, because getNextColor makes its own rolls. Where a kind
 * has to come up, a flag records it, so a loop that never met it fails.
 */
#include "PlayFixture.h"

namespace {

using K = DealtKind;

TEST(LauncherOdds, RollsByLevel) {
  struct Case {
    int level, roll;
    DealtKind kind;
  };
  // Ranges are probed at their edges, since a shifted threshold shows only there: at level 2, roll
  // 11 is still a bomb and 12 already steel.
  const Case cases[] = {
      // levels 1-2 (and below 1)
      {0, 5, K::Rainbow}, {1, 0, K::Rainbow}, {1, 5, K::Rainbow}, {2, 6, K::Bomb}, {2, 11, K::Bomb},
      {2, 12, K::Steel}, {2, 15, K::Steel}, {2, 16, K::Plain}, {1, 99, K::Plain},
      // level 3
      {3, 3, K::Rainbow}, {3, 4, K::Bomb}, {3, 5, K::Bomb}, {3, 6, K::Steel}, {3, 7, K::Steel}, {3, 8, K::Plain},
      // levels 4-15
      {4, 4, K::Rainbow}, {4, 5, K::Bomb}, {4, 9, K::Bomb}, {4, 10, K::Steel}, {15, 13, K::Steel},
      {4, 14, K::Dual}, {15, 21, K::Dual}, {15, 22, K::Plain},
      // levels 16-25
      {16, 21, K::Dual}, {16, 22, K::Mystery}, {25, 27, K::Mystery}, {25, 28, K::Plain},
      // levels 26-35
      {26, 4, K::Rainbow}, {26, 5, K::Bomb}, {26, 8, K::Bomb}, {26, 9, K::Steel}, {26, 12, K::Steel},
      {26, 13, K::Dual}, {35, 20, K::Dual}, {35, 21, K::Mystery}, {35, 26, K::Mystery},
      {35, 27, K::ColorChange}, {35, 32, K::ColorChange}, {35, 33, K::Plain},
      // 36 and above
      {36, 3, K::Rainbow}, {36, 4, K::Bomb}, {36, 7, K::Bomb}, {36, 8, K::Steel}, {110, 10, K::Steel},
      {110, 11, K::Dual}, {110, 18, K::Dual}, {110, 19, K::Mystery}, {110, 24, K::Mystery},
      {110, 25, K::ColorChange}, {110, 30, K::ColorChange}, {110, 31, K::Plain}, {110, 99, K::Plain},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameMain::dealtKindFor(c.level, c.roll), c.kind) << "level " << c.level << " roll " << c.roll;
  }
}

TEST_F(PlayScene, DealsOnlyTheVisibleColours) {
  // At level 40 the table gives dual bubbles 8 rolls in 100 (11 to 18), so about 32 of the 400
  // deals would be dual if the colour count were ignored.
  writeLevel(40, "0,0,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(40);
  // Count and list go together: the first colorCount entries are the visible colours, and -1 fills
  // the unused slots.
  in(g).colorCount() = 1;
  in(g).colorList() = {3, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < 400; ++i) {
    const std::vector<int> dealt = g->getNextColor();
    ASSERT_GE(dealt.size(), 2u);
    ASSERT_NE(dealt[0], BubbleKind::Dual) << "a dual bubble needs two visible colours";
    if (dealt[0] == BubbleKind::Plain && dealt[1] <= 7) {
      EXPECT_EQ(dealt[1], 3);
    }
    if (dealt[0] == BubbleKind::ColorChange) {
      EXPECT_EQ(dealt[1], 3);
    }
  }
  // With nothing visible yet, every colour comes up.
  in(g).colorCount() = 0;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(g->getBasicColor());
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  // Two visible colours: a dual bubble carries both.
  in(g).colorCount() = 2;
  in(g).colorList() = {2, 5, -1, -1, -1, -1, -1};
  bool dual = false;
  for (int i = 0; i < 400; ++i) {
    const std::vector<int> dealt = g->getNextColor();
    if (dealt[0] != BubbleKind::Dual) continue;
    dual = true;
    ASSERT_EQ(dealt.size(), 3u);
    EXPECT_NE(dealt[1], dealt[2]);
    // With the inequality above, this leaves only 2 and 5, in either order.
    EXPECT_TRUE((dealt[1] == 2 || dealt[1] == 5) && (dealt[2] == 2 || dealt[2] == 5));
  }
  EXPECT_TRUE(dual);
}

TEST_F(PlayScene, NoSteelWhileTheKeyIsOnScreen) {
  // Level 2 deals steel on 4 rolls in 100; a key in the lowest row is on screen.
  writeLevel(2, "0,0,0,2,1000", {kBlueRow, "0|2,0|2,0|2,0|2,8|4,0|2,0|2,0|2,0|2"});
  GameMain* g = play(2);
  untilReady(g);
  ASSERT_EQ(in(g).topRow(), 0);
  // If the key were ignored, 500 deals would bring about 20 steels, so meeting none is no
  // accident.
  for (int i = 0; i < 500; ++i) ASSERT_NE(g->getNextColor()[0], BubbleKind::Steel);

  // Without a key the key cell is (0, 0): left empty, steel comes again.
  writeLevel(2, "0,0,2000,2,1000", {"0|0,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2", kBlueRow});
  g = play(2);
  untilReady(g);
  bool steel = false;
  // Stops at the first steel. The whole deal is compared, so it must be exactly two values, the
  // kind and a 1.
  for (int i = 0; i < 500 && !steel; ++i) steel = g->getNextColor() == std::vector<int>{BubbleKind::Steel, 1};
  EXPECT_TRUE(steel);
}

TEST_F(PlayScene, TwoSwapsGiveTheOrderBack) {
  writeLevel(6, "0,0,2000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(6);
  untilReady(g);
  // Both pointers are kept from before the swap, so the checks follow the bubbles themselves and
  // not their colours, which may be equal.
  Bubble* launcherBubble = in(g).currentBubble();
  Bubble* waiting = in(g).nextBubble();
  ASSERT_NE(waiting, nullptr);
  tap(in(g).swapArea().origin + eng::Vec2{in(g).swapArea().size.width / 2, in(g).swapArea().size.height / 2});
  EXPECT_FALSE(in(g).touchable());  // off for the jump
  steps(12);
  EXPECT_TRUE(in(g).touchable());
  EXPECT_EQ(in(g).currentBubble(), waiting);
  EXPECT_EQ(in(g).nextBubble(), launcherBubble);
  EXPECT_EQ(in(g).currentBubble()->getPosition(), in(g).launcherPoint());
  EXPECT_FLOAT_EQ(in(g).nextBubble()->getScale(), 0.8f);

  tap(in(g).swapArea().origin + eng::Vec2{5, 5});
  steps(12);
  EXPECT_EQ(in(g).currentBubble(), launcherBubble);
  EXPECT_EQ(in(g).nextBubble(), waiting);
  EXPECT_EQ(in(g).nextBubble()->getPosition(), in(g).waitingPoint());
}

}  // namespace
