// The level map: its fixed data, the drag and settle rules, and the scene's
// reactions to taps, drags and the after-level flow.
#include <cmath>

#include "engine/core/Json.h"

#include "engine/assets/FileUtils.h"
#include "screens/LevelInfo.h"
#include "unit/engine_services/TempDir.h"

#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "screens/LevelMapRules.h"
#include "screens/LevelSelect.h"
#include "screens/Pets.h"
#include "screens/Upgrade.h"
#include "unit/shell/ShellFixture.h"

namespace {

TEST(LevelMapRules, BossLevelsAreThreeAndTheMultiplesOfFiveFromTen) {
  struct Case {
    int level;
    bool boss;
  } cases[] = {{1, false}, {3, true}, {5, false}, {10, true}, {11, false}, {15, true}, {105, true}, {110, true}};
  for (const Case& c : cases) EXPECT_EQ(LevelMap::isBossLevel(c.level), c.boss) << c.level;
}

TEST(LevelMapRules, AreasTheirLevelsAndPictures) {
  EXPECT_EQ(LevelMap::shownLevels(1), 10);
  EXPECT_EQ(LevelMap::shownLevels(2), 30);
  EXPECT_EQ(LevelMap::shownLevels(6), 110);
  EXPECT_EQ(LevelMap::shownLevels(9), 110);  // never past the last level
  EXPECT_EQ(LevelMap::firstLevelOf(2), 11);
  EXPECT_EQ(LevelMap::firstLevelOf(6), 91);
  // Map images 0..7 and areas 2..6 share one picture table.
  const int images[] = {0, 1, 2, 3, 1, 2, 3, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(LevelMap::mapImageNumber(k), images[k]);
  EXPECT_EQ(LevelMap::areaImageNumber(4), 1);
  EXPECT_EQ(LevelMap::buttonImageNumber(10), 1);
  EXPECT_EQ(LevelMap::buttonImageNumber(11), 2);
  EXPECT_EQ(LevelMap::buttonImageNumber(51), 1);
  EXPECT_EQ(LevelMap::buttonImageNumber(110), 3);
  EXPECT_EQ(LevelMap::levelPoint(1), (eng::Vec2{407, 343}));
  EXPECT_EQ(LevelMap::levelPoint(110), (eng::Vec2{431, 7050}));
  EXPECT_EQ(LevelMap::levelPoint(111), (eng::Vec2{}));
  EXPECT_EQ(LevelMap::areaPoint(2), (eng::Vec2{320, 2000}));
  EXPECT_EQ(LevelMap::areaPoint(1), (eng::Vec2{}));
}

TEST(LevelMapRules, ADragCountsTheLargerAxisOfEveryMoveEvenBackToTheStart) {
  const float limit = 30 * 0.75f;
  LevelMap::Drag d;
  d.begin({100, 100});
  d.move({110, 103});  // 10
  d.move({100, 100});  // 10: back where it began
  EXPECT_TRUE(d.isTap(limit));
  d.move({100, 103});  // 3: 23 in all
  EXPECT_FALSE(d.isTap(limit));
  EXPECT_FLOAT_EQ(d.distance(), 23);
  // A new touch starts from nothing.
  d.begin({0, 0});
  EXPECT_EQ(d.distance(), 0);
  EXPECT_EQ(d.move({4, -5}), (eng::Vec2{4, -5}));
  EXPECT_TRUE(d.isTap(limit));
}

TEST(LevelMapRules, DraggingStaysWithinTheMapAndSettlingKeepsAMarginFromEitherEnd) {
  const float top = 4908, side = 48, margin = 112.5f;
  EXPECT_EQ(LevelMap::dragTo({0, -10}, {0, 50}, top, side), (eng::Vec2{0, 0}));
  EXPECT_EQ(LevelMap::dragTo({0, -4900}, {100, -50}, top, side), (eng::Vec2{48, -top}));
  EXPECT_EQ(LevelMap::dragTo({0, -300}, {-10, 20}, top, side), (eng::Vec2{-10, -280}));
  struct Case {
    float y;
    std::optional<float> to;
  } cases[] = {{0, -margin}, {-margin, -margin}, {-margin - 1, std::nullopt}, {-2000, std::nullopt},
               {margin - top + 1, std::nullopt}, {margin - top, margin - top}, {-top, margin - top}};
  for (const Case& c : cases) EXPECT_EQ(LevelMap::settleY(c.y, top, margin), c.to) << c.y;
  // Centring clamps to the map: the first levels rest at the bottom, the last at the top.
  EXPECT_EQ(LevelMap::centreY(343, top, 0.75f, 66), 0);
  EXPECT_EQ(LevelMap::centreY(7050, 4800, 0.75f, 66), -4800);
  EXPECT_FLOAT_EQ(LevelMap::centreY(2000, top, 0.75f, 66), (480 - 2000) * 0.75f + 66);
}

class LevelMapScene : public ShellTest {
 protected:
  static std::string dump(const LevelSelect* map) {
    eng::JsonObject o;
    map->dumpState(o);
    return o.str();
  }
  void SetUp() override {
    ShellTest::SetUp();
    getDataManager()->initAllData();
    nLevelState = 0;
    OFFSET_X = 0;
    OFFSET_Y = 66;
    Helper::setClock([this] { return clock; });
  }
  LevelSelect* open() {
    director().runWithScene(LevelSelect::scene());
    steps(1);
    return LevelSelect::sharedLevelSelect();
  }
  // Winning levels 1..n with the given stars each, as the play scene stores them.
  void won(int upTo, int stars) {
    DataManager* dm = getDataManager();
    for (int lv = 1; lv <= upTo; ++lv) {
      dm->raiseStarByLevel(lv, stars);
      dm->setLevel(lv);
      dm->unlockAfterWin(lv);
    }
    dm->setCourse(false);
  }
  // The screen point of a level's button.
  eng::Vec2 buttonAt(LevelSelect* map, int n) {
    return map->getMapLayer()->convertToWorldSpace(map->getMapLayer()->getChildByTag(n)->getPosition());
  }
  void drag(eng::Vec2 from, std::initializer_list<eng::Vec2> path) {
    auto& in = eng::InputDispatcher::instance();
    in.touchBegan(from);
    eng::Vec2 last = from;
    for (eng::Vec2 p : path) {
      in.touchMoved(p);
      last = p;
      steps(1);
    }
    in.touchEnded(last);
  }
  long long clock = 1'000'000;
};

TEST_F(LevelMapScene, ANewPlayerSeesTenButtonsTheFirstOpenAndEveryAreaNeed) {
  LevelSelect* map = open();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(currScene, 3);
  EXPECT_EQ(map->getShownLevels(), 10);
  EXPECT_EQ(map->getMapLayer()->getChildByTag(11), nullptr);
  for (int n = 1; n <= 10; ++n) {
    eng::Node* b = map->getMapLayer()->getChildByTag(n);
    ASSERT_NE(b, nullptr) << n;
    // Unlocked buttons carry three stars and the number; locked ones nothing.
    EXPECT_EQ(b->getChildrenCount(), n == 1 ? 4u : 0u) << n;
  }
  const char* needs[] = {"0/25", "0/75", "0/140", "0/200", "0/270"};
  for (int a = 2; a <= 6; ++a) {
    auto* need = dynamic_cast<eng::CharMapLabel*>(map->getMapLayer()->getChildByTag(a + LevelSelect::kTagAreaNeed));
    ASSERT_NE(need, nullptr) << a;
    EXPECT_EQ(need->getString(), needs[a - 2]);
    EXPECT_NE(map->getMapLayer()->getChildByTag(a + LevelSelect::kTagAreaMark), nullptr);
  }
  // The first level lies near the bottom: the map rests at its lowest.
  EXPECT_EQ(map->getMapLayer()->getPositionY(), 0);
  EXPECT_EQ(map->getAvatarLevel(), 1);
  EXPECT_NE(dump(map).find("\"clock\":\"--:--\""), std::string::npos);
}

TEST_F(LevelMapScene, ADragIsNeverATapEvenWhenItEndsOnAButton) {
  LevelSelect* map = open();
  eng::Vec2 one = buttonAt(map, 1);
  // Out and back by 16 units each way: 32 in all, past the 22.5 of a tap.
  drag(one, {one + eng::Vec2{0, 8}, one + eng::Vec2{0, 16}, one + eng::Vec2{0, 8}, one});
  steps(30);
  EXPECT_FALSE(map->isTouchOn() == false);
  EXPECT_EQ(map->getChildByTag(0), nullptr);
  EXPECT_NE(dump(map).find("\"dialogs\":[]"), std::string::npos) << dump(map);
  // The map settled off its end, by the margin.
  EXPECT_FLOAT_EQ(map->getMapLayer()->getPositionY(), -150 * 0.75f);
  // A short wobble is a tap, and opens the dialog of the level.
  drag(buttonAt(map, 1), {buttonAt(map, 1) + eng::Vec2{5, 5}});
  steps(30);
  EXPECT_NE(dump(map).find("\"dialogs\":[{\"name\":\"LevelInfo\""), std::string::npos) << dump(map);
}

TEST_F(LevelMapScene, TapsBeyondTheUnlockedLevelDoNothing) {
  LevelSelect* map = open();
  tap(buttonAt(map, 2));
  steps(30);
  EXPECT_TRUE(map->isTouchOn());
  EXPECT_EQ(getDataManager()->getLevel(), 1);
  EXPECT_NE(dump(map).find("\"dialogs\":[]"), std::string::npos);
}

TEST_F(LevelMapScene, WinningLevelTenWithEnoughStarsOpensAreaTwoAndHopsOn) {
  won(10, 3);  // 30 stars
  nLevelState = 1;
  LevelSelect* map = open();
  EXPECT_EQ(getDataManager()->getArea(), 2);
  EXPECT_EQ(map->getShownLevels(), 30);
  EXPECT_FALSE(map->isTouchOn());
  // The new buttons pop up one after another, from 1 s to 2.9 s.
  EXPECT_EQ(map->getMapLayer()->getChildByTag(11)->getScale(), 0);
  steps(60 * 2);
  EXPECT_EQ(map->getMapLayer()->getChildByTag(11)->getScale(), 1);
  EXPECT_LT(map->getMapLayer()->getChildByTag(30)->getScale(), 1);
  EXPECT_EQ(map->getMapLayer()->getChildByTag(2 + LevelSelect::kTagAreaNeed), nullptr);
  steps(60 * 3);
  EXPECT_EQ(map->getMapLayer()->getChildByTag(30)->getScale(), 1);
  EXPECT_EQ(map->getAvatarLevel(), 11);
  EXPECT_EQ(getDataManager()->getLevel(), 11);
  EXPECT_TRUE(map->isTouchOn());
  EXPECT_NE(dump(map).find("\"dialogs\":[{\"name\":\"LevelInfo\""), std::string::npos);
  EXPECT_EQ(nLevelState, 0);
}

TEST_F(LevelMapScene, WinningLevelTenShortOfTheStarsLeavesTheAvatarThere) {
  won(10, 2);
  getDataManager()->raiseStarByLevel(1, 1);  // stays 2: 20 stars
  getDataManager()->raiseStarByLevel(2, 3);  // 21
  ASSERT_EQ(getDataManager()->getStar(), 21);
  nLevelState = 1;
  LevelSelect* map = open();
  steps(60 * 5);
  EXPECT_EQ(getDataManager()->getArea(), 1);
  EXPECT_EQ(map->getShownLevels(), 10);
  EXPECT_EQ(map->getAvatarLevel(), 10);
  EXPECT_NE(dump(map).find("\"dialogs\":[]"), std::string::npos);
  // Tapping the mark only pulses it.
  eng::Node* mark = map->getMapLayer()->getChildByTag(2 + LevelSelect::kTagAreaMark);
  tap(map->getMapLayer()->convertToWorldSpace(mark->getPosition()));
  steps(30);
  EXPECT_EQ(getDataManager()->getArea(), 1);
}

TEST_F(LevelMapScene, ReplayingAnOldLevelAndPressingNextHopsToTheLevelAfterIt) {
  won(6, 3);
  getDataManager()->setLevel(3);
  nLevelState = 1;
  LevelSelect* map = open();
  steps(60 * 2);
  EXPECT_EQ(map->getAvatarLevel(), 4);
  EXPECT_EQ(getDataManager()->getLevel(), 4);
  EXPECT_EQ(getDataManager()->getUnlockLevel(), 7);
}

TEST_F(LevelMapScene, WinningTheLastLevelChangesNothing) {
  won(110, 3);
  DataManager* dm = getDataManager();
  dm->setArea(6);
  ASSERT_EQ(dm->getUnlockLevel(), 111);
  nLevelState = 1;
  LevelSelect* map = open();
  steps(60 * 5);
  EXPECT_EQ(map->getShownLevels(), 110);
  EXPECT_EQ(map->getAvatarLevel(), 110);
  EXPECT_EQ(dm->getArea(), 6);
  EXPECT_EQ(dm->getLevel(), 110);
  EXPECT_EQ(map->getMapLayer()->getChildByTag(111), nullptr);
  EXPECT_FLOAT_EQ(map->getMapLayer()->getPositionY(), (480 - 7050) * 0.75f + 66);
}

TEST_F(LevelMapScene, TheClockCountsDownAndGivesALifeEachTimeItPassesZero) {
  currLife = 3;
  currTime = 2;
  Helper::saveTime();
  LevelSelect* map = open();
  EXPECT_NE(dump(map).find("\"clock\":\"00:02\""), std::string::npos);
  steps(60 * 2);
  EXPECT_EQ(currLife, 4);
  EXPECT_EQ(currTime, 60);
  steps(60 * 60);
  EXPECT_EQ(currLife, 5);
  EXPECT_NE(dump(map).find("\"clock\":\"--:--\""), std::string::npos);
  EXPECT_NE(dump(map).find("\"lives\":5"), std::string::npos);
  steps(60 * 120);
  EXPECT_EQ(currLife, 5);
}

TEST_F(LevelMapScene, ThePetsPointerAfterLevelThreeHoldsTheHopUntilThePetsScreen) {
  won(3, 3);
  getDataManager()->setCourse(true);
  getDataManager()->setLevel(3);
  nLevelState = 1;
  LevelSelect* map = open();
  EXPECT_NE(dump(map).find("\"pointer\":true"), std::string::npos);
  EXPECT_EQ(nLevelState, 1);
  // The map takes no touches while the pointer shows.
  const float rest = map->getMapLayer()->getPositionY();
  drag(buttonAt(map, 2), {buttonAt(map, 2) + eng::Vec2{0, -200}});
  EXPECT_EQ(map->getMapLayer()->getPositionY(), rest);
  // The pointer's pets button opens the pets screen with its tutorial; waking the
  // Aim pet ends it, and back on the map the hop goes ahead.
  tap(Helper::getPosByScale(565, 760));
  steps(30);
  Pets* pets = Pets::sharedPets();
  ASSERT_NE(pets, nullptr);
  EXPECT_TRUE(pets->tutorialShown());
  EXPECT_EQ(getDataManager()->getFishLevelById(0), 0);
  pets->feed(0);
  Upgrade* wake = nullptr;
  for (eng::Node* n : pets->getChildren())
    if (auto* u = dynamic_cast<Upgrade*>(n)) wake = u;
  ASSERT_NE(wake, nullptr);
  wake->menuUpgrade();
  steps(60);
  EXPECT_FALSE(pets->tutorialShown());
  pets->back();
  steps(30);
  LevelSelect* again = LevelSelect::sharedLevelSelect();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, map);
  EXPECT_FALSE(getDataManager()->getCourse());
  steps(60 * 2);
  EXPECT_EQ(again->getAvatarLevel(), 4);
  EXPECT_NE(dump(again).find("\"pointer\":false"), std::string::npos);
}

// A level table that lays out no bubble is not opened from the pre-level dialog, and
// pressing play on it costs no life: the dialog closes over the map.
TEST_F(LevelMapScene, PlayOnALevelWithNoBubbleCostsNoLifeAndStaysOnTheMap) {
  svc_test::TempDir overlay;
  svc_test::writeFile(overlay / "csv/level_1.csv", "empty\nlimit,limit type,target,rows,basic score\n30,0,1000,0,10\n");
  auto& files = eng::FileUtils::instance();
  const std::string savedOverlay = files.overlay();
  files.setOverlay(overlay.path.string());
  LevelSelect* map = open();
  auto* info = LevelInfo::create(map, map, 1);
  steps(60);
  info->menuPlay(nullptr);
  steps(60);
  files.setOverlay(savedOverlay);
  EXPECT_EQ(currLife, 5);
  EXPECT_EQ(LevelSelect::sharedLevelSelect(), map);
  EXPECT_NE(dump(map).find("\"dialogs\":[]"), std::string::npos) << dump(map);
}

// Keys on the map: the corner buttons' menu takes the unlocked levels and the next
// area's mark as spots, so a level is chosen and opened with no pointer at all.
TEST_F(LevelMapScene, KeysWalkTheUnlockedPathScrollingWithItAndOpenALevel) {
  won(5, 3);  // level 6 unlocked, the avatar on 5
  LevelSelect* map = open();
  eng::Menu* menu = map->getMenu();
  ASSERT_EQ(eng::MenuFocus::target(), menu);
  auto focus = [menu] {
    if (menu->focusedSpot()) return "spot " + std::to_string(*menu->focusedSpot());
    if (menu->focusedItem()) return "button " + std::to_string(menu->focusedItem()->getTag());
    return std::string("none");
  };
  const int mark = 2 + LevelSelect::kTagAreaMark;
  const float rest = map->getMapLayer()->getPositionY();
  const float atMark = LevelMap::centreY(2000, map->getMapTop(), 0.75f, 66);
  struct Step {
    eng::FocusMove move;
    std::string to;
    float scroll;  // the map's y once it has come to rest
  };
  using M = eng::FocusMove;
  const Step walk[] = {
      {M::Up, "spot 5", rest},  // the first key: the current level, already in view
      {M::Up, "spot 6", rest},
      {M::Up, "spot " + std::to_string(mark), atMark},  // locked 7 to 10 are passed over
      {M::Up, "button " + std::to_string(LevelSelect::kTagPets), atMark},  // past the path's end
      {M::Down, "spot " + std::to_string(mark), atMark},  // back onto the map, the one in view
      {M::Down, "spot 6", LevelMap::centreY(920, map->getMapTop(), 0.75f, 66)},
      {M::Down, "spot 5", LevelMap::centreY(920, map->getMapTop(), 0.75f, 66)},
      {M::Down, "spot 4", 0},
      {M::Down, "spot 3", 0},
      {M::Down, "spot 2", 0},
      {M::Down, "spot 1", 0},
      {M::Down, "button " + std::to_string(LevelSelect::kTagBack), 0},  // past the start
      {M::Up, "spot 2", 0},  // the nearest level above the back button
      {M::Up, "spot 3", 0},
      {M::Up, "spot 4", 0},
      {M::Right, "button " + std::to_string(LevelSelect::kTagPets), 0},  // sideways off the path
      {M::Left, "spot 6", LevelMap::centreY(920, map->getMapTop(), 0.75f, 66)},
      {M::Down, "spot 5", LevelMap::centreY(920, map->getMapTop(), 0.75f, 66)},
      {M::Down, "spot 4", 0},
  };
  for (const Step& s : walk) {
    eng::MenuFocus::move(s.move);
    steps(20);
    EXPECT_EQ(focus(), s.to);
    EXPECT_FLOAT_EQ(map->getMapLayer()->getPositionY(), s.scroll) << s.to;
    // Whatever the scroll, the focused spot sits in the screen's middle band.
    if (menu->focusedSpot()) {
      const float y = map->getMapLayer()->convertToWorldSpace(
          map->getMapLayer()->getChildByTag(*menu->focusedSpot())->getPosition()).y;
      EXPECT_GE(y, Helper::getPosByScale(0, 200).y) << s.to;
      EXPECT_LE(y, Helper::getPosByScale(0, 700).y) << s.to;
    }
  }
  EXPECT_NE(dump(map).find("\"focus\":{\"spot\":4}"), std::string::npos) << dump(map);

  // Enter does what a tap on level 4 does: the avatar moves there and its dialog opens.
  EXPECT_TRUE(eng::MenuFocus::activate());
  steps(30);
  EXPECT_EQ(getDataManager()->getLevel(), 4);
  EXPECT_EQ(map->getAvatarLevel(), 4);
  EXPECT_NE(dump(map).find("\"dialogs\":[{\"name\":\"LevelInfo\""), std::string::npos) << dump(map);
  EXPECT_NE(dump(map).find("\"level\":4,"), std::string::npos) << dump(map);
  EXPECT_NE(eng::MenuFocus::target(), menu);  // the dialog's own buttons take the keys
  // Back closes the dialog; the ring is still on level 4; back again leaves for the title.
  eng::InputDispatcher::instance().backKey();
  steps(60);
  EXPECT_NE(dump(map).find("\"dialogs\":[]"), std::string::npos) << dump(map);
  EXPECT_EQ(eng::MenuFocus::target(), menu);
  EXPECT_EQ(focus(), "spot 4");
  eng::InputDispatcher::instance().backKey();
  steps(60);
  EXPECT_STRNE(director().runningScene()->className(), "LevelSelect");
}

TEST_F(LevelMapScene, KeysNeverReachALockedLevelAndTheMarkOpensAnAreaAsATapDoes) {
  won(9, 3);  // 27 stars: area 2 may open, level 10 still to play
  LevelSelect* map = open();
  eng::Menu* menu = map->getMenu();
  std::vector<int> reached;
  for (const eng::FocusSpots::Spot& s : map->focusSpots()) reached.push_back(s.id);
  std::vector<int> path{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2 + LevelSelect::kTagAreaMark};
  EXPECT_EQ(reached, path);
  // From every level the walk up goes on along the path; nothing lands on a locked button.
  eng::MenuFocus::move(eng::FocusMove::Up);
  EXPECT_EQ(menu->focusedSpot(), 9);
  eng::MenuFocus::move(eng::FocusMove::Up);
  eng::MenuFocus::move(eng::FocusMove::Up);
  ASSERT_EQ(menu->focusedSpot(), 2 + LevelSelect::kTagAreaMark);
  steps(20);
  EXPECT_TRUE(eng::MenuFocus::activate());
  steps(60 * 4);
  EXPECT_EQ(getDataManager()->getArea(), 2);
  EXPECT_EQ(map->getShownLevels(), 30);
  // Area 2's levels show, locked: still only the unlocked ones and the new next mark.
  reached.clear();
  for (const eng::FocusSpots::Spot& s : map->focusSpots()) reached.push_back(s.id);
  path.back() = 3 + LevelSelect::kTagAreaMark;
  EXPECT_EQ(reached, path);
}

}  // namespace
