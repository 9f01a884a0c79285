#pragma once
// The pixel work of the software renderer: pictures and triangles drawn into 32-bit ARGB
// memory (straight alpha, nearest-neighbour sampling). A pixel's result depends only on
// the shape and that pixel, never on the clip, so a shape drawn in clipped pieces gives
// exactly the pixels of the shape drawn whole: the renderer relies on that to redraw only
// the parts of a frame that changed.
#include <cstddef>
#include <cstdint>

#include "engine/video/Renderer.h"

namespace eng::soft {

// Whole pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  PixelRect intersect(const PixelRect& o) const;
  PixelRect unite(const PixelRect& o) const;
  bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
  bool operator==(const PixelRect&) const = default;
};
// The whole pixels a rectangle in output pixels touches.
PixelRect pixelsCovering(const Rect& r);

// Memory drawn into, or read from: rows of `stride` pixels.
struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  PixelRect bounds() const { return {0, 0, width, height}; }
};
struct Picture {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  bool opaque = false;  // every pixel's alpha is 255: copies may skip blending
};

// Sets every pixel inside `clip` to the colour.
void fill(Canvas& canvas, const PixelRect& clip, Color4B color);
// A picture's `src` area over the quad's corners (see Renderer::Quad), tinted by its colour.
void drawQuad(Canvas& canvas, const PixelRect& clip, const Picture& picture, const Renderer::Quad& quad);
// Triangles with their vertex colours blended across them, textured when `picture` is set.
// Triangles that share an edge cover each pixel along it once.
void drawTriangles(Canvas& canvas, const PixelRect& clip, const Picture* picture, const Vertex* vertices,
                   size_t count, BlendMode blend);
// The smallest and largest x and y of the quad's corners.
struct Extent {
  float x0, y0, x1, y1;
};
Extent extentOf(const Renderer::Quad& quad);
// The pixels the quad or triangles may touch.
PixelRect boundsOf(const Renderer::Quad& quad);
PixelRect boundsOf(const Vertex* vertices, size_t count);

}  // namespace eng::soft
