#include "engine/video/RenderContext.h"

#include <utility>

namespace eng {

void RenderContext::fillRect(const Affine& world, Rect r, Color4B color) {
  if (!drawing || color.a == 0) return;
  Vec2 p0 = world.apply({r.minX(), r.minY()}), p1 = world.apply({r.maxX(), r.minY()});
  Vec2 p2 = world.apply({r.maxX(), r.maxY()}), p3 = world.apply({r.minX(), r.maxY()});
  std::vector<Vertex> v = {{p0, {}, color}, {p1, {}, color}, {p2, {}, color},
                           {p0, {}, color}, {p2, {}, color}, {p3, {}, color}};
  renderer->drawTriangles(nullptr, v, BlendMode::Alpha);
}

void RenderContext::drawImage(const Affine& world, const Texture* tex, Rect src, bool rotatedSource,
                              Rect dst, Color4B color, bool flipX, bool flipY, BlendMode blend) {
  if (!drawing || !tex || color.a == 0) return;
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
  renderer->drawQuad(q);
}

void RenderContext::drawTriangles(const Affine& world, const Texture* tex, std::vector<Vertex> vertices,
                                  BlendMode blend) {
  if (!drawing || vertices.empty()) return;
  for (auto& v : vertices) v.pos = world.apply(v.pos);
  renderer->drawTriangles(tex, vertices, blend);
}

}  // namespace eng
