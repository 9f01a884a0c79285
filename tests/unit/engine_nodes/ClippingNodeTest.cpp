#include "engine/nodes/ClippingNode.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/video/SdlRenderer.h"

namespace {

constexpr int kSide = 40;

// Draws through SDL's software renderer and reads the pixels back (y up in content,
// as on screen: content (x, y) is pixel (x, kSide - y)).
class ClippingPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(0), 0);
    renderer_ = eng::createSoftwareRenderer(kSide, kSide);
    ASSERT_NE(renderer_, nullptr);
    root_ = eng::Node::create();
  }
  void TearDown() override {
    delete root_;
    eng::Node::destroyOrphans();
    renderer_.reset();
  }
  void render() {
    renderer_->clear({0, 0, 0, 255});
    eng::RenderContext ctx(*renderer_);
    root_->visit(ctx, eng::Affine{1, 0, 0, -1, 0, kSide}, 255);
    ASSERT_TRUE(renderer_->readPixels(image_));
  }
  // Red channel at content point (x, y).
  int red(int x, int y) const { return (image_.pixels[static_cast<size_t>(kSide - 1 - y) * kSide + x] >> 16) & 0xFF; }
  int green(int x, int y) const { return (image_.pixels[static_cast<size_t>(kSide - 1 - y) * kSide + x] >> 8) & 0xFF; }

  eng::LayerColor* layer(eng::Color4B c) { return eng::LayerColor::create(c, kSide, kSide); }

  std::unique_ptr<eng::Renderer> renderer_;
  eng::Node* root_ = nullptr;
  eng::Image image_;
};

TEST_F(ClippingPixels, InvertedStencilCutsHolesInAVeil) {
  // A red picture under a dark veil with one round hole, the way a tutorial spotlights a button.
  struct Case {
    float holeAlpha;
    float threshold;
    bool holeCut;
  };
  for (Case c : {Case{1, 1, true}, Case{0.5f, 1, true}, Case{0.5f, 0.6f, false}, Case{0.7f, 0.6f, true}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.holeAlpha << " threshold " << c.threshold);
    root_->removeAllChildren();
    root_->addChild(layer({255, 0, 0, 255}));
    auto* holes = eng::DrawNode::create();
    holes->drawDot({20, 20}, 8, {1, 1, 1, c.holeAlpha});
    auto* clip = eng::ClippingNode::create(holes);
    clip->setInverted(true);
    clip->setAlphaThreshold(c.threshold);
    clip->addChild(layer({0, 0, 0, 160}));
    root_->addChild(clip);
    render();
    if (c.holeCut) {
      EXPECT_GE(red(20, 20), 250);
      EXPECT_GE(red(25, 22), 250);
    } else {
      EXPECT_LT(red(20, 20), 110);
    }
    EXPECT_LT(red(3, 3), 110);    // darkened: 255 * (1 - 160/255) is about 95
    EXPECT_GT(red(3, 3), 80);     // but not black: the veil is see-through
    EXPECT_LT(red(20, 30), 110);  // just outside the hole
  }
}

TEST_F(ClippingPixels, RectanglesNestByIntersecting) {
  auto* outer = eng::ClippingNode::create();
  outer->setClippingRect({0, 0, 20, 20});
  auto* inner = eng::ClippingNode::create();
  inner->setPosition(10, 10);
  inner->setClippingRect({0, 0, 20, 20});
  inner->addChild(layer({255, 0, 0, 255}));
  outer->addChild(inner);
  root_->addChild(outer);
  // Drawn after the clipping nodes: must not be clipped any more.
  auto* dot = eng::DrawNode::create();
  dot->drawSolidRect({36, 36}, {40, 40}, {0, 1, 0, 1});
  root_->addChild(dot);
  render();
  EXPECT_EQ(red(15, 15), 255);  // inside both
  EXPECT_EQ(red(25, 25), 0);    // inside the inner only
  EXPECT_EQ(red(5, 5), 0);      // inside the outer only
  EXPECT_EQ(red(12, 21), 0);
  EXPECT_EQ(green(38, 38), 255);
}

TEST_F(ClippingPixels, PlainStencilCutsToTheShapesBounds) {
  auto* shape = eng::DrawNode::create();
  shape->drawSolidRect({10, 10}, {20, 30}, {1, 1, 1, 1});
  auto* clip = eng::ClippingNode::create(shape);
  clip->addChild(layer({255, 0, 0, 255}));
  root_->addChild(clip);
  render();
  EXPECT_EQ(red(15, 25), 255);
  EXPECT_EQ(red(25, 25), 0);
  EXPECT_EQ(red(15, 35), 0);
}

TEST(ClippingNode, OffScreenPictureIsMadeOnceAndNotWithoutDrawing) {
  nodetest::RecordingRenderer r;
  auto* holes = eng::DrawNode::create();
  holes->drawDot({50, 50}, 10, {1, 1, 1, 1});
  auto* clip = eng::ClippingNode::create(holes);
  clip->setInverted(true);
  clip->addChild(eng::LayerColor::create({0, 0, 0, 160}, 100, 100));
  nodetest::drawFlat(clip, r, false);
  EXPECT_EQ(r.targetsMade, 0);
  EXPECT_TRUE(r.batches.empty());
  nodetest::drawFlat(clip, r);
  nodetest::drawFlat(clip, r);
  EXPECT_EQ(r.targetsMade, 1);
  EXPECT_EQ(r.targetsPushed, 2);
  // Per frame: the veil, then the holes replacing pixels with clear ones.
  ASSERT_EQ(r.batches.size(), 4u);
  EXPECT_EQ(r.batches[1].blend, eng::BlendMode::None);
  EXPECT_EQ(r.batches[1].vertices.front().color, (eng::Color4B{0, 0, 0, 0}));
  // The stencil belongs to the clipping node: the end of the frame leaves it alone, and a
  // replaced stencil goes with the end of the frame.
  auto* scene = eng::Scene::create();
  eng::Director::instance().runWithScene(scene);
  scene->addChild(clip);
  size_t before = eng::Node::liveNodeCount();
  eng::Node::destroyOrphans();
  EXPECT_EQ(eng::Node::liveNodeCount(), before);
  EXPECT_EQ(holes->triangles().size(), 48u * 3);
  clip->setStencil(eng::DrawNode::create());
  eng::Node::destroyOrphans();
  EXPECT_EQ(eng::Node::liveNodeCount(), before);
  eng::Director::instance().reset();
}

}  // namespace

namespace {

TEST(ClippingNodeOnScreen, HolesFollowTheScreenFitting) {
  // A 40 x 40 design shown on an 80 x 60 frame: scale 1.5, bars of 10 pixels left and right.
  ASSERT_EQ(SDL_Init(0), 0);
  auto& director = eng::Director::instance();
  eng::Size oldFrame = director.frameSize(), oldDesign = director.designSize();
  director.setFrameSize(80, 60);
  director.setDesignResolution(40, 40);
  auto renderer = eng::createSoftwareRenderer(80, 60);
  ASSERT_NE(renderer, nullptr);
  {
    auto* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({255, 0, 0, 255}, 40, 40));
    auto* holes = eng::DrawNode::create();
    holes->drawDot({30, 10}, 5, {1, 1, 1, 1});
    auto* clip = eng::ClippingNode::create(holes);
    clip->setInverted(true);
    clip->addChild(eng::LayerColor::create({0, 0, 0, 160}, 40, 40));
    scene->addChild(clip);
    director.runWithScene(scene);
    director.drawFrame(*renderer);
    eng::Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    auto red = [&](int px, int py) { return (img.pixels[static_cast<size_t>(py) * 80 + px] >> 16) & 0xFF; };
    // Design (30, 10) is pixel (10 + 45, 60 - 15).
    EXPECT_GE(red(55, 45), 250);
    EXPECT_LT(red(25, 15), 110);  // design (10, 30): under the veil
    EXPECT_EQ(red(5, 30), 0);     // the bar beside the design area stays black
    director.reset();
  }
  renderer.reset();
  director.setDesignResolution(oldDesign.width, oldDesign.height);
  director.setFrameSize(oldFrame.width, oldFrame.height);
}

}  // namespace
