/*
 * Plays through the title screen: its parts slide in, a tap on play or help slides them out, and
 * the back key ends the game. Taps go through the input dispatcher, and progress is measured in
 * frames, with 60 to the second. The scene, the shared title pointer and chosenAction() show where
 * control has gone. Because the parts keep floating after the slide, positions are compared with
 * some tolerance and buttons are tapped where they are at that moment.
 */
#include <algorithm>
#include <cmath>

#include "HelloWorldScene.h"
#include "screens/GameHelp.h"
#include "ShellFixture.h"
#include "engine/nodes/ParticleSystem.h"
#include "screens/GameLoading.h"

namespace {
constexpr int kSlideFrames = 45;  // 0.75 s

// Needs a living title, since the shared pointer is used without a check.
eng::Node* item(int tag) { return HelloWorld::sharedHelloWorld()->getMenu()->getChildByTag(tag); }

float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

int particleChildren(eng::Node* n) {
  int k = 0;
  for (eng::Node* c : n->getChildren()) k += dynamic_cast<eng::ParticleSystem*>(c) != nullptr;
  return k;
}
}  // namespace

class TitleScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // No screen's code, so the 0 seen after start() must come from the title itself.
    currScene = 5;
  }
  void start() {
    director().runWithScene(HelloWorld::scene());
    ASSERT_NE(HelloWorld::sharedHelloWorld(), nullptr);
  }
};

TEST_F(TitleScreen, SwitchesShowTheFlagsAndEverythingSlidesInFromOutside) {
  // The flags are set before start(), as the toggles take their index from them when the title is
  // built.
  musicState = false;
  soundState = true;
  start();
  EXPECT_EQ(currScene, 0);
  auto* music = dynamic_cast<eng::MenuItemToggle*>(item(HelloWorld::kTagMusic));
  auto* sound = dynamic_cast<eng::MenuItemToggle*>(item(HelloWorld::kTagSound));
  ASSERT_TRUE(music && sound);
  EXPECT_EQ(music->getSelectedIndex(), 1);
  EXPECT_EQ(sound->getSelectedIndex(), 0);

  struct Place {
    int tag;
    eng::Vec2 out, in;
  };
  const Place places[] = {{HelloWorld::kTagPlay, {320, 1300}, {320, 400}},
                          {HelloWorld::kTagMusic, {-910, 170}, {140, 170}},
                          {HelloWorld::kTagSound, {320, -1000}, {320, 170}},
                          {HelloWorld::kTagHelp, {1500, 170}, {500, 170}}};
  // No frame has run yet, so the parts stand at their outer places to within a unit.
  for (const Place& p : places)
    EXPECT_LT(distance(item(p.tag)->getPosition(), Helper::getPosByScale(p.out.x, p.out.y)), 1) << p.tag;
  steps(kSlideFrames);
  // The float keeps drifting on top of the slide, by a few units at most.
  for (const Place& p : places)
    EXPECT_LT(distance(item(p.tag)->getPosition(), Helper::getPosByScale(p.in.x, p.in.y)), 12) << p.tag;
  EXPECT_LT(distance(HelloWorld::sharedHelloWorld()->getLogo()->getPosition(), Helper::getPosByScale(320, 720)), 12);
}

TEST_F(TitleScreen, PlaySlidesOutToTheLoadingSceneWithAClickOnlyWhenSoundIsOn) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    director().reset();
    audio().clearCalls();
    soundState = sound;
    start();
    steps(kSlideFrames);
    HelloWorld* title = HelloWorld::sharedHelloWorld();
    // The item's own corner is converted to the world first, so the tap hits the button wherever
    // the float has carried it.
    tap(item(HelloWorld::kTagPlay)->convertToWorldSpace({0, 0}) + eng::Vec2{40, 40});
    EXPECT_EQ(title->chosenAction(), HelloWorld::kPlay);
    EXPECT_EQ(count("playEffect"), sound ? 1 : 0);
    if (sound) {
      EXPECT_EQ(audio().calls().back().file, AUDIOS_CLICK);
    }
    // A second tap while the screen leaves does nothing.
    tap(Helper::getPosByScale(500, 170));
    EXPECT_EQ(title->chosenAction(), HelloWorld::kPlay);
    // The press takes 18 frames and the slide 45, 63 in all. The title must still run after 61 and
    // be gone after 64.
    steps(18 + kSlideFrames - 2);
    EXPECT_STREQ(director().runningScene()->className(), "HelloWorld");
    steps(3);
    EXPECT_STREQ(director().runningScene()->className(), "GameLoading");
    EXPECT_EQ(currScene, 0);
    EXPECT_EQ(HelloWorld::sharedHelloWorld(), nullptr);
  }
}

TEST_F(TitleScreen, HelpStandsInForTheTitleAndLeavingItBringsAFreshTitleInTheSameScene) {
  start();
  eng::Scene* scene = director().runningScene();
  HelloWorld* first = HelloWorld::sharedHelloWorld();
  steps(kSlideFrames);
  tap(item(HelloWorld::kTagHelp)->convertToWorldSpace({0, 0}) + eng::Vec2{40, 40});
  EXPECT_EQ(first->chosenAction(), HelloWorld::kHelp);
  // One frame more than the press and the slide need. Help replaces the title layer while the
  // scene stays the same.
  steps(18 + kSlideFrames + 1);
  EXPECT_EQ(director().runningScene(), scene);
  EXPECT_EQ(HelloWorld::sharedHelloWorld(), nullptr);
  GameHelp* help = GameHelp::sharedGameHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->getScene(), scene);
  EXPECT_EQ(help->currentTab(), HelpTab::Controls);

  eng::InputDispatcher::instance().backKey();
  steps(17);  // the back button's press
  EXPECT_EQ(HelloWorld::sharedHelloWorld(), nullptr);
  steps(3);
  EXPECT_EQ(GameHelp::sharedGameHelp(), nullptr);
  HelloWorld* fresh = HelloWorld::sharedHelloWorld();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  // Gives the scene a frame to drop the help layer, so that the new title is its only child.
  steps(1);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(fresh->chosenAction(), HelloWorld::kNone);
  // The new title slides in from outside again: its help button starts at 1500 and is still far
  // from 500.
  EXPECT_GT(distance(item(HelloWorld::kTagHelp)->getPosition(), Helper::getPosByScale(500, 170)), 100);
}

TEST_F(TitleScreen, BackKeyNotifiesTheHostThenEndsHalfASecondLaterWithTheLifeClockSaved) {
  start();
  steps(kSlideFrames);
  Helper::setClock([] { return 5000LL; });
  currLife = 3;
  currTime = 17;
  eng::InputDispatcher::instance().backKey();
  // The second press must be swallowed, or the host would be told twice.
  eng::InputDispatcher::instance().backKey();
  auto sent = takeHostNotifications();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, 8);
  EXPECT_EQ(sent[0].a, 0);
  EXPECT_EQ(sent[0].b, 0);
  // The end is due on frame 30, and the life clock is written only then, not at the key press.
  steps(29);
  EXPECT_FALSE(director().hasEnded());
  EXPECT_FALSE(store().has("63221"));
  steps(1);
  EXPECT_TRUE(director().hasEnded());
  EXPECT_EQ(store().getString("63221"), "5000");
  // Lives and seconds are stored in encoded form and must be decoded before comparing, while the
  // time is a plain string.
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("98721")), 3);
  EXPECT_EQ(Helper::Value_decrypt(store().getInt("22321")), 17);
  EXPECT_FALSE(audio().isMusicPlaying());
  EXPECT_TRUE(takeHostNotifications().empty());
}

TEST_F(TitleScreen, SwitchTapsFlipAndStoreTheFlags) {
  start();
  steps(kSlideFrames);
  tap(item(HelloWorld::kTagSound)->convertToWorldSpace({0, 0}) + eng::Vec2{40, 40});
  tap(item(HelloWorld::kTagMusic)->convertToWorldSpace({0, 0}) + eng::Vec2{40, 40});
  EXPECT_FALSE(soundState);
  EXPECT_FALSE(musicState);
  EXPECT_FALSE(store().getBool("17983", true));
  EXPECT_FALSE(store().getBool("17892", true));
  EXPECT_EQ(dynamic_cast<eng::MenuItemToggle*>(item(HelloWorld::kTagSound))->getSelectedIndex(), 1);
  EXPECT_EQ(dynamic_cast<eng::MenuItemToggle*>(item(HelloWorld::kTagMusic))->getSelectedIndex(), 1);
}

TEST_F(TitleScreen, RisingBubblesStartAfterTwoToFourSecondsAndKeepComing) {
  start();
  // Just under two seconds, the earliest moment for the first batch.
  steps(119);
  HelloWorld* title = HelloWorld::sharedHelloWorld();
  EXPECT_EQ(particleChildren(title), 0);
  int seen = 0, batches = 0, most = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    steps(1);
    int now = particleChildren(title);
    // A rise in the number of living effects counts as a batch; a fall only means that some have
    // finished.
    if (now > seen) ++batches;
    seen = now;
    most = std::max(most, now);
    // With the 119 frames before the loop this is frame 240, four seconds in, when the first batch
    // must have come.
    if (i == 2 * 60) {
      EXPECT_GT(batches, 0);
    }
  }
  // A batch of one to three every 2 to 5 s; finished effects leave, so no more
  // than the batches of the last 9 s are ever alive.
  EXPECT_GE(batches, 4);
  // Batches at 0, 2, 4, 6 and 8 s can be alive together within 9 s, which makes five times three.
  EXPECT_LE(most, 15);
}

TEST_F(TitleScreen, BackKeyDuringTheSlideOutStillEndsTheGame) {
  start();
  steps(kSlideFrames);
  tap(item(HelloWorld::kTagPlay)->convertToWorldSpace({0, 0}) + eng::Vec2{40, 40});
  // The slide-out ends 63 frames after the tap, before the end is due.
  steps(50);
  // The slide-out has 13 frames left and the end is 30 away, so the title is replaced in between.
  // The pending end must survive that change of scene.
  eng::InputDispatcher::instance().backKey();
  steps(60);
  EXPECT_TRUE(director().hasEnded());
  EXPECT_EQ(takeHostNotifications().size(), 1u);
}
