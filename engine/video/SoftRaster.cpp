#include "engine/video/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::soft {
namespace {

// Fixed-point texture coordinates: 20 bits below the point keep the error under a
// thousandth of a texel across the widest screen.
constexpr int kFrac = 20;
constexpr double kOne = 1 << kFrac;
// Sub-pixel precision of triangle corners.
constexpr int kSub = 8;

// x * y / 255, rounded.
inline uint32_t mul255(uint32_t x, uint32_t y) {
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// One source pixel (already tinted: r, g, b, a) onto a destination pixel.
inline uint32_t blendPixel(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
  switch (mode) {
    case BlendMode::None: return a << 24 | r << 16 | g << 8 | b;
    case BlendMode::Additive: {
      uint32_t dr = std::min(255u, ((d >> 16) & 255) + mul255(r, a));
      uint32_t dg = std::min(255u, ((d >> 8) & 255) + mul255(g, a));
      uint32_t db = std::min(255u, (d & 255) + mul255(b, a));
      return (d & 0xFF000000u) | dr << 16 | dg << 8 | db;
    }
    case BlendMode::Alpha:
    default: {
      if (a == 255) return 0xFF000000u | r << 16 | g << 8 | b;
      // Red and blue side by side in one word, green in another: src * a + dst * (255 - a).
      uint32_t na = 255 - a;
      uint32_t rb = ((r << 16) | b) * a + (d & 0x00FF00FFu) * na + 0x00800080u;
      rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      uint32_t gg = g * a + ((d >> 8) & 255) * na + 128;
      gg = ((gg + (gg >> 8)) >> 8) & 255;
      uint32_t da = a + mul255(d >> 24, na);
      return da << 24 | rb | gg << 8;
    }
  }
}

// A straight-alpha source pixel over a destination pixel: the arithmetic of blendPixel's
// alpha case without its branches. At alpha 255 it gives the source and at 0 the
// destination, exactly, so a row is blended in one plain loop whatever its alphas, which
// the compiler may run several pixels at a time.
inline uint32_t blendOver(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24, na = 255 - a;
  uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((s >> 8) & 255) * a + ((d >> 8) & 255) * na + 128;
  g = ((g + (g >> 8)) >> 8) & 255;
  const uint32_t t = (d >> 24) * na + 128;
  return (a + ((t + (t >> 8)) >> 8)) << 24 | rb | g << 8;
}

// Straight-alpha source pixels over a row of destination pixels, side by side: blendOver
// for each. With SSE2, four pixels at a time in 16-bit lanes (every product and sum of
// the blend stays below 65536). The destination's alpha, a + d·(255−a)/255, is the colour
// formula with the source's alpha lane weighted by 255 instead of a: a·255/255 is whole,
// so the rounding is the same.
inline void blendRowOver(uint32_t* row, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // Source weights (a, a, a, 255) and destination weights (255 - a) for two pixels.
  auto blend2 = [&](__m128i s, __m128i d) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i na = _mm_sub_epi16(full, a);
    a = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full));
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) row[i] = blendOver(row[i], src[i]);
}

// A tint applied to texels: white and opaque leaves them as they are.
struct Tint {
  explicit Tint(Color4B c) : r(c.r), g(c.g), b(c.b), a(c.a), plain(c.r == 255 && c.g == 255 && c.b == 255) {}
  uint32_t r, g, b, a;
  bool plain;
};

inline void blendTexel(uint32_t& d, uint32_t s, const Tint& t, BlendMode mode) {
  uint32_t a = s >> 24;
  if (t.a != 255) a = mul255(a, t.a);
  if (a == 0 && mode != BlendMode::None) return;
  uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
  if (!t.plain) {
    r = mul255(r, t.r);
    g = mul255(g, t.g);
    b = mul255(b, t.b);
  }
  d = blendPixel(d, r, g, b, a, mode);
}

inline long long toFixed(double v) { return std::llround(v * kOne); }

}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect pixelsCovering(const Rect& r) {
  // Clamped well inside int range: shapes far off the screen stay far off it.
  auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); };
  auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e8f, 1e8f)); };
  return {lo(r.minX()), lo(r.minY()), hi(r.maxX()), hi(r.maxY())};
}

void fill(Canvas& c, const PixelRect& clip, Color4B color) {
  PixelRect r = clip.intersect(c.bounds());
  uint32_t v = static_cast<uint32_t>(color.a) << 24 | color.r << 16 | color.g << 8 | color.b;
  for (int y = r.y0; y < r.y1; ++y) std::fill(c.pixels + static_cast<size_t>(y) * c.stride + r.x0,
                                              c.pixels + static_cast<size_t>(y) * c.stride + r.x1, v);
}

Extent extentOf(const Renderer::Quad& q) {
  Extent e{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
  for (const Vec2& p : q.corners) {
    e.x0 = std::min(e.x0, p.x);
    e.x1 = std::max(e.x1, p.x);
    e.y0 = std::min(e.y0, p.y);
    e.y1 = std::max(e.y1, p.y);
  }
  return e;
}

PixelRect boundsOf(const Renderer::Quad& q) {
  const Extent e = extentOf(q);
  return pixelsCovering({e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0});
}

PixelRect boundsOf(const Vertex* v, size_t n) {
  if (n == 0) return {};
  float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
  for (size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].pos.x);
    x1 = std::max(x1, v[i].pos.x);
    y0 = std::min(y0, v[i].pos.y);
    y1 = std::max(y1, v[i].pos.y);
  }
  return pixelsCovering({x0, y0, x1 - x0, y1 - y0});
}

void drawQuad(Canvas& c, const PixelRect& clip, const Picture& pic, const Renderer::Quad& q) {
  if (!pic.pixels || pic.width <= 0 || pic.height <= 0) return;
  PixelRect area = boundsOf(q).intersect(clip).intersect(c.bounds());
  if (area.empty()) return;
  // Texture points of the picture's bottom-left, bottom-right and top-left corners.
  double sx = q.src.minX(), sy = q.src.minY(), sw = q.src.size.width, sh = q.src.size.height;
  double t0u = sx, t0v = sy + sh, t1u = sx + sw, t1v = sy + sh, t3u = sx, t3v = sy;
  double areaW = sw, areaH = sh;  // the area as stored in the texture
  if (q.rotatedSource) {
    // Stored turned clockwise: the picture's bottom-left is the stored area's top-left.
    areaW = sh;
    areaH = sw;
    t0u = sx, t0v = sy;
    t1u = sx, t1v = sy + sw;
    t3u = sx + sh, t3v = sy;
  }
  // Screen → (s, t) across the picture → texture.
  double ux = q.corners[1].x - q.corners[0].x, uy = q.corners[1].y - q.corners[0].y;
  double vx = q.corners[3].x - q.corners[0].x, vy = q.corners[3].y - q.corners[0].y;
  double det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-9) return;
  // s = (dx*vy - dy*vx)/det, t = (ux*dy - uy*dx)/det
  double sdx = vy / det, sdy = -vx / det, tdx = -uy / det, tdy = ux / det;
  double du_s = t1u - t0u, dv_s = t1v - t0v, du_t = t3u - t0u, dv_t = t3v - t0v;
  double udx = du_s * sdx + du_t * tdx, udy = du_s * sdy + du_t * tdy;
  double vdx = dv_s * sdx + dv_t * tdx, vdy = dv_s * sdy + dv_t * tdy;
  // At the centre of pixel (0, 0).
  double ox = 0.5 - q.corners[0].x, oy = 0.5 - q.corners[0].y;
  double u00 = t0u + udx * ox + udy * oy, v00 = t0v + vdx * ox + vdy * oy;
  const long long U0 = toFixed(u00), V0 = toFixed(v00);
  const long long Udx = toFixed(udx), Udy = toFixed(udy), Vdx = toFixed(vdx), Vdy = toFixed(vdy);
  // Inside the stored area and the texture.
  double ax0 = std::max(0.0, sx), ay0 = std::max(0.0, sy);
  double ax1 = std::min<double>(pic.width, sx + areaW), ay1 = std::min<double>(pic.height, sy + areaH);
  if (ax1 <= ax0 || ay1 <= ay0) return;
  const long long uMin = toFixed(ax0), uMax = toFixed(ax1), vMin = toFixed(ay0), vMax = toFixed(ay1);
  const Tint tint(q.color);
  const BlendMode mode = q.blend;
  const bool opaqueCopy = tint.plain && tint.a == 255 && mode == BlendMode::Alpha;
  if (Vdx == 0 && Udy == 0) {
    // Unturned: one texture column per pixel column for all rows, one texture row per
    // pixel row. The columns the picture covers are found once, by the same test as below.
    std::vector<int> cols;
    int xs = area.x1, xe = area.x1;
    long long u = U0 + Udx * area.x0;
    bool sideBySide = true;  // column i is the first column + i: drawn at its own size, unmirrored
    for (int x = area.x0; x < area.x1; ++x, u += Udx) {
      if (u < uMin || u >= uMax) {
        if (xs < area.x1) break;  // past the picture (columns run one way)
        continue;
      }
      if (xs == area.x1) xs = x;
      xe = x + 1;
      const int col = static_cast<int>(u >> kFrac);
      sideBySide = sideBySide && (cols.empty() || col == cols.front() + static_cast<int>(cols.size()));
      cols.push_back(col);
    }
    if (xs >= xe) return;
    // Every texel opaque and nothing tinted or blended away: each pixel is its texel.
    const bool plainCopy = opaqueCopy && pic.opaque;
    // A scaled or mirrored see-through picture: each row's texels are picked into one
    // run first, so they blend side by side like a picture at its own size.
    std::vector<uint32_t> picked(opaqueCopy && !plainCopy && !sideBySide ? cols.size() : 0);
    for (int y = area.y0; y < area.y1; ++y) {
      long long v = V0 + Vdy * y;
      if (v < vMin || v >= vMax) continue;
      const uint32_t* src = pic.pixels + static_cast<size_t>(v >> kFrac) * pic.width;
      uint32_t* row = c.pixels + static_cast<size_t>(y) * c.stride + xs;
      const int n = xe - xs;
      if (plainCopy && sideBySide) {
        std::memcpy(row, src + cols.front(), static_cast<size_t>(n) * sizeof(uint32_t));
      } else if (plainCopy) {
        for (int i = 0; i < n; ++i) row[i] = src[cols[i]];
      } else if (opaqueCopy && sideBySide) {
        blendRowOver(row, src + cols.front(), n);
      } else if (opaqueCopy) {
        for (int i = 0; i < n; ++i) picked[static_cast<size_t>(i)] = src[cols[i]];
        blendRowOver(row, picked.data(), n);
      } else if (pic.opaque && tint.a == 255 && mode == BlendMode::Alpha) {
        // Opaque, tinted by an opaque colour: each pixel its texel times the tint.
        for (int i = 0; i < n; ++i) {
          const uint32_t t = src[cols[i]];
          row[i] = 0xFF000000u | mul255((t >> 16) & 255, tint.r) << 16 | mul255((t >> 8) & 255, tint.g) << 8 |
                   mul255(t & 255, tint.b);
        }
      } else {
        for (int i = 0; i < n; ++i) blendTexel(row[i], src[cols[i]], tint, mode);
      }
    }
    return;
  }
  for (int y = area.y0; y < area.y1; ++y) {
    long long u = U0 + Udy * y + Udx * area.x0, v = V0 + Vdy * y + Vdx * area.x0;
    uint32_t* row = c.pixels + static_cast<size_t>(y) * c.stride;
    for (int x = area.x0; x < area.x1; ++x, u += Udx, v += Vdx) {
      if (u < uMin || u >= uMax || v < vMin || v >= vMax) continue;
      blendTexel(row[x], pic.pixels[static_cast<size_t>(v >> kFrac) * pic.width + (u >> kFrac)], tint, mode);
    }
  }
}

void drawTriangles(Canvas& c, const PixelRect& clip, const Picture* pic, const Vertex* vs, size_t count,
                   BlendMode mode) {
  const PixelRect limit = clip.intersect(c.bounds());
  if (limit.empty()) return;
  const bool textured = pic && pic->pixels && pic->width > 0 && pic->height > 0;
  for (size_t i = 0; i + 2 < count; i += 3) {
    const Vertex* t[3] = {&vs[i], &vs[i + 1], &vs[i + 2]};
    long long X[3], Y[3];
    for (int k = 0; k < 3; ++k) {
      X[k] = std::llround(std::clamp(t[k]->pos.x, -1e6f, 1e6f) * (1 << kSub));
      Y[k] = std::llround(std::clamp(t[k]->pos.y, -1e6f, 1e6f) * (1 << kSub));
    }
    long long area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) continue;
    if (area < 0) {
      std::swap(t[1], t[2]);
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
      area = -area;
    }
    PixelRect box = boundsOf(&vs[i], 3).intersect(limit);
    if (box.empty()) continue;
    // Edge k runs opposite corner k; its function is positive inside. Pixels exactly on
    // an edge belong to the triangle on its top or left side only.
    long long A[3], B[3], C[3];
    for (int k = 0; k < 3; ++k) {
      int a = (k + 1) % 3, b = (k + 2) % 3;
      A[k] = Y[a] - Y[b];
      B[k] = X[b] - X[a];
      C[k] = X[a] * Y[b] - X[b] * Y[a];
      bool topLeft = (A[k] == 0 && B[k] < 0) || A[k] > 0;
      if (!topLeft) C[k] -= 1;
    }
    const Color4B c0 = t[0]->color, c1 = t[1]->color, c2 = t[2]->color;
    const bool flat = c0 == c1 && c1 == c2 && !textured;
    if (flat && c0.a == 0 && mode != BlendMode::None) continue;  // blends to nothing
    const long long half = 1 << (kSub - 1), one = 1 << kSub;
    // A flat colour that replaces what is beneath: every pixel of a row's run gets the same value.
    const bool flatFill = flat && (mode == BlendMode::None || (mode == BlendMode::Alpha && c0.a == 255));
    const uint32_t fillValue = blendPixel(0, c0.r, c0.g, c0.b, c0.a, mode);
    // A flat colour seen through (a dialog's or a veil's dark layer) blends the same
    // source over every pixel of the run.
    const bool flatOver = flat && mode == BlendMode::Alpha;
    const uint32_t overValue = static_cast<uint32_t>(c0.a) << 24 | c0.r << 16 | c0.g << 8 | c0.b;
    for (int y = box.y0; y < box.y1; ++y) {
      long long py = y * one + half;
      long long px = box.x0 * one + half;
      long long w[3];
      for (int k = 0; k < 3; ++k) w[k] = A[k] * px + B[k] * py + C[k];
      // A triangle's pixels in a row are one run: where every edge function, a straight
      // line in x, is at least zero. Found exactly from the three lines in whole numbers,
      // so only the pixels inside are visited and none is tested one by one.
      int lo = 0, hi = box.x1 - box.x0;
      for (int k = 0; k < 3 && lo < hi; ++k) {
        const long long step = A[k] * one;
        if (step == 0) {
          if (w[k] < 0) hi = lo;
        } else if (step > 0) {
          if (w[k] < 0) lo = static_cast<int>(std::min<long long>(hi, std::max<long long>(lo, (-w[k] + step - 1) / step)));
        } else {
          hi = w[k] < 0 ? lo : static_cast<int>(std::min<long long>(hi, w[k] / -step + 1));
        }
      }
      if (lo >= hi) continue;
      for (int k = 0; k < 3; ++k) w[k] += A[k] * one * lo;
      uint32_t* row = c.pixels + static_cast<size_t>(y) * c.stride;
      if (flatFill) {
        std::fill(row + box.x0 + lo, row + box.x0 + hi, fillValue);
        continue;
      }
      if (flatOver) {
        uint32_t* p = row + box.x0 + lo;
        uint32_t* const end = row + box.x0 + hi;
        // Over a run of one colour (a cleared off-screen picture, a plain backdrop) every
        // pixel comes out the same: worked out once. Any other run soon shows a second colour.
        if (const uint32_t first = *p; std::all_of(p + 1, end, [first](uint32_t v) { return v == first; }))
          std::fill(p, end, blendOver(first, overValue));
        else
          for (; p < end; ++p) *p = blendOver(*p, overValue);
        continue;
      }
      for (int x = box.x0 + lo; x < box.x0 + hi; ++x) {
        if (flat) {
          row[x] = blendPixel(row[x], c0.r, c0.g, c0.b, c0.a, mode);
        } else {
          // Undo the edge bias for the weights.
          double w0 = static_cast<double>(w[0]), w1 = static_cast<double>(w[1]);
          double f0 = w0 / area, f1 = w1 / area, f2 = 1 - f0 - f1;
          auto mix = [&](uint8_t a0, uint8_t a1, uint8_t a2) {
            return static_cast<uint32_t>(std::clamp(std::lround(a0 * f0 + a1 * f1 + a2 * f2), 0L, 255L));
          };
          uint32_t r = mix(c0.r, c1.r, c2.r), g = mix(c0.g, c1.g, c2.g), b = mix(c0.b, c1.b, c2.b);
          uint32_t a = mix(c0.a, c1.a, c2.a);
          if (textured) {
            double u = t[0]->uv.x * f0 + t[1]->uv.x * f1 + t[2]->uv.x * f2;
            double v = t[0]->uv.y * f0 + t[1]->uv.y * f1 + t[2]->uv.y * f2;
            int tx = std::clamp(static_cast<int>(std::floor(u * pic->width)), 0, pic->width - 1);
            int ty = std::clamp(static_cast<int>(std::floor(v * pic->height)), 0, pic->height - 1);
            blendTexel(row[x], pic->pixels[static_cast<size_t>(ty) * pic->width + tx],
                       Tint({static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                             static_cast<uint8_t>(a)}),
                       mode);
          } else if (a != 0 || mode == BlendMode::None) {
            row[x] = blendPixel(row[x], r, g, b, a, mode);
          }
        }
        for (int k = 0; k < 3; ++k) w[k] += A[k] * one;
      }
    }
  }
}

}  // namespace eng::soft
