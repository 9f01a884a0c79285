// Keys and controllers in menus: which menu takes them, where the focus goes, and
// that activating it is a tap.
#include "engine/nodes/Menu.h"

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
  EXPECT_FALSE(MenuFocus::activate());  // nothing focused yet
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
  };
  for (const Step& s : steps) {
    MenuFocus::move(s.move);
    EXPECT_EQ(focused(m), s.to);
  }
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

}  // namespace
