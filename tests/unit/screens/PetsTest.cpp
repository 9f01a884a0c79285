// The pets screen and its upgrade dialog: waking, raising, prices and the pets tutorial.
#include <algorithm>

#include "../play/PlayFixture.h"
#include "engine/audio/Audio.h"
#include "engine/nodes/Menu.h"
#include "screens/Pets.h"
#include "screens/Upgrade.h"
#include "shell/Helper.h"

namespace {

// Drives the pets scene as a player would: taps go to screen points through the input dispatcher,
// and the open dialog is looked up among the screen's children. Levels and coins are stored before
// openPets(), so the screen is built from them.
class PetsScreen : public HeardPlayScene {
 protected:
  Pets* openPets() {
    eng::Director::instance().runWithScene(Pets::scene());
    steps(1);
    return Pets::sharedPets();
  }
  // A dialog that is still playing its closing counts as gone, although it is still a child of the
  // screen. Returns null when there is no other.
  static Upgrade* dialog(Pets* p) {
    for (eng::Node* n : p->getChildren())
      if (auto* u = dynamic_cast<Upgrade*>(n); u && u->state() != Dialog::State::Closing) return u;
    return nullptr;
  }
  // The point of a pet's feed or lock button.
  static eng::Vec2 buttonOf(int id) {
    // The id indexes this table, so it must be 0 to 6. The homes are in the 640 x 960 reference
    // space, and the button sits 80 scaled units below its pet.
    static const eng::Vec2 homes[] = {{480, 170}, {190, 230}, {520, 370}, {210, 460}, {530, 560}, {140, 670}, {380, 780}};
    return Helper::getPos(homes[id].x, homes[id].y) - eng::Vec2{0, 80 * SCALE_FACTOR};
  }
  int clicks() const { return played(AUDIOS_CLICK); }
};

TEST_F(PetsScreen, AfterLevelThreeOnlyTheAimPetWakesFreeAndThatEndsTheTutorial) {
  DataManager* dm = getDataManager();
  dm->setFishLevelById(0, 0);
  dm->setFishLevelById(2, 2);
  dm->setCourse(true);
  dm->setCoin(1000);
  Pets* p = openPets();
  ASSERT_TRUE(p->tutorialShown());
  // Another pet's button is covered; the back key does nothing either.
  tap(buttonOf(2));
  eng::InputDispatcher::instance().backKey();
  steps(30);
  EXPECT_EQ(dialog(p), nullptr);
  EXPECT_EQ(Pets::sharedPets(), p);

  tap(buttonOf(0));
  Upgrade* u = dialog(p);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->level(), 0);
  EXPECT_EQ(u->litStars(), 0);
  EXPECT_TRUE(u->canUpgrade());
  u->menuUpgrade();
  EXPECT_EQ(dm->getFishLevelById(0), 1);  // stored at once, before the bar has filled
  EXPECT_EQ(dm->getCoin(), 1000);         // waking costs nothing
  // The bar needs 20 frames to reach 20, and every level is worth 20: level 1 shows 20, level 5
  // shows 100.
  steps(19);
  EXPECT_LT(u->shownProgress(), 20);
  steps(1);
  EXPECT_FLOAT_EQ(u->shownProgress(), 20);
  EXPECT_EQ(u->litStars(), 1);
  EXPECT_TRUE(p->tutorialShown());  // handed back half a second later
  steps(31);
  EXPECT_EQ(dialog(p), nullptr);
  EXPECT_FALSE(p->tutorialShown());
  EXPECT_FALSE(dm->getCourse());
  // The other pets' buttons work again.
  tap(buttonOf(2));
  EXPECT_NE(dialog(p), nullptr);
}

TEST_F(PetsScreen, APetAtTheTopLevelOnlyInforms) {
  getDataManager()->setFishLevelById(1, 5);
  getDataManager()->setCoin(100000);
  Pets* p = openPets();
  tap(buttonOf(1));
  Upgrade* u = dialog(p);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->litStars(), 5);
  EXPECT_FLOAT_EQ(u->shownProgress(), 100);
  EXPECT_FALSE(u->canUpgrade());
  // Called directly although canUpgrade() is false, so the refusal must come from the call itself
  // and not from a disabled button.
  u->menuUpgrade();
  steps(60);
  EXPECT_EQ(getDataManager()->getFishLevelById(1), 5);
  EXPECT_EQ(getDataManager()->getCoin(), 100000);
  eng::InputDispatcher::instance().backKey();
  steps(2);
  EXPECT_EQ(dialog(p), nullptr);
}

TEST_F(PetsScreen, TheExactPriceLeavesNoCoinsAndOneCoinShortBuysNothing) {
  const int price = DataManager::getFishPrice(2, 2);
  // With a price of 0 the short case would start from -1 coins and prove nothing.
  ASSERT_GT(price, 0);
  struct Case {
    int coins, coinsAfter, levelAfter;
  };
  for (const Case& c : {Case{price - 1, price - 1, 2}, Case{price, 0, 3}}) {
    SCOPED_TRACE(c.coins);
    getDataManager()->setFishLevelById(2, 2);
    getDataManager()->setCoin(c.coins);
    Pets* p = openPets();
    tap(buttonOf(2));
    ASSERT_NE(dialog(p), nullptr);
    dialog(p)->menuUpgrade();
    // Outlasts the 20 frames of the bar and the half second before the pet is handed back.
    steps(100);
    EXPECT_EQ(getDataManager()->getCoin(), c.coinsAfter);
    EXPECT_EQ(getDataManager()->getFishLevelById(2), c.levelAfter);
    // Short of coins the dialog stays; paid, it has handed the pet back.
    EXPECT_EQ(dialog(p) != nullptr, c.levelAfter == 2);
  }
}

TEST_F(PetsScreen, ALockedPetClicksAndOpensNothing) {
  // Level -1 is a locked pet, while level 0 is one that can be woken.
  getDataManager()->setFishLevelById(3, -1);
  Pets* p = openPets();
  // Sounds made while opening are dropped, so the count below is the tap's alone.
  audio_->clearCalls();
  tap(buttonOf(3));
  steps(30);
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(dialog(p), nullptr);
}

TEST_F(PetsScreen, BackGoesToTheLevelMapAfterThePress) {
  openPets();
  eng::InputDispatcher::instance().backKey();
  // After 10 frames the press is still playing and the screen is alive; 30 frames after the key it
  // has been left.
  steps(10);
  EXPECT_NE(Pets::sharedPets(), nullptr);
  steps(20);
  EXPECT_STRNE(eng::Director::instance().runningScene()->className(), "Pets");
}

}  // namespace
