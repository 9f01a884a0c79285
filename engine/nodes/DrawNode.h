#pragma once
// Shapes drawn in the node's own space: filled circles, filled polygons (convex or
// simple concave), rectangles and thick segments. Everything accumulates into one
// batch of coloured triangles until clear().
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

namespace eng {

class DrawNode : public Node {
 public:
  static DrawNode* create() { return make<DrawNode>(); }
  const char* className() const override { return "DrawNode"; }

  void drawDot(Vec2 centre, float radius, Color4F color);
  // A filled polygon, corners in either winding. A border of `borderWidth` (> 0) is drawn
  // centred on the outline. Fewer than three corners or a zero area draw nothing.
  void drawPolygon(const std::vector<Vec2>& corners, Color4F fill, float borderWidth = 0,
                   Color4F border = {0, 0, 0, 0});
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  // A line of the given half-thickness from a to b.
  void drawSegment(Vec2 a, Vec2 b, float radius, Color4F color);
  void clear() { triangles_.clear(); }

  // Every shape so far as triangles in content space (three vertices each).
  const std::vector<Vertex>& triangles() const { return triangles_; }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
  std::vector<Vertex> triangles_;
};

// Splits a simple polygon (no self-crossings, either winding) into triangles, as
// index triples into `corners`. Degenerate input gives fewer or no triangles.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& corners);
// The same by searching for ears one by one, for any simple outline: what
// triangulatePolygon gives, which fans convex outlines out directly.
std::vector<int> triangulateByEars(const std::vector<Vec2>& corners);

}  // namespace eng
