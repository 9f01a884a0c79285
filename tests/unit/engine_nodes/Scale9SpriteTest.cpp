#include "engine/nodes/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"

namespace {

class Scale9SpriteTest : public nodetest::AssetTest {
 protected:
  // Quads drawn at the given size, as (source, destination) with y up in the destination.
  std::vector<std::pair<eng::Rect, eng::Rect>> slices(eng::Scale9Sprite* s, eng::Size size) {
    s->setPreferredSize(size);
    recorder.quads.clear();
    nodetest::drawFlat(s, recorder);
    std::vector<std::pair<eng::Rect, eng::Rect>> out;
    for (auto& q : recorder.quads)
      out.push_back({q.src, {q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x,
                             q.corners[2].y - q.corners[0].y}});
    return out;
  }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAndEdgesStretch) {
  writePng("panel.png", 30, 20);
  auto* s = eng::Scale9Sprite::create("panel.png", {10, 4, 5, 6});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), eng::Size(30, 20));
  s->setAnchorPoint({0, 0});
  auto q = slices(s, {100, 50});
  ASSERT_EQ(q.size(), 9u);
  float area = 0;
  for (auto& [src, dst] : q) area += dst.size.width * dst.size.height;
  EXPECT_FLOAT_EQ(area, 100 * 50);
  // Top-left corner: image (0,0)-(10,4) at the top left of the box.
  EXPECT_EQ(q[0].first, eng::Rect(0, 0, 10, 4));
  EXPECT_EQ(q[0].second, eng::Rect(0, 46, 10, 4));
  // Centre: what lies between the insets, stretched over the rest.
  EXPECT_EQ(q[4].first, eng::Rect(10, 4, 15, 10));
  EXPECT_EQ(q[4].second, eng::Rect(10, 6, 85, 40));
  // Bottom-right corner.
  EXPECT_EQ(q[8].first, eng::Rect(25, 14, 5, 6));
  EXPECT_EQ(q[8].second, eng::Rect(95, 0, 5, 6));
}

TEST_F(Scale9SpriteTest, SmallerThanTheCapsShrinksThemAndOddInsetsAreTamed) {
  writePng("panel.png", 30, 20);
  auto* s = eng::Scale9Sprite::create("panel.png", {10, 4, 5, 6});
  s->setAnchorPoint({0, 0});
  // 12 wide holds no centre column: the caps share it 8 : 4; 5 high: rows 3 and 2 (bottom).
  auto q = slices(s, {12, 5});
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].second, eng::Rect(0, 3, 8, 2));
  EXPECT_EQ(q[3].second, eng::Rect(8, 0, 4, 3));

  // Insets larger than the picture, or negative, still cut inside it.
  s->setCapInsets({40, -3, 20, 5});
  eng::CapInsets in = s->getCapInsets();
  EXPECT_FLOAT_EQ(in.left + in.right, 30);
  EXPECT_EQ(in.top, 0);
  for (auto& [src, dst] : slices(s, {60, 40})) {
    EXPECT_GE(src.minX(), 0);
    EXPECT_LE(src.maxX(), 30);
  }
  EXPECT_EQ(eng::Scale9Sprite::create("none.png", {}), nullptr);
}

}  // namespace
