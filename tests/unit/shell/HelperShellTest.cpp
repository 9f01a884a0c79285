/*
 * Exercises the helpers that the screens share: the sound and music switches, notifications to the
 * host, mapping of reference positions, the idle float, rising bubbles, and building of buttons,
 * animations and stretched panels. The switches change a global flag, the stored setting and the
 * toggle's index together, and the recording audio back end shows what was played. Motion is
 * checked by stepping the director frame by frame and watching the nodes.
 */
#include <algorithm>
#include <cmath>

#include "ShellFixture.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "shell/ScreenFit.h"

using ShellHelpers = ShellTest;

namespace {
// The second item has the pictures swapped, so index 0 shows the "on" picture and index 1 the
// "off" one.
eng::MenuItemToggle* makeToggle(const std::string& on, const std::string& off) {
  return eng::MenuItemToggle::create(eng::MenuItemImage::create(on, off), eng::MenuItemImage::create(off, on));
}
}  // namespace

TEST_F(ShellHelpers, SoundSwitchClicksOnlyOnTheWayOffAndStoresEachState) {
  auto* sw = makeToggle(SOUND_ON, SOUND_OFF);
  ASSERT_NE(sw, nullptr);
  Helper::switchSound(sw);
  EXPECT_FALSE(soundState);
  EXPECT_EQ(sw->getSelectedIndex(), 1);
  // The default is the opposite of what is expected, so a value that was never stored fails the
  // check.
  EXPECT_FALSE(store().getBool("17983", true));
  EXPECT_EQ(count("playEffect"), 1);
  Helper::switchSound(sw);
  EXPECT_TRUE(soundState);
  EXPECT_EQ(sw->getSelectedIndex(), 0);
  EXPECT_TRUE(store().getBool("17983", false));
  // Still 1: switching sound back on makes no click of its own.
  EXPECT_EQ(count("playEffect"), 1);
}

TEST_F(ShellHelpers, MusicSwitchStopsAndRestartsTheLoopFromItsBeginning) {
  auto* sw = makeToggle(MUSIC_ON, MUSIC_OFF);
  audio().playMusic(AUDIOS_BG, true);
  // Drops the first playMusic call, so the one counted later can only come from the switch.
  audio().clearCalls();
  Helper::switchMusic(sw);
  EXPECT_FALSE(musicState);
  EXPECT_FALSE(audio().isMusicPlaying());
  EXPECT_EQ(sw->getSelectedIndex(), 1);
  EXPECT_FALSE(store().getBool("17892", true));
  // The sound switch is on, so the click is heard both ways.
  EXPECT_EQ(count("playEffect"), 1);
  Helper::switchMusic(sw);
  EXPECT_TRUE(musicState);
  EXPECT_EQ(sw->getSelectedIndex(), 0);
  EXPECT_TRUE(store().getBool("17892", false));
  ASSERT_EQ(count("playMusic"), 1);
  // The restart is the last call, so the click on the way on was recorded before it.
  EXPECT_EQ(audio().calls().back().op, "playMusic");
  EXPECT_EQ(audio().calls().back().file, AUDIOS_BG);
  EXPECT_TRUE(audio().calls().back().loop);
  EXPECT_EQ(count("playEffect"), 2);
}

TEST_F(ShellHelpers, WithSoundOffNoEffectPlaysButMusicFollowsItsOwnSwitch) {
  soundState = false;
  for (const std::string* name : {&AUDIOS_CLICK, &AUDIOS_WIN, &AUDIOS_BOMB_EXPLODE}) Helper::playEffect(*name);
  // Each call gets a new toggle standing at index 0, yet the second one turns the music on again:
  // the switch follows the global flag, not the item's index.
  Helper::switchMusic(makeToggle(MUSIC_ON, MUSIC_OFF));
  Helper::switchMusic(makeToggle(MUSIC_ON, MUSIC_OFF));
  EXPECT_EQ(count("playEffect"), 0);
  EXPECT_TRUE(audio().isMusicPlaying());
  soundState = true;
  Helper::playEffect(AUDIOS_WIN);
  ASSERT_EQ(count("playEffect"), 1);
  EXPECT_FALSE(audio().calls().back().loop);
}

TEST_F(ShellHelpers, CallPlatformReachesTheInstalledBridgeAndIsRecorded) {
  struct Catch : HostBridge {
    std::vector<HostNotification>* got;
    void notify(int code, int a, int b) override { got->push_back({code, a, b}); }
  };
  std::vector<HostNotification> got;
  auto bridge = std::make_unique<Catch>();
  // The bridge only points at the local vector, so it has to be replaced before this test returns.
  bridge->got = &got;
  installHostBridge(std::move(bridge));
  Helper::CallPlatform(nullptr, 80, 12, 10);
  Helper::CallPlatform(nullptr, 8, 0, 0);
  installHostBridge(std::make_unique<LoggingHostBridge>());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, 80);
  EXPECT_EQ(got[0].a, 12);
  EXPECT_EQ(got[0].b, 10);
  // Notifications are recorded whichever bridge is installed, and taking them empties the record.
  auto recorded = takeHostNotifications();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1].code, 8);
  EXPECT_TRUE(takeHostNotifications().empty());
}

TEST(ShellPositions, ReferenceCentreIsThePlayAreaAndTheScreenCentreOnEveryScreen) {
  auto& d = eng::Director::instance();
  for (eng::Size frame : {eng::Size{720, 1280}, eng::Size{768, 1024}, eng::Size{640, 960}, eng::Size{1000, 1000}}) {
    SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
    eng::Size design = designResolutionFor(frame.width, frame.height);
    d.setFrameSize(frame.width, frame.height);
    d.setDesignResolution(design.width, design.height);
    WordsContainer::wordsContainer();
    winSize_Width = static_cast<int>(design.width);
    winSize_Height = static_cast<int>(design.height);
    eng::Vec2 c = Helper::getPos(320, 480);
    // The window size is cut to whole units while the positions are not, hence the tolerance of 1.
    EXPECT_NEAR(c.x, winSize_Width / 2.0f, 1);
    EXPECT_NEAR(c.y, winSize_Height / 2.0f, 1);
    // The 480 x 720 play area lies inside the screen.
    EXPECT_GE(Helper::getPos(0, 0).x, 0);
    EXPECT_GE(Helper::getPos(0, 0).y, 0);
    EXPECT_LE(Helper::getPos(640, 960).x, winSize_Width);
    EXPECT_LE(Helper::getPos(640, 960).y, winSize_Height);
    // getPosByScale() is held to the exact half of the window, without the unit of tolerance that
    // getPos() gets.
    eng::Vec2 s = Helper::getPosByScale(320, 480);
    EXPECT_FLOAT_EQ(s.x, winSize_Width / 2.0f);
    EXPECT_FLOAT_EQ(s.y, winSize_Height / 2.0f);
  }
}

TEST_F(ShellHelpers, FlowDriftsWithinAFewUnitsRidesOnASlideAndSquashesAboutTheNodesScale) {
  eng::Scene* scene = eng::Scene::create();
  director().runWithScene(scene);
  auto* still = eng::Node::create();
  auto* sliding = eng::Node::create();
  scene->addChild(still);
  scene->addChild(sliding);
  // A scale other than 1 shows that the squash multiplies the node's own scale; one that set
  // values around 1 would fall below the lower bound of 1.0925.
  still->setScale(1.15f);
  still->runAction(Helper::flow());
  sliding->runAction(Helper::flow());
  // The float and the slide act on the same position. If the float wrote absolute positions, the
  // node would not arrive near the target.
  sliding->runAction(eng::moveTo(0.75f, {300, 200}));
  float farthest = 0, lowScale = 10, highScale = 0;
  int atBase = 0, frames = 60 * 60;
  for (int i = 0; i < frames; ++i) {
    steps(1);
    eng::Vec2 p = still->getPosition();
    // This node started at the origin and nothing else moves it, so its distance from there is the
    // drift itself.
    farthest = std::max(farthest, std::hypot(p.x, p.y));
    lowScale = std::min({lowScale, still->getScaleX(), still->getScaleY()});
    highScale = std::max({highScale, still->getScaleX(), still->getScaleY()});
    // Exact comparison is intended: a squash must put the scale back to the bit, or small errors
    // would pile up over the loops.
    atBase += still->getScaleX() == 1.15f && still->getScaleY() == 1.15f;
    // The slide takes 0.75 s, which is 45 frames, so it has just ended here and only the drift
    // remains.
    if (i == 45) {
      eng::Vec2 q = sliding->getPosition();
      EXPECT_LT(std::hypot(q.x - 300, q.y - 200), 12);
    }
  }
  EXPECT_GT(farthest, 1);
  EXPECT_LT(farthest, 12);
  EXPECT_GE(lowScale, 1.15f * 0.95f - 1e-4f);
  EXPECT_LE(highScale, 1.15f * 1.05f + 1e-4f);
  EXPECT_LT(highScale - lowScale, 0.2f);
  // Proves that at least one squash happened within the minute; without it the bounds above would
  // hold for a node that never changes.
  EXPECT_GT(highScale, 1.16f);
  // Squashes are short moments between loops of 8 to 15 s.
  EXPECT_GT(atBase, frames * 9 / 10);
  eng::Vec2 q = sliding->getPosition();
  EXPECT_LT(std::hypot(q.x - 300, q.y - 200), 16);
}

TEST_F(ShellHelpers, RisingBubblesComeInOneToThreeAlongTheBottomAndLeaveWhenDone) {
  eng::Scene* scene = eng::Scene::create();
  director().runWithScene(scene);
  for (int round = 0; round < 8; ++round) {
    Helper::randBubbleRise(scene);
    size_t n = scene->getChildrenCount();
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 3u);
    for (eng::Node* c : scene->getChildren()) {
      ASSERT_NE(dynamic_cast<eng::ParticleSystem*>(c), nullptr);
      EXPECT_EQ(c->getPositionY(), 0);
      EXPECT_GE(c->getPositionX(), 0);
      EXPECT_LE(c->getPositionX(), winSize_Width);
    }
    // Ten seconds outlast every effect, and each one must remove itself, so the next round starts
    // with an empty scene.
    steps(60 * 10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
  }
}

TEST_F(ShellHelpers, ButtonsAndAnimationsFromTheirPictures) {
  auto* b = Helper::getMenuItemSprite(MAIN_PLAY, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->getPressedScale(), 0.95f);
  Helper::SetMenuImage(b, BTN_BACK);
  // Changing the picture also changes the pressed scale, from 0.95 to 0.98, and the content size
  // follows the new picture.
  EXPECT_FLOAT_EQ(b->getPressedScale(), 0.98f);
  EXPECT_EQ(b->getContentSize(), eng::Sprite::create(BTN_BACK)->getContentSize());
  EXPECT_EQ(Helper::getMenuItemSprite("Nope.png", nullptr), nullptr);

  auto anim = Helper::createAnim("Level/Level_Crab", 0.4f, 2, 1);
  ASSERT_NE(anim, nullptr);
  // The 0.4 is the length of the whole animation, not of a single picture.
  EXPECT_NEAR(anim->duration(), 0.4f, 1e-4f);
  EXPECT_EQ(Helper::createAnim("Level/No_Such", 0.4f, 2, 1), nullptr);

  auto* nine = Helper::get9sprite(COMMON_PANEL, {20, 20, 20, 20}, {300, 120});
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->getContentSize(), (eng::Size{300, 120}));
}
