#include "engine/nodes/Menu.h"

#include "engine/nodes/Sprite.h"
#include "unit/engine_menu_particles/Support.h"

using namespace eng;
using menu_particles_test::QuadRecorder;

namespace {

class MenuTest : public menu_particles_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writePng("btn.png", 40, 20);
    writePng("btn_down.png", 44, 24);
    writePng("btn_off.png", 30, 10);
  }
  // A menu at `priority` in a layer of the scene, with one button centred on `at`.
  MenuItemImage* button(Vec2 at, int priority = 0, const std::string& disabled = "") {
    layer_ = Layer::create();
    scene_->addChild(layer_);
    menu_ = Menu::create(priority);
    layer_->addChild(menu_);
    auto* item = MenuItemImage::create("btn.png", "btn_down.png", disabled, [this](MenuItem* it) {
      fired_.push_back(it);
    });
    EXPECT_NE(item, nullptr);
    item->setPosition(at);
    menu_->addChild(item);
    return item;
  }
  static void tap(Vec2 p) {
    InputDispatcher::instance().touchBegan(p);
    InputDispatcher::instance().touchEnded(p);
  }

  Layer* layer_ = nullptr;
  Menu* menu_ = nullptr;
  std::vector<MenuItem*> fired_;
};

// A layer listener that claims every touch it is offered.
struct Catcher {
  int began = 0;
  explicit Catcher(Node* owner, int priority) {
    auto l = std::make_unique<TouchListener>(priority, true);
    l->onBegan = [this](const Touch&) { return ++began, true; };
    owner->addTouchListener(std::move(l));
  }
};

TEST_F(MenuTest, TouchPathsPressReleaseAndActivate) {
  // The button spans x 80..120, y 90..110 in the menu; the menu is moved and doubled,
  // so in the world it spans x 210..290, y 230..270.
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // began, moves..., ended
    bool fires;
  };
  const Case cases[] = {
      {"tap on the button", {{250, 250}, {250, 250}}, true},
      {"tap near its world corner", {{212, 232}, {212, 232}}, true},
      {"tap where it would be without the menu's transform", {{100, 100}, {100, 100}}, false},
      {"slide off and lift outside", {{250, 250}, {320, 250}, {320, 250}}, false},
      {"slide off and back, lift on it", {{250, 250}, {320, 250}, {260, 240}, {260, 240}}, true},
      {"begin outside, slide onto it", {{320, 250}, {250, 250}, {250, 250}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_->removeAllChildren();
    fired_.clear();
    MenuItemImage* item = button({100, 100});
    menu_->setPosition(50, 50);
    menu_->setScale(2);
    auto& in = InputDispatcher::instance();
    in.touchBegan(c.path.front());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) in.touchMoved(c.path[i]);
    in.touchEnded(c.path.back());
    ASSERT_EQ(fired_.size(), c.fires ? 1u : 0u);
    if (c.fires) {
      EXPECT_EQ(fired_[0], item);
    }
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(MenuTest, PressedLookFollowsTheFinger) {
  record();
  MenuItemImage* item = button({100, 100});
  item->setPressedScale(0.5f);
  auto& in = InputDispatcher::instance();
  auto drawnWidth = [&] {
    recorder_.drawTree(scene_);
    EXPECT_EQ(recorder_.quads.size(), 1u);
    return recorder_.quads.empty() ? 0 : QuadRecorder::width(recorder_.quads[0]);
  };
  EXPECT_FLOAT_EQ(drawnWidth(), 40);
  in.touchBegan({100, 100});
  EXPECT_TRUE(item->isSelected());
  // The pressed picture (44 wide), drawn at half size about the button's centre.
  EXPECT_FLOAT_EQ(drawnWidth(), 22);
  EXPECT_EQ(QuadRecorder::centre(recorder_.quads[0]), Vec2(100, 100));
  in.touchMoved({200, 100});
  EXPECT_FALSE(item->isSelected());
  EXPECT_FLOAT_EQ(drawnWidth(), 40);
  in.touchMoved({105, 95});
  EXPECT_TRUE(item->isSelected());
  in.touchEnded({105, 95});
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(fired_.size(), 1u);
}

TEST_F(MenuTest, DisabledItemsAndMenusLetTouchesThrough) {
  MenuItemImage* item = button({100, 100}, -10, "btn_off.png");
  Catcher below(layer_, 0);

  item->setEnabled(false);
  EXPECT_EQ(item->getContentSize(), Size(40, 20));
  EXPECT_EQ(item->shownPicture()->getContentSize(), Size(30, 10));
  tap({100, 100});
  EXPECT_TRUE(fired_.empty());
  EXPECT_EQ(below.began, 1);

  item->setEnabled(true);
  menu_->setEnabled(false);
  tap({100, 100});
  EXPECT_TRUE(fired_.empty());
  EXPECT_EQ(below.began, 2);

  // Disabling in the middle of a press cancels it.
  menu_->setEnabled(true);
  InputDispatcher::instance().touchBegan({100, 100});
  EXPECT_TRUE(item->isSelected());
  item->setEnabled(false);
  EXPECT_FALSE(item->isSelected());
  InputDispatcher::instance().touchEnded({100, 100});
  EXPECT_TRUE(fired_.empty());

  // An invisible menu takes no touches either.
  item->setEnabled(true);
  layer_->setVisible(false);
  tap({100, 100});
  EXPECT_TRUE(fired_.empty());
  EXPECT_EQ(below.began, 3);
}

TEST_F(MenuTest, ToggleFlipsThenCallsBack) {
  record();
  auto* on = MenuItemImage::create("btn.png", "btn_down.png");
  auto* off = MenuItemImage::create("btn_off.png", "btn.png");
  std::vector<int> seen;
  auto* toggle = MenuItemToggle::create(on, off, [&](MenuItem* it) {
    seen.push_back(static_cast<MenuItemToggle*>(it)->getSelectedIndex());
  });
  ASSERT_NE(toggle, nullptr);
  auto* menu = Menu::create();
  scene_->addChild(menu);
  menu->addChild(toggle);
  toggle->setPosition(100, 100);
  EXPECT_EQ(toggle->getContentSize(), Size(40, 20));

  InputDispatcher::instance().touchBegan({100, 100});
  EXPECT_TRUE(on->isSelected());
  EXPECT_FALSE(off->isSelected());
  InputDispatcher::instance().touchEnded({100, 100});
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(toggle->getSelectedItem(), off);
  EXPECT_EQ(toggle->getContentSize(), Size(30, 10));
  recorder_.drawTree(scene_);
  ASSERT_EQ(recorder_.quads.size(), 1u);
  EXPECT_FLOAT_EQ(QuadRecorder::width(recorder_.quads[0]), 30);

  // The hit area follows the shown item: (100, 108) was inside "on" but not "off".
  tap({100, 108});
  EXPECT_EQ(seen.size(), 1u);
  tap({100, 100});
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
  EXPECT_EQ(MenuItemToggle::create(on, nullptr), nullptr);
}

TEST_F(MenuTest, MenuAtLowerPriorityGoesBeforeALaterLayerListener) {
  button({100, 100}, -10);
  // Added after the menu at priority 0: without priorities it would be asked first.
  Catcher layerListener(layer_, 0);
  tap({100, 100});
  EXPECT_EQ(fired_.size(), 1u);
  EXPECT_EQ(layerListener.began, 0);
  tap({300, 300});
  EXPECT_EQ(fired_.size(), 1u);
  EXPECT_EQ(layerListener.began, 1);

  // At the same priority the later listener wins.
  menu_->setTouchPriority(0);
  tap({100, 100});
  EXPECT_EQ(fired_.size(), 1u);
  EXPECT_EQ(layerListener.began, 2);
}

// Tells when it is destroyed.
struct Probe : Node {
  bool* gone;
  explicit Probe(bool* g) : gone(g) {}
  ~Probe() override { *gone = true; }
};

TEST_F(MenuTest, CallbackMayRemoveTheMenusParent) {
  MenuItemImage* item = button({100, 100});
  bool gone = false;
  layer_->addChild(Node::make<Probe>(&gone));
  Catcher beneath(scene_, 10);
  int calls = 0;
  item->setCallback([&](MenuItem* it) {
    ++calls;
    layer_->removeFromParent();
    // Still alive for the rest of the callback.
    EXPECT_EQ(it->getParent(), menu_);
  });
  tap({100, 100});
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(gone);
  steps(1);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(scene_->getChildren().empty());
  // The menu's listener is gone with it; the touch goes on to what is left.
  tap({100, 100});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(beneath.began, 1);
}

TEST_F(MenuTest, ItemRemovedDuringAPressIsForgotten) {
  MenuItemImage* item = button({100, 100});
  InputDispatcher::instance().touchBegan({100, 100});
  EXPECT_EQ(menu_->pressedItem(), item);
  item->removeFromParent();
  steps(1);  // the item is destroyed here, with the finger still down
  EXPECT_EQ(menu_->pressedItem(), nullptr);
  InputDispatcher::instance().touchMoved({101, 100});
  InputDispatcher::instance().touchEnded({101, 100});
  EXPECT_TRUE(fired_.empty());
}

TEST_F(MenuTest, PicturesComeFromSheetFramesOrFiles) {
  menu_particles_test::LogCapture logs;
  EXPECT_EQ(MenuItemImage::create("nothing.png", ""), nullptr);
  EXPECT_EQ(MenuItemImage::create("btn.png", "nothing.png"), nullptr);
  EXPECT_TRUE(logs.contains("nothing.png"));
  // Pictures of a loaded sheet are found by frame name before files.
  SpriteFrame f;
  f.texture = TextureCache::instance().get("btn.png");
  f.rect = {0, 0, 10, 12};
  f.sourceSize = {10, 12};
  SpriteFrameCache::instance().addFrame("framed", f);
  auto* framed = MenuItemImage::create("framed", "");
  ASSERT_NE(framed, nullptr);
  EXPECT_EQ(framed->getContentSize(), Size(10, 12));
  SpriteFrameCache::instance().clear();
}

}  // namespace
