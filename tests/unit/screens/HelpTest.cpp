// The help screen's lists: how they scroll, settle and flick, the tabs, and the
// pictures of the entries.
#include "../play/PlayFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "screens/GameHelp.h"
#include "screens/InfoPanel.h"
#include "screens/Pause.h"
#include "shell/Helper.h"

namespace {

class HelpScreen : public PlayScene {
 protected:
  GameHelp* openHelp() {
    scene_ = eng::Scene::create();
    eng::Director::instance().runWithScene(scene_);
    steps(1);
    GameHelp* h = GameHelp::open(scene_, 0, nullptr, [this] { ++left_; });
    steps(1);
    return h;
  }
  // A finger put down at y, moved by `dy` in `moves` equal steps, and lifted.
  static void drag(float y, float dy, int moves) {
    auto& in = eng::InputDispatcher::instance();
    in.touchBegan({240, y});
    for (int i = 1; i <= moves; ++i) in.touchMoved({240, y + dy * static_cast<float>(i) / static_cast<float>(moves)});
    in.touchEnded({240, y + dy});
  }
  eng::Scene* scene_ = nullptr;
  int left_ = 0;
};

TEST_F(HelpScreen, AListSettlesInsideItsLimitsAndAFlickStopsAtTheLimitAhead) {
  GameHelp* h = openHelp();
  h->switchLayer(HelpTab::Bubbles);
  steps(40);
  const float top = h->topScroll(), bottom = h->bottomScroll();
  ASSERT_GT(bottom, top + 1000);
  struct Case {
    const char* what;
    float dy;
    int moves;
    float expected;  // where the list ends, from the top
  };
  const Case cases[] = {
      {"pulled down past the top snaps back", -200, 10, 0},
      {"a slow drag up stays, carried on by six of its last steps", 300, 30, 300 + 6 * 10},
      {"a fast flick down near the top stops at the top", -250, 2, 0},
      {"pushed far past the bottom snaps to it", 6000, 20, bottom - top},
  };
  float from = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drag(300, c.dy, c.moves);
    steps(60);
    EXPECT_NEAR(h->scroll() - top, c.expected, 0.5f) << "from " << from;
    from = h->scroll() - top;
  }
}

TEST_F(HelpScreen, ChangingTabShowsItsListFromTheTop) {
  GameHelp* h = openHelp();
  EXPECT_EQ(h->panels().size(), 5u);
  drag(300, 400, 20);
  steps(60);
  EXPECT_GT(h->scroll(), h->topScroll());
  h->switchLayer(HelpTab::Pets);
  steps(40);
  EXPECT_EQ(h->currentTab(), HelpTab::Pets);
  EXPECT_EQ(h->panels().size(), 7u);
  EXPECT_FLOAT_EQ(h->scroll(), h->topScroll());
  h->switchLayer(HelpTab::Bubbles);
  EXPECT_EQ(h->panels().size(), 25u);
  // Panels are spaced by a tenth of their height; the list's height is theirs alone.
  const auto panels = h->panels();
  EXPECT_NEAR(panels[1]->getPositionY(), -1.1f * panels[0]->getHight(), 1e-3);
}

TEST_F(HelpScreen, ThePetsTabShowsEachPetAsThePlayerHasIt) {
  getDataManager()->setFishLevelById(0, 3);
  getDataManager()->setFishLevelById(1, -1);
  struct Case {
    int id;        // pet
    int pictured;  // level of the picture shown
  };
  for (const Case& c : {Case{0, 3}, Case{1, 0}}) {
    SCOPED_TRACE(c.id);
    InfoPanel* p = InfoPanel::create(c.id + 1, HelpTab::Pets);
    ASSERT_NE(p->picture(), nullptr);
    eng::Sprite* expected = eng::Sprite::create(DataManager::getFishAnimName(c.id, c.pictured));
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(p->picture()->getTexture(), expected->getTexture());
    EXPECT_GT(p->getHight(), 0);
  }
  EXPECT_EQ(InfoPanel::create(8, HelpTab::Pets)->getHight(), 0);
  EXPECT_EQ(InfoPanel::create(26, HelpTab::Bubbles)->getHight(), 0);
}

TEST_F(HelpScreen, TheBackKeyLeavesAfterThePressAndOnlyOnce) {
  openHelp();
  eng::InputDispatcher::instance().backKey();
  eng::InputDispatcher::instance().backKey();
  steps(10);
  EXPECT_EQ(left_, 0);
  steps(15);
  EXPECT_EQ(left_, 1);
  EXPECT_EQ(GameHelp::sharedGameHelp(), nullptr);
  steps(30);
  EXPECT_EQ(left_, 1);
}

TEST_F(HelpScreen, FromThePauseDialogLeavingBringsThePauseDialogBackWithTheRunStillHeld) {
  writeLevel(2, "0,0,1000,2,1000", rowsOf(2, kBlueRow));
  GameMain* g = play(2);
  untilReady(g);
  Pause* p = Pause::create(g);
  steps(60);
  ASSERT_EQ(p->state(), Dialog::State::Open);
  eng::MenuItem* help = nullptr;
  for (eng::Node* n : p->getChildren())
    for (eng::Node* m : n->getChildren())
      if (auto* b = dynamic_cast<eng::MenuItem*>(m); b && b->getTag() == Pause::kTagHelp) help = b;
  ASSERT_NE(help, nullptr);
  p->menuBurst(help);
  steps(70);
  ASSERT_NE(GameHelp::sharedGameHelp(), nullptr);
  EXPECT_EQ(p->state(), Dialog::State::Covered);
  // The back key is the help's now, not the pause dialog's.
  eng::InputDispatcher::instance().backKey();
  steps(20);
  EXPECT_EQ(GameHelp::sharedGameHelp(), nullptr);
  EXPECT_EQ(Pause::sharedPause(), p);
  EXPECT_TRUE(bIsPause);
  steps(60);
  EXPECT_EQ(p->state(), Dialog::State::Open);
  // And the pause dialog's back key resumes the run again.
  eng::InputDispatcher::instance().backKey();
  steps(90);
  EXPECT_EQ(Pause::sharedPause(), nullptr);
  EXPECT_FALSE(bIsPause);
}

// Keys read a list too long for the screen: up and down walk its entries, each
// scrolled whole into the area, and lead off its ends to the tabs and the back button.
TEST_F(HelpScreen, KeysWalkEveryEntryOfAListScrollingEachIntoView) {
  GameHelp* h = openHelp();
  h->switchLayer(HelpTab::Bubbles);
  steps(40);
  eng::Menu* menu = nullptr;
  for (eng::Node* c : h->getChildren())
    if (auto* m = dynamic_cast<eng::Menu*>(c)) menu = m;
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(eng::MenuFocus::target(), menu);
  const std::vector<const InfoPanel*> entries = h->panels();
  ASSERT_EQ(entries.size(), 25u);
  // The first key: the back button; up from there, past the entries in view, a tab.
  eng::MenuFocus::move(eng::FocusMove::Up);
  ASSERT_NE(menu->focusedItem(), nullptr);
  for (int i = 0; i < 8 && !(menu->focusedItem() && menu->focusedItem()->getTag() == 1); ++i)
    eng::MenuFocus::move(eng::FocusMove::Up);
  ASSERT_NE(menu->focusedItem(), nullptr);
  EXPECT_EQ(menu->focusedItem()->getTag(), 1);  // the bubbles' own tab, straight above the list
  // Down the list: every entry in turn, shown whole inside the area once it has scrolled.
  const float areaBottom = Helper::getPos(0, 150).y, areaTop = areaBottom + 625 * 0.75f;
  for (const InfoPanel* p : entries) {
    eng::MenuFocus::move(eng::FocusMove::Down);
    steps(20);
    ASSERT_EQ(menu->focusedSpot(), p->getTag());
    const eng::Rect b = p->bannerBox();
    EXPECT_GE(p->convertToWorldSpace(b.origin).y, areaBottom - 0.5f) << p->getTag();
    EXPECT_LE(p->convertToWorldSpace({b.maxX(), b.maxY()}).y, areaTop + 0.5f) << p->getTag();
    EXPECT_GE(h->scroll(), h->topScroll());  // never past the list's limits
    EXPECT_LE(h->scroll(), h->bottomScroll());
  }
  EXPECT_GT(h->scroll(), h->topScroll() + 1000);  // the list came a long way
  // Past the last entry: the back button; Enter on an entry did nothing meanwhile.
  eng::MenuFocus::move(eng::FocusMove::Down);
  ASSERT_NE(menu->focusedItem(), nullptr);
  EXPECT_EQ(left_, 0);
  // Back up onto the list, and up its whole length to the first entry and the tab.
  eng::MenuFocus::move(eng::FocusMove::Up);
  ASSERT_TRUE(menu->focusedSpot().has_value());
  for (int i = 0; i < 30 && menu->focusedSpot(); ++i) {
    eng::MenuFocus::move(eng::FocusMove::Up);
    steps(20);
  }
  ASSERT_NE(menu->focusedItem(), nullptr);
  EXPECT_EQ(menu->focusedItem()->getTag(), 1);
  const eng::Rect first = entries.front()->bannerBox();
  EXPECT_LE(entries.front()->convertToWorldSpace({first.maxX(), first.maxY()}).y, areaTop + 0.5f);
  EXPECT_LT(h->scroll(), h->topScroll() + 100);  // back at the top
}

}  // namespace
