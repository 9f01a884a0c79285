// Keys and controllers in menus: which menu takes them, where the focus goes, and
// that activating it is a tap.
#include "engine/nodes/Menu.h"

#include <optional>
#include <string>

#include "engine/nodes/Sprite.h"
#include "unit/engine_menu_particles/Support.h"

using namespace eng;

namespace {

// Counts the triangles drawn, which only the focus ring draws here.
class TriangleCounter : public menu_particles_test::QuadRecorder {
 public:
  size_t vertices = 0;
  void drawTriangles(const Texture*, const std::vector<Vertex>& v, BlendMode) override { vertices += v.size(); }
};

class MenuFocusTest : public menu_particles_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writePng("btn.png", 40, 20);
  }
  // A menu in its own layer with buttons at these points, named by their index.
  Menu* menu(const std::vector<Vec2>& at, int priority = 0) {
    auto* layer = Layer::create();
    scene_->addChild(layer);
    auto* m = Menu::create(priority);
    layer->addChild(m);
    for (size_t i = 0; i < at.size(); ++i) {
      auto* item = MenuItemImage::create("btn.png", "", [this, i](MenuItem*) { fired_.push_back(static_cast<int>(i)); });
      item->setPosition(at[i]);
      item->setTag(static_cast<int>(i));
      m->addChild(item);
    }
    return m;
  }
  static int focused(const Menu* m) { return m->focusedItem() ? m->focusedItem()->getTag() : -1; }
  std::vector<int> fired_;
};

TEST_F(MenuFocusTest, TheFocusGoesToTheNearestButtonThatWay) {
  // A grid:   0 (100,300)   1 (200,300)
  //           2 (100,200)   3 (220,190)
  //                 4 (150,100)
  Menu* m = menu({{100, 300}, {200, 300}, {100, 200}, {220, 190}, {150, 100}});
  ASSERT_TRUE(MenuFocus::move(FocusMove::Down));  // the first key shows the focus
  EXPECT_EQ(focused(m), 0);
  struct Step {
    FocusMove move;
    int to;
  };
  const Step steps[] = {
      {FocusMove::Left, 0},  // nothing that way: it stays
      {FocusMove::Right, 1}, {FocusMove::Down, 3}, {FocusMove::Left, 2}, {FocusMove::Down, 4},
      {FocusMove::Down, 4},  {FocusMove::Up, 2},   {FocusMove::Up, 0},
      {FocusMove::Down, 2},  {FocusMove::Right, 3},  // 3 lies a little low, but that way
      {FocusMove::Up, 1},    {FocusMove::Left, 0},
  };
  for (const Step& s : steps) {
    MenuFocus::move(s.move);
    EXPECT_EQ(focused(m), s.to);
  }
  EXPECT_TRUE(MenuFocus::activate());
  EXPECT_EQ(fired_, std::vector<int>{0});
}

TEST_F(MenuFocusTest, AButtonFarOffTheWayIsNotThatWayHoweverNear) {
  // A big button over a row of small ones, as on the title: right of the big one is
  // the far right button, not the one just below it.
  Menu* m = menu({{240, 350}, {110, 150}, {245, 155}, {370, 150}});
  MenuFocus::move(FocusMove::Up);
  ASSERT_EQ(focused(m), 0);
  struct Step {
    FocusMove move;
    int to;
  } steps[] = {{FocusMove::Right, 3}, {FocusMove::Up, 0}, {FocusMove::Left, 1}, {FocusMove::Up, 0},
               {FocusMove::Down, 2},  {FocusMove::Right, 3}, {FocusMove::Right, 3}};
  for (const Step& s : steps) {
    MenuFocus::move(s.move);
    EXPECT_EQ(focused(m), s.to) << static_cast<int>(s.move);
  }
}

TEST_F(MenuFocusTest, AFirstEnterOnlyShowsTheRingAndTheNextOneTaps) {
  Menu* m = menu({{100, 300}, {200, 300}});
  EXPECT_FALSE(MenuFocus::activate());
  EXPECT_EQ(focused(m), 0);
  EXPECT_TRUE(fired_.empty());
  EXPECT_TRUE(MenuFocus::activate());
  EXPECT_EQ(fired_, std::vector<int>{0});
}

TEST_F(MenuFocusTest, DisabledHiddenAndTouchedAwayButtonsLoseTheFocus) {
  Menu* m = menu({{100, 300}, {200, 300}, {300, 300}});
  static_cast<MenuItem*>(m->getChildByTag(1))->setEnabled(false);
  MenuFocus::move(FocusMove::Right);
  MenuFocus::move(FocusMove::Right);
  EXPECT_EQ(focused(m), 2);  // past the disabled one
  m->getChildByTag(2)->setVisible(false);
  EXPECT_FALSE(MenuFocus::activate());
  EXPECT_TRUE(fired_.empty());
  MenuFocus::move(FocusMove::Left);
  EXPECT_EQ(focused(m), 0);  // a lost focus starts again at the first
  // A finger on the menu hides the ring.
  InputDispatcher::instance().touchBegan({100, 300});
  InputDispatcher::instance().touchEnded({100, 300});
  EXPECT_EQ(fired_, std::vector<int>{0});
  EXPECT_EQ(focused(m), -1);
  // A button taken away while focused is forgotten.
  MenuFocus::move(FocusMove::Left);
  m->removeChildByTag(0);
  EXPECT_EQ(focused(m), -1);
}

TEST_F(MenuFocusTest, KeysGoToTheMenuOnTopAndNotBeneathAVeil) {
  Menu* below = menu({{100, 100}}, 0);
  EXPECT_EQ(MenuFocus::target(), below);
  // A dialog: a veil that swallows every touch, with its own menu above it.
  auto* dialog = Layer::create();
  scene_->addChild(dialog);
  auto veil = std::make_unique<TouchListener>(-100, true);
  veil->onBegan = [](const Touch&) { return true; };
  dialog->addTouchListener(std::move(veil));
  EXPECT_EQ(MenuFocus::target(), nullptr);  // nothing to focus above the veil yet
  Menu* top = menu({{300, 300}}, -101);
  EXPECT_EQ(MenuFocus::target(), top);
  // A menu that takes no keys is passed over; so is one disabled.
  top->setKeyFocusable(false);
  EXPECT_EQ(MenuFocus::target(), nullptr);
  top->setKeyFocusable(true);
  top->setEnabled(false);
  EXPECT_EQ(MenuFocus::target(), nullptr);
  dialog->removeFromParent();
  top->getParent()->removeFromParent();
  EXPECT_EQ(MenuFocus::target(), below);
}

TEST_F(MenuFocusTest, TheMenusOfOneDialogShareOneRingAndTheFirstKeyGoesWhereAsked) {
  Menu* beneath = menu({{200, 200}}, 0);
  auto* dialog = Layer::create();
  scene_->addChild(dialog);
  auto veil = std::make_unique<TouchListener>(-100, true);
  veil->onBegan = [](const Touch&) { return true; };
  dialog->addTouchListener(std::move(veil));
  // A dialog with a button in a menu of its own beside a menu of three (pictures of
  // pets, say), the main button asking for the first key.
  Menu* main = menu({{300, 400}}, -101);
  Menu* row = menu({{100, 200}, {200, 200}, {300, 200}}, -101);
  main->setFirstFocus(static_cast<MenuItem*>(main->getChildByTag(0)));
  ASSERT_EQ(MenuFocus::target(), row);  // the one a touch reaches first
  MenuFocus::move(FocusMove::Left);
  EXPECT_EQ(focused(main), 0);
  EXPECT_EQ(focused(row), -1);
  MenuFocus::move(FocusMove::Down);  // into the other menu; the ring leaves the first
  EXPECT_EQ(focused(row), 2);
  EXPECT_EQ(focused(main), -1);
  MenuFocus::move(FocusMove::Left);
  EXPECT_TRUE(MenuFocus::activate());
  EXPECT_EQ(fired_, std::vector<int>{1});
  MenuFocus::move(FocusMove::Up);
  EXPECT_EQ(focused(main), 0);
  EXPECT_EQ(focused(beneath), -1);  // never below the veil
  // The first-focus button taken away: the first key goes to the first button again.
  main->removeChildByTag(0);
  MenuFocus::move(FocusMove::Up);
  EXPECT_EQ(focused(row), 0);
}

TEST_F(MenuFocusTest, TheFocusedButtonWearsARing) {
  Menu* m = menu({{100, 100}});
  TriangleCounter r;
  r.drawTree(scene_);
  EXPECT_EQ(r.vertices, 0u);
  MenuFocus::move(FocusMove::Up);
  r.drawTree(scene_);
  EXPECT_GT(r.vertices, 0u);
  m->setVisible(false);
  r.vertices = 0;
  r.drawTree(scene_);
  EXPECT_EQ(r.vertices, 0u);
}

TEST_F(MenuFocusTest, AMenuUnderADialogKeepsItsFocusButShowsNoRing) {
  Menu* below = menu({{100, 100}});
  MenuFocus::move(FocusMove::Up);
  ASSERT_EQ(focused(below), 0);
  auto* dialog = Layer::create();
  scene_->addChild(dialog);
  auto veil = std::make_unique<TouchListener>(-100, true);
  veil->onBegan = [](const Touch&) { return true; };
  dialog->addTouchListener(std::move(veil));
  TriangleCounter r;
  r.drawTree(scene_);
  EXPECT_EQ(r.vertices, 0u);  // no ring on a button the keys cannot reach
  EXPECT_EQ(focused(below), 0);
  dialog->removeFromParent();
  r.drawTree(scene_);
  EXPECT_GT(r.vertices, 0u);  // back where it was when the dialog goes
}

// A screen that hit-tests buttons of its own and offers them to the keys: spots 20
// units square at given centres, walked Up and Down in the order given.
class SpotScreen : public Layer, public FocusSpots {
 public:
  struct Place {
    int id;
    Vec2 at;
  };
  std::vector<Place> places;
  std::optional<int> first;
  std::vector<int> focusedLog, activated;

  std::vector<Spot> focusSpots() const override {
    std::vector<Spot> out;
    for (const Place& p : places) out.push_back({p.id, {p.at.x - 10, p.at.y - 10, 20, 20}});
    return out;
  }
  std::optional<int> firstSpot() const override { return first; }
  std::optional<int> spotAfter(int from, FocusMove m) const override {
    if (m != FocusMove::Up && m != FocusMove::Down) return std::nullopt;
    for (size_t i = 0; i < places.size(); ++i) {
      if (places[i].id != from) continue;
      const size_t j = m == FocusMove::Up ? i + 1 : i - 1;  // wraps past 0 to out of range
      if (j < places.size()) return places[j].id;
    }
    return std::nullopt;
  }
  void spotFocused(int id) override { focusedLog.push_back(id); }
  void activateSpot(int id) override { activated.push_back(id); }
};

class MenuSpotsTest : public MenuFocusTest {
 protected:
  // Spots up the left side (13 below the screen, first in the order), buttons 0 and 1
  // on the right, joined in one menu.
  void SetUp() override {
    MenuFocusTest::SetUp();
    screen_ = Node::make<SpotScreen>();
    screen_->places = {{13, {300, -100}}, {10, {100, 100}}, {11, {100, 200}}, {12, {100, 300}}};
    screen_->first = 11;
    scene_->addChild(screen_);
    menu_ = Menu::create();
    menu_->joinFocusSpots();
    screen_->addChild(menu_);
    for (int i = 0; i < 2; ++i) {
      auto* item = MenuItemImage::create("btn.png", "", [this, i](MenuItem*) { fired_.push_back(i); });
      item->setPosition(i == 0 ? Vec2{300, 100} : Vec2{300, 500});
      item->setTag(i);
      menu_->addChild(item);
    }
  }
  // "spot N", "item N" or "none".
  std::string focus() const {
    if (menu_->focusedSpot()) return "spot " + std::to_string(*menu_->focusedSpot());
    if (menu_->focusedItem()) return "item " + std::to_string(menu_->focusedItem()->getTag());
    return "none";
  }
  SpotScreen* screen_ = nullptr;
  Menu* menu_ = nullptr;
};

TEST_F(MenuSpotsTest, SpotsFollowTheirOwnOrderAndLeadOffItToTheNearestButton) {
  EXPECT_EQ(menu_->focusSpots(), screen_);
  ASSERT_EQ(MenuFocus::target(), menu_);
  MenuFocus::move(FocusMove::Left);  // the first key shows the ring where the screen says
  EXPECT_EQ(focus(), "spot 11");
  struct Step {
    FocusMove move;
    const char* to;
  };
  const Step steps[] = {
      {FocusMove::Up, "spot 12"},
      {FocusMove::Up, "item 1"},     // past the order's end: the nearest button up
      {FocusMove::Down, "item 0"},   // from a button: items and spots alike, nearest first
      {FocusMove::Down, "item 0"},   // spot 13 lies below, but off the screen
      {FocusMove::Left, "spot 10"},  // a spot in view is reached from a button
      {FocusMove::Left, "spot 10"},  // nothing that way: it stays
      {FocusMove::Down, "spot 13"},  // the order reaches it, off the screen or not
      {FocusMove::Down, "spot 13"},  // past the start, no button lies below: it stays
      {FocusMove::Up, "spot 10"},
      {FocusMove::Right, "item 0"},  // off the order sideways
  };
  for (const Step& s : steps) {
    MenuFocus::move(s.move);
    EXPECT_EQ(focus(), s.to) << static_cast<int>(s.move);
  }
  // Every spot the focus came to was reported, so the screen could bring it into view.
  EXPECT_EQ(screen_->focusedLog, (std::vector<int>{11, 12, 10, 13, 10}));
}

TEST_F(MenuSpotsTest, ActivatingAFocusedSpotIsItsTapAndAGoneSpotIsForgotten) {
  MenuFocus::move(FocusMove::Up);
  EXPECT_TRUE(MenuFocus::activate());
  EXPECT_EQ(screen_->activated, std::vector<int>{11});
  EXPECT_TRUE(fired_.empty());
  // The ring is drawn around the spot.
  TriangleCounter r;
  r.drawTree(scene_);
  EXPECT_GT(r.vertices, 0u);
  // The spot goes (a level locked again, say): no ring, nothing to activate, and the
  // next key starts again at the first spot or, that one gone, the first button.
  screen_->places.erase(screen_->places.begin() + 2);
  r.vertices = 0;
  r.drawTree(scene_);
  EXPECT_EQ(r.vertices, 0u);
  EXPECT_FALSE(MenuFocus::activate());
  EXPECT_EQ(screen_->activated, std::vector<int>{11});
  EXPECT_EQ(focus(), "item 0");
  // A finger anywhere on the menu hides the ring of a spot too.
  MenuFocus::move(FocusMove::Left);
  ASSERT_EQ(focus(), "spot 10");
  InputDispatcher::instance().touchBegan({5, 5});
  InputDispatcher::instance().touchEnded({5, 5});
  EXPECT_EQ(focus(), "none");
}

TEST_F(MenuSpotsTest, OnlyAMenuThatJoinsThemReachesTheSpots) {
  // A dialog's menu opened over the screen, as a child of it, does not take its spots.
  auto* dialogMenu = Menu::create(-10);
  screen_->addChild(dialogMenu);
  EXPECT_EQ(dialogMenu->focusSpots(), nullptr);
  EXPECT_EQ(MenuFocus::target(), menu_);  // it has nothing of its own to focus
  // With its buttons gone, spots alone keep the joined menu taking keys.
  menu_->removeAllChildren();
  EXPECT_EQ(MenuFocus::target(), menu_);
  screen_->places.clear();
  EXPECT_EQ(MenuFocus::target(), nullptr);
}

}  // namespace
