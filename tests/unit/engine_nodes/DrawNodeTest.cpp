#include "engine/nodes/DrawNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "NodeTestSupport.h"

namespace {

using eng::Vec2;

float triArea(Vec2 a, Vec2 b, Vec2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2; }

TEST(DrawNodeTriangulate, CoversSimplePolygonsExactly) {
  struct Case {
    const char* what;
    std::vector<Vec2> corners;
    float area;
    Vec2 outside;  // a point inside the hull but outside the polygon, or far away for convex ones
  };
  std::vector<Vec2> circle;
  for (int j = 0; j < 100; ++j) {
    float a = j * 3.6f * 3.14159265f / 180;
    circle.push_back({50 * std::sin(a), 50 * std::cos(a)});  // clockwise
  }
  const Case cases[] = {
      {"rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 8, {9, 9}},
      {"clockwise L", {{0, 0}, {0, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 0}}, 6, {2, 2}},
      {"arrow with a notch", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 6, {2, 0.5f}},
      {"corner on a straight edge", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, 16, {5, 5}},
      {"100-point circle", circle, 0, {60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> idx = eng::triangulatePolygon(c.corners);
    ASSERT_EQ(idx.size() % 3, 0u);
    float sum = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      Vec2 a = c.corners[idx[i]], b = c.corners[idx[i + 1]], d = c.corners[idx[i + 2]];
      sum += triArea(a, b, d);
      // No triangle may cover the point that lies outside the polygon.
      float s1 = (b.x - a.x) * (c.outside.y - a.y) - (b.y - a.y) * (c.outside.x - a.x);
      float s2 = (d.x - b.x) * (c.outside.y - b.y) - (d.y - b.y) * (c.outside.x - b.x);
      float s3 = (a.x - d.x) * (c.outside.y - d.y) - (a.y - d.y) * (c.outside.x - d.x);
      EXPECT_FALSE((s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0));
    }
    float want = c.area > 0 ? c.area : 0.5f * 100 * 50 * 50 * std::sin(2 * 3.14159265f / 100);
    EXPECT_NEAR(sum, want, want * 1e-4f);
  }
}

// Convex outlines are fanned out without the ear search: the triangles, corners and order
// must be the ear search's own, in either winding. Outlines that only look convex corner
// by corner (a star going twice round, a corner on a straight edge) and concave ones go
// the ear search's way, so they match too.
TEST(DrawNodeTriangulate, ConvexOutlinesGiveTheEarSearchsTriangles) {
  auto round = [](int corners, float radius, Vec2 centre, bool clockwise) {
    std::vector<Vec2> out;
    for (int j = 0; j < corners; ++j) {
      float a = 2 * 3.14159265f * static_cast<float>(j) / static_cast<float>(corners);
      out.push_back({centre.x + radius * std::sin(a), centre.y + radius * (clockwise ? 1 : -1) * std::cos(a)});
    }
    return out;
  };
  std::vector<Vec2> star;
  for (int j = 0; j < 5; ++j) {
    float a = 2 * 3.14159265f * static_cast<float>(2 * j) / 5;
    star.push_back({10 * std::sin(a), 10 * std::cos(a)});
  }
  struct Case {
    const char* what;
    std::vector<Vec2> corners;
  };
  const Case cases[] = {
      {"triangle", {{0, 0}, {4, 0}, {1, 3}}},
      {"rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
      {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
      {"veil hole, clockwise, far from the origin", round(100, 56.25f, {300, 700}, true)},
      {"veil hole, counter-clockwise", round(100, 40, {0, 0}, false)},
      {"heptagon", round(7, 3, {-5, 2}, false)},
      {"thin sliver", {{0, 0}, {100, 0.5f}, {200, 0}, {100, 1}}},
      {"star going twice round", star},
      {"corner on a straight edge", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}},
      {"clockwise L", {{0, 0}, {0, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> ears = eng::triangulateByEars(c.corners);
    EXPECT_FALSE(ears.empty());
    EXPECT_EQ(eng::triangulatePolygon(c.corners), ears);
  }
}

TEST(DrawNodeTriangulate, DegenerateAndCrossingOutlinesEndQuietly) {
  EXPECT_TRUE(eng::triangulatePolygon({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(eng::triangulatePolygon({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
  EXPECT_TRUE(eng::triangulatePolygon({{0, 0}, {NAN, 1}, {2, 0}}).empty());
  // A bow tie crosses itself: some triangles, and no endless search.
  EXPECT_EQ(eng::triangulatePolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}).size() % 3, 0u);
}

TEST(DrawNode, ShapesBatchIntoOneDrawWithCascadedOpacity) {
  auto* d = eng::DrawNode::create();
  d->drawDot({10, 10}, 5, {1, 0, 0, 1});
  d->drawSolidRect({0, 0}, {4, 2}, {0, 0, 1, 0.5f});
  d->drawSegment({0, 0}, {10, 0}, 1, {0, 1, 0, 1});
  d->drawDot({0, 0}, 0, {1, 1, 1, 1});  // no radius, nothing
  // Every dot vertex lies on the circle or at its centre.
  size_t dotVerts = d->triangles().size() - 6 - 6;
  for (size_t i = 0; i < dotVerts; ++i) {
    float r = d->triangles()[i].pos.distance({10, 10});
    EXPECT_TRUE(std::fabs(r) < 1e-4f || std::fabs(r - 5) < 1e-4f) << r;
  }
  d->setOpacity(128);
  nodetest::RecordingRenderer r;
  nodetest::drawFlat(d, r);
  ASSERT_EQ(r.batches.size(), 1u);
  EXPECT_EQ(r.batches[0].texture, nullptr);
  EXPECT_EQ(r.batches[0].vertices.size(), d->triangles().size());
  EXPECT_EQ(r.batches[0].vertices.front().color, (eng::Color4B{255, 0, 0, 128}));
  EXPECT_EQ(r.batches[0].vertices[dotVerts].color, (eng::Color4B{0, 0, 255, 64}));

  d->clear();
  r.batches.clear();
  nodetest::drawFlat(d, r);
  EXPECT_TRUE(r.batches.empty());
  eng::Node::destroyOrphans();
}

}  // namespace
