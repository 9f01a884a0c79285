#pragma once
// What a node's draw() gets: the renderer plus helpers that take a node's world
// transform (content space → output pixels).
#include "engine/core/Geometry.h"
#include "engine/video/Renderer.h"

namespace eng {

struct RenderContext {
  Renderer* renderer = nullptr;
  // Draws nothing when false (the null renderer): nodes may skip building geometry.
  bool drawing = true;

  // A solid rectangle given in content space.
  void fillRect(const Affine& world, Rect r, Color4B color);
  // A picture: `src` in texture pixels, drawn over the content-space rectangle `dst`.
  void drawImage(const Affine& world, const Texture* tex, Rect src, bool rotatedSource, Rect dst,
                 Color4B color, bool flipX = false, bool flipY = false, BlendMode blend = BlendMode::Alpha);
  // Triangles in content space (untextured when tex is null).
  void drawTriangles(const Affine& world, const Texture* tex, std::vector<Vertex> vertices, BlendMode blend);
};

}  // namespace eng
