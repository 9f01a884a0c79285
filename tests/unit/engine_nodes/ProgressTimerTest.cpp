/*
 * Checks which part of a picture a ProgressTimer shows, and where, by comparing the recorded quads
 * with expected source and destination rectangles. Each test writes its picture into the overlay
 * first, since create loads it by name. The remaining test steps a running action by hand, so no
 * real clock is involved.
 */
#include "engine/nodes/ProgressTimer.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/nodes/Sprite.h"

namespace {

using eng::Rect;

class ProgressTimerTest : public nodetest::AssetTest {
 protected:
  // Every quad drawn, as (source, destination) with y up in the destination.
  std::vector<std::pair<Rect, Rect>> draw(eng::ProgressTimer* p) {
    recorder.quads.clear();
    nodetest::drawFlat(p, recorder);
    std::vector<std::pair<Rect, Rect>> out;
    // Corners 0 and 2 are taken as opposite ones and their difference as the size, so a mirrored
    // quad would show up with a negative width or height.
    for (auto& q : recorder.quads)
      out.push_back({q.src, {q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x,
                             q.corners[2].y - q.corners[0].y}});
    return out;
  }
  using Shown = std::vector<std::pair<Rect, Rect>>;
};

TEST_F(ProgressTimerTest, BarShowsTheCutPicture) {
  writePng("bar.png", 50, 10);
  auto* p = eng::ProgressTimer::create("bar.png");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getContentSize(), eng::Size(50, 10));
  p->setAnchorPoint({0, 0});
  struct Case {
    const char* what;
    eng::Vec2 midpoint, rate;
    float percent;
    Shown shown;
  };
  // 40 percent of the 50 wide picture is 20: it starts at 0 from the left, at 50 - 20 = 30 from
  // the right and at (50 - 20) / 2 = 15 from the middle.
  const Case cases[] = {
      {"from the left", {0, 0.5f}, {1, 0}, 40, {{Rect(0, 0, 20, 10), Rect(0, 0, 20, 10)}}},
      {"empty", {0, 0.5f}, {1, 0}, 0, {}},
      {"over full is full", {0, 0.5f}, {1, 0}, 250, {{Rect(0, 0, 50, 10), Rect(0, 0, 50, 10)}}},
      {"from the right", {1, 0.5f}, {1, 0}, 40, {{Rect(30, 0, 20, 10), Rect(30, 0, 20, 10)}}},
      {"from the middle", {0.5f, 0.5f}, {1, 0}, 40, {{Rect(15, 0, 20, 10), Rect(15, 0, 20, 10)}}},
      // Upwards from the bottom: the picture's lower half, which is its second half top-down.
      {"from the bottom", {0.5f, 0}, {0, 1}, 50, {{Rect(0, 5, 50, 5), Rect(0, 0, 50, 5)}}},
  };
  // One timer serves all the cases, so each sets midpoint, rate and percentage afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p->setMidpoint(c.midpoint);
    p->setBarChangeRate(c.rate);
    p->setPercentage(c.percent);
    EXPECT_EQ(draw(p), c.shown);
  }
  EXPECT_EQ(eng::ProgressTimer::create("none.png"), nullptr);
}

TEST_F(ProgressTimerTest, TakesAPictureFromASheetFrameStoredTurned) {
  writePng("atlas.png", 40, 40);
  // A 20 x 8 picture stored turned clockwise: an 8 wide, 20 high area at (10, 5).
  eng::SpriteFrame f;
  f.texture = eng::TextureCache::instance().get("atlas.png");
  // The size is that of the upright picture, not of the 8 x 20 area it fills in the sheet.
  f.rect = {10, 5, 20, 8};
  f.rotated = true;
  f.sourceSize = {20, 8};
  auto* p = eng::ProgressTimer::create(eng::Sprite::createWithFrame(f));
  p->setAnchorPoint({0, 0});
  p->setMidpoint({1, 0.5f});
  p->setPercentage(50);
  // The picture's right half runs down the lower half of the stored area.
  Shown want{{Rect(10, 15, 10, 8), Rect(10, 0, 10, 8)}};
  EXPECT_EQ(draw(p), want);
  ASSERT_EQ(recorder.quads.size(), 1u);
  EXPECT_TRUE(recorder.quads[0].rotatedSource);
}

TEST_F(ProgressTimerTest, ProgressToMovesFromTheCurrentValue) {
  writePng("bar.png", 50, 10);
  auto* p = eng::ProgressTimer::create("bar.png");
  p->setPercentage(20);
  p->runAction(eng::progressTo(1.0f, 80));
  // 30 steps of 1/60 s are half the action's second: 20 + (80 - 20) / 2 = 50, give or take
  // rounding in the summed steps.
  for (int i = 0; i < 30; ++i) p->stepSelf(1.0f / 60);
  EXPECT_NEAR(p->getPercentage(), 50, 0.01f);
  // 70 steps in all run past the end, so the value must stop at exactly 80 and the action must be
  // gone.
  for (int i = 0; i < 40; ++i) p->stepSelf(1.0f / 60);
  EXPECT_EQ(p->getPercentage(), 80);
  EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

}  // namespace
