#pragma once
// What a node's draw() gets: the renderer, helpers that take a node's world transform
// (content space → output pixels), and the clip rectangles of the clipping nodes being
// drawn.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/video/Renderer.h"

namespace eng {

class RenderContext {
 public:
  // With drawing false (the null renderer) nothing is drawn and nodes may skip
  // building geometry.
  explicit RenderContext(Renderer& renderer, bool drawing = true) : renderer_(&renderer), drawing_(drawing) {}
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  Renderer& renderer() const { return *renderer_; }
  bool drawing() const { return drawing_; }

  // A solid rectangle given in content space.
  void fillRect(const Affine& world, Rect r, Color4B color);
  // A picture: `src` in texture pixels, drawn over the content-space rectangle `dst`.
  void drawImage(const Affine& world, const Texture* tex, Rect src, bool rotatedSource, Rect dst,
                 Color4B color, bool flipX = false, bool flipY = false, BlendMode blend = BlendMode::Alpha);
  // Triangles in content space (untextured when tex is null).
  void drawTriangles(const Affine& world, const Texture* tex, std::vector<Vertex> vertices, BlendMode blend);

  // Narrows the clip, for its lifetime, to a rectangle in output pixels (rounded to
  // whole pixels) within the current clip. Scopes nest.
  class ClipScope {
   public:
    ClipScope(RenderContext& ctx, Rect pixels);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    // Nothing is left to draw into.
    bool empty() const;

   private:
    RenderContext& ctx_;
  };
  // Sets the current clip on the renderer again: switching targets may reset it.
  void reapplyClip();

 private:
  Renderer* renderer_;
  bool drawing_;
  std::vector<Rect> clips_;  // innermost last
};

}  // namespace eng
