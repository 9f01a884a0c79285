/*
 * Turns shapes given in content space into output-pixel corners and vertices for the renderer, and
 * keeps a stack of clip rectangles. With drawing off, the drawing calls return before they build
 * any geometry. A clip scope pushes its rectangle, cut to the one around it, and pops it when it
 * ends; both times the new top of the stack goes to the renderer.
 */
#include "engine/video/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

void RenderContext::fillRect(const Affine& world, Rect r, Color4B color) {
  if (!drawing_ || color.a == 0) return;
  Vec2 p0 = world.apply({r.minX(), r.minY()}), p1 = world.apply({r.maxX(), r.minY()});
  Vec2 p2 = world.apply({r.maxX(), r.maxY()}), p3 = world.apply({r.minX(), r.maxY()});
  // Two triangles sharing the diagonal p0 to p2. Each corner was transformed on its own, so a
  // turned or skewed rectangle keeps its shape.
  std::vector<Vertex> v = {{p0, {}, color}, {p1, {}, color}, {p2, {}, color},
                           {p0, {}, color}, {p2, {}, color}, {p3, {}, color}};
  renderer_->drawTriangles(nullptr, v, BlendMode::Alpha);
}

void RenderContext::drawImage(const Affine& world, const Texture* tex, Rect src, bool rotatedSource,
                              Rect dst, Color4B color, bool flipX, bool flipY, BlendMode blend) {
  if (!drawing_ || !tex || color.a == 0) return;
  Renderer::Quad q;
  q.texture = tex;
  q.src = src;
  q.rotatedSource = rotatedSource;
  q.color = color;
  q.blend = blend;
  float x0 = dst.minX(), x1 = dst.maxX(), y0 = dst.minY(), y1 = dst.maxY();
  if (flipX) std::swap(x0, x1);
  if (flipY) std::swap(y0, y1);
  q.corners[0] = world.apply({x0, y0});
  q.corners[1] = world.apply({x1, y0});
  q.corners[2] = world.apply({x1, y1});
  q.corners[3] = world.apply({x0, y1});
  renderer_->drawQuad(q);
}

void RenderContext::drawTriangles(const Affine& world, const Texture* tex, std::vector<Vertex> vertices,
                                  BlendMode blend) {
  if (!drawing_ || vertices.empty()) return;
  for (auto& v : vertices) v.pos = world.apply(v.pos);
  renderer_->drawTriangles(tex, vertices, blend);
}

void RenderContext::reapplyClip() { renderer_->setClip(clips_.empty() ? nullptr : &clips_.back()); }

RenderContext::ClipScope::ClipScope(RenderContext& ctx, Rect pixels) : ctx_(ctx) {
  float x0 = std::round(pixels.minX()), y0 = std::round(pixels.minY());
  float x1 = std::round(pixels.maxX()), y1 = std::round(pixels.maxY());
  if (!ctx_.clips_.empty()) {
    const Rect& outer = ctx_.clips_.back();
    x0 = std::max(x0, outer.minX());
    y0 = std::max(y0, outer.minY());
    x1 = std::min(x1, outer.maxX());
    y1 = std::min(y1, outer.maxY());
  }
  // A scope wholly outside its parent gets size zero, not a negative one: 120..150 inside 0..100
  // gives x0 = 120, x1 = 100 and width 0.
  ctx_.clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
  ctx_.reapplyClip();
}

// Pops whatever is innermost, so scopes must end in the reverse order of their creation.
RenderContext::ClipScope::~ClipScope() {
  ctx_.clips_.pop_back();
  ctx_.reapplyClip();
}

bool RenderContext::ClipScope::empty() const {
  const Rect& c = ctx_.clips_.back();
  return c.size.width <= 0 || c.size.height <= 0;
}

}  // namespace eng
