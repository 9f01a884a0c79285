#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/video/RenderContext.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kDotSegments = 48;

Color4B toBytes(Color4F c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a / 2;
}

// Whether p lies inside or on the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

namespace {

// The corners' indices counter-clockwise; empty when there is no area to fill.
std::vector<int> counterClockwise(const std::vector<Vec2>& corners) {
  std::vector<int> ring;
  if (corners.size() < 3) return ring;
  float area = signedArea(corners);
  if (!(std::fabs(area) > 1e-9f)) return ring;  // also catches NaN
  ring.resize(corners.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  if (area < 0) std::reverse(ring.begin(), ring.end());
  return ring;
}

// Every corner turns left, by more than the ear search's straight-edge tolerance, and the
// outline goes round once (a star turns left everywhere but twice round).
bool strictlyConvex(const std::vector<Vec2>& corners, const std::vector<int>& ring) {
  const size_t n = ring.size();
  if (n < 3) return false;
  double turned = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = corners[ring[(i + n - 1) % n]], b = corners[ring[i]], c = corners[ring[(i + 1) % n]];
    float turn = cross(a, b, c);
    if (!(turn > 1e-9f)) return false;
    Vec2 in = b - a, out = c - b;
    turned += std::atan2(static_cast<double>(turn), static_cast<double>(in.x) * out.x + static_cast<double>(in.y) * out.y);
  }
  return turned < 3 * kPi;
}

std::vector<int> clipEars(const std::vector<Vec2>& corners, std::vector<int> ring) {
  std::vector<int> out;
  if (ring.size() < 3) return out;
  size_t guard = 0;
  size_t i = 0;
  while (ring.size() > 3) {
    size_t n = ring.size();
    int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
    Vec2 a = corners[ia], b = corners[ib], c = corners[ic];
    float turn = cross(a, b, c);
    if (std::fabs(turn) <= 1e-9f) {  // a corner on a straight edge adds no area
      ring.erase(ring.begin() + static_cast<long>(i % n));
      guard = 0;
      continue;
    }
    bool ear = turn > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      int ik = ring[k];
      if (ik == ia || ik == ib || ik == ic) continue;
      if (inTriangle(corners[ik], a, b, c)) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i % n));
      guard = 0;
      continue;
    }
    i = (i + 1) % n;
    // A full lap without an ear: the outline crosses itself. Fan out the rest rather than loop.
    if (++guard > n) {
      for (size_t k = 1; k + 1 < ring.size(); ++k) out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
      return out;
    }
  }
  out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace

std::vector<int> triangulateByEars(const std::vector<Vec2>& corners) {
  return clipEars(corners, counterClockwise(corners));
}

std::vector<int> triangulatePolygon(const std::vector<Vec2>& corners) {
  std::vector<int> ring = counterClockwise(corners);
  if (!strictlyConvex(corners, ring)) return clipEars(corners, std::move(ring));
  // Every corner of a convex outline is an ear, so the ear search takes them in ring
  // order, each cut against the last corner: a fan from it, in the same order, without
  // testing every corner against every ear (the veil's round holes have a hundred).
  const size_t n = ring.size();
  std::vector<int> out;
  out.reserve(3 * (n - 2));
  for (size_t k = 0; k + 3 < n; ++k) out.insert(out.end(), {ring[n - 1], ring[k], ring[k + 1]});
  out.insert(out.end(), {ring[n - 3], ring[n - 2], ring[n - 1]});
  return out;
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
  triangles_.push_back({a, {}, color});
  triangles_.push_back({b, {}, color});
  triangles_.push_back({c, {}, color});
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
  if (!(radius > 0)) return;
  Color4B c = toBytes(color);
  Vec2 prev{centre.x + radius, centre.y};
  for (int i = 1; i <= kDotSegments; ++i) {
    float t = 2 * kPi * i / kDotSegments;
    Vec2 p{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
    addTriangle(centre, prev, p, c);
    prev = p;
  }
}

void DrawNode::drawPolygon(const std::vector<Vec2>& corners, Color4F fill, float borderWidth, Color4F border) {
  std::vector<int> idx = triangulatePolygon(corners);
  if (idx.empty()) return;
  Color4B c = toBytes(fill);
  if (c.a > 0)
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
      addTriangle(corners[idx[i]], corners[idx[i + 1]], corners[idx[i + 2]], c);
  if (borderWidth > 0)
    for (size_t i = 0; i < corners.size(); ++i)
      drawSegment(corners[i], corners[(i + 1) % corners.size()], borderWidth / 2, border);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4F color) {
  drawPolygon({o, {d.x, o.y}, d, {o.x, d.y}}, color);
}

void DrawNode::drawSegment(Vec2 a, Vec2 b, float radius, Color4F color) {
  Vec2 dir = b - a;
  float len = dir.length();
  if (!(len > 0) || !(radius > 0)) return;
  Vec2 n{-dir.y / len * radius, dir.x / len * radius};
  Color4B c = toBytes(color);
  addTriangle(a + n, a - n, b - n, c);
  addTriangle(a + n, b - n, b + n, c);
}

void DrawNode::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!ctx.drawing() || triangles_.empty()) return;
  std::vector<Vertex> v = triangles_;
  if (opacity < 255)
    for (auto& x : v) x.color.a = static_cast<uint8_t>((x.color.a * opacity + 127) / 255);
  ctx.drawTriangles(world, nullptr, std::move(v), BlendMode::Alpha);
}

}  // namespace eng
