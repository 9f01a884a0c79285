/*
 * Checks single bubbles apart from any level: creation turns a list of kind, variant and sometimes
 * a second colour into an image, an anchor and flags, and later tests watch effects, moves and
 * recolouring over time. The creation tests read a new bubble straight away. The animated ones
 * first add it to a scene the director runs, then advance frames with steps() before looking at
 * rotation, opacity or position.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/nodes/CharMapLabel.h"

namespace {

// The tests compare texture pointers, so they rely on the cache giving back the same object each
// time a file name is asked for.
const eng::Texture* image(const std::string& file) { return eng::TextureCache::instance().get(file); }

// Bubbles need only the textures; the play scene is not made.
using BubbleRecord = PlayScene;

TEST_F(BubbleRecord, ImageOfEachKindAndVariant) {
  // Each data list is kind, then variant. Three unrelated pairs, 0/0, 10/1 and 6/5, share
  // Mark_Death.png, so that image alone does not tell the kind.
  struct Case {
    std::vector<int> data;
    const char* file;
  };
  const Case cases[] = {
      {{0, 1}, "Bubble/Bubble_Red.png"},          {{0, 9}, "Bubble/Bubble_Rainbow.png"},
      {{0, 8}, "Bubble/Bubble_Mystery.png"},      {{0, 0}, "Bubble/Mark_Death.png"},
      {{10, 1}, "Bubble/Mark_Death.png"},         {{1, 7}, "Bubble/Bubble_Change_Yellow.png"},
      {{2, 3}, "Bubble/Bubble_Split_Cyan.png"},   {{3, 4}, "Bubble/Bubble_Dye_Green.png"},
      {{5, 1}, "Bubble/Bubble_Air.png"},          {{6, 4}, "Bubble/Wall_Diamond.png"},
      {{6, 5}, "Bubble/Mark_Death.png"},          {{7, 1}, "Bubble/Mark_Rise.png"},
      {{8, 4}, "Bubble/Bubble_Key.png"},          {{9, 3}, "Bubble/Bubble_Laser_Around.png"},
      {{11, 1}, "Bubble/Bubble_Swap.png"},        {{11, 2}, "Bubble/Bubble_Swap.png"},
      {{11, 3}, "Bubble/Bubble_BlackHole.png"},   {{12, 1}, "Bubble/Bubble_Steel.png"},
      {{13, 1}, "Bubble/Bubble_Fire.png"},        {{14, 1}, "Bubble/Bubble_Bomb.png"},
      {{15, 2}, "Bubble/Bubble_Virus.png"},       {{16, 6}, "Bubble/Bubble_Timer_Orange.png"},
  };
  for (const Case& c : cases) {
    Bubble* b = Bubble::create(c.data);
    // Name and texture are checked apart, since a bubble could report the right file while drawing
    // another.
    EXPECT_EQ(b->getImageName(), c.file) << c.data[0] << "/" << c.data[1];
    EXPECT_EQ(b->getTexture(), image(c.file)) << c.data[0] << "/" << c.data[1];
  }
}

TEST_F(BubbleRecord, FreshRecordAndAnchors) {
  Bubble* plain = Bubble::create({0, 3});
  EXPECT_EQ(plain->getExtra(), -1);
  // Row and column stay at -1 until the bubble is given a cell, so 0 can mean the first row or
  // column.
  EXPECT_EQ(plain->getRowIndex(), -1);
  EXPECT_EQ(plain->getColumnIndex(), -1);
  EXPECT_EQ(plain->getTime(), 18);
  EXPECT_FALSE(plain->getChange());
  EXPECT_EQ(plain->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
  // An anchor x of 0.75 puts the node's position three quarters of the way across the image, so
  // these kinds sit and turn off centre.
  EXPECT_EQ(Bubble::create({9, 1})->getAnchorPoint(), (eng::Vec2{0.75f, 0.5f}));
  EXPECT_EQ(Bubble::create({9, 2})->getAnchorPoint(), (eng::Vec2{0.3f, 0.5f}));
  EXPECT_EQ(Bubble::create({14, 1})->getAnchorPoint(), (eng::Vec2{0.42f, 0.5f}));
  // The flag depends on the variant as well as the kind: 8/2 and 8/3 start with it set, 8/1 and
  // 8/4 without.
  for (auto [kind, variant, change] : {std::tuple{5, 1, true}, {8, 2, true}, {8, 3, true}, {8, 1, false},
                                       {8, 4, false}, {15, 1, true}, {16, 1, true}, {0, 9, false}}) {
    EXPECT_EQ(Bubble::create({kind, variant})->getChange(), change) << kind << "/" << variant;
  }
}

TEST_F(BubbleRecord, DualShowsItsSecondColourUpsideDown) {
  // The third number is the second colour: 4/1/2 is red itself, keeps 2 as its extra and carries a
  // blue child sprite.
  Bubble* dual = Bubble::create({4, 1, 2});
  EXPECT_EQ(dual->getTexture(), image("Bubble/Bubble_Dual_Red.png"));
  EXPECT_EQ(dual->getExtra(), 2);
  ASSERT_EQ(dual->getChildrenCount(), 1u);
  auto* second = dynamic_cast<eng::Sprite*>(dual->getChildren()[0]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getTexture(), image("Bubble/Bubble_Dual_Blue.png"));
  EXPECT_EQ(second->getRotation(), 180.0f);
  EXPECT_EQ(second->getPosition(),
            (eng::Vec2{dual->getContentSize().width / 2, dual->getContentSize().height / 2}));
}

TEST_F(BubbleRecord, AnimationsStartOnceAndStop) {
  auto* scene = eng::Scene::create();
  eng::Director::instance().runWithScene(scene);
  Bubble* coin = Bubble::create({8, 2});
  Bubble* rainbow = Bubble::create({0, 9});
  Bubble* timer = Bubble::create({16, 2});
  Bubble* nest = Bubble::create({5, 1});
  for (Bubble* b : {coin, rainbow, timer, nest}) {
    scene->addChild(b);
    b->startAnim();
  }
  // These three were created with the flag set; startAnim clears it. The rainbow never had it, so
  // it is not checked.
  EXPECT_FALSE(coin->getChange());
  EXPECT_FALSE(timer->getChange());
  EXPECT_FALSE(nest->getChange());
  ASSERT_NE(timer->getChildByTag(Bubble::kTagCount), nullptr);
  EXPECT_EQ(static_cast<eng::CharMapLabel*>(timer->getChildByTag(Bubble::kTagCount))->getString(), "18");
  steps(30);  // half a second
  // A quarter turn in 30 frames is 180 degrees a second, with one degree of slack for frame
  // timing.
  EXPECT_NEAR(rainbow->getRotation(), -90.0f, 1.0f);
  // The coin fades by 2 every 0.1 s.
  EXPECT_EQ(coin->getOpacity(), 255 - 2 * 5);
  // Paused, the coin must hold at 245 for another half second; a fade still running would bring it
  // to about 235.
  coin->pauseAnim();
  steps(30);
  EXPECT_EQ(coin->getOpacity(), 255 - 2 * 5);
  coin->resumeAnim();
  rainbow->stopAnim();
  // Stopping puts the sprite upright again instead of leaving it at the angle it had reached.
  EXPECT_EQ(rainbow->getRotation(), 0.0f);
  nest->stopAnim();
  EXPECT_EQ(nest->getChildByTag(Bubble::kTagMatrix), nullptr);
}

// A hint can open while the launcher's next bubble is still jumping in; the
// run holds the bubble's spin, and the jump must still end in the launcher.
TEST_F(BubbleRecord, StoppingTheSpinLeavesAMoveRunning) {
  auto* scene = eng::Scene::create();
  eng::Director::instance().runWithScene(scene);
  const eng::Vec2 launcher{320, 70};
  for (const std::vector<int>& data : {std::vector<int>{0, 9}, {9, 3}, {11, 3}, {13, 1}}) {
    Bubble* b = Bubble::create(data);
    scene->addChild(b);
    b->setPosition({100, 40});
    b->startAnim();
    // The move takes 0.15 s, about nine frames, so stopping after three catches it partway. If
    // stopAnim ended every action on the node, the bubble would stay far short of the launcher
    // however many frames followed.
    b->runAction(eng::moveTo(0.15f, launcher));
    steps(3);
    b->stopAnim();
    steps(30);
    EXPECT_LT(b->getPosition().distance(launcher), 0.5f) << data[0] << "/" << data[1];
  }
}

TEST_F(BubbleRecord, DyeKeepsTheKind) {
  auto* scene = eng::Scene::create();
  eng::Director::instance().runWithScene(scene);
  Bubble* split = Bubble::create({2, 1});
  scene->addChild(split);
  split->dyeBuuble(5);
  // Half a second lets the recolouring finish, so full opacity and the purple image are checked at
  // rest.
  steps(30);
  EXPECT_EQ(split->getBubbleType(), 2);
  EXPECT_EQ(split->getBubbleColor(), 5);
  EXPECT_EQ(split->getTexture(), image("Bubble/Bubble_Split_Purple.png"));
  EXPECT_EQ(split->getOpacity(), 255);
}

}  // namespace
