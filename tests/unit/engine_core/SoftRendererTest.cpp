// The software renderer redraws only what changed: the frame comparison, and pixels that
// come out exactly as a full redraw would draw them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/video/FrameDiff.h"
#include "engine/video/SdlRenderer.h"
#include "engine/video/SoftRaster.h"
#include "engine/video/SoftRenderer.h"

namespace {

using eng::FrameDiff;
using eng::soft::PixelRect;

constexpr PixelRect kOutput{0, 0, 200, 100};

long long totalArea(const std::vector<PixelRect>& areas) {
  long long a = 0;
  for (auto& r : areas) a += r.area();
  return a;
}

bool covers(const std::vector<PixelRect>& areas, const PixelRect& r) {
  // Every pixel of r lies in some area.
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      bool in = false;
      for (auto& a : areas) in = in || (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1);
      if (!in) return false;
    }
  return true;
}

TEST(FrameDiff, FindsWhatChangedBetweenFrames) {
  const FrameDiff::Item bg{1, kOutput}, a{2, {10, 10, 20, 20}}, b{3, {100, 50, 120, 70}};
  const FrameDiff::Item aMoved{4, {12, 10, 22, 20}}, c{5, {150, 10, 160, 20}};
  struct Case {
    const char* what;
    std::vector<FrameDiff::Item> next;
    std::vector<PixelRect> mustRedraw;
    long long atMost;  // pixels redrawn
  };
  const std::vector<Case> cases = {
      {"the same frame", {bg, a, b}, {}, 0},
      {"one picture moved", {bg, aMoved, b}, {{10, 10, 22, 20}}, 200},
      {"one added on top", {bg, a, b, c}, {c.bounds}, 100},
      {"one taken away", {bg, b}, {a.bounds}, 100},
      {"two that overlap change places", {bg, b, a}, {a.bounds}, 400},
      {"the same picture with another hash", {bg, {9, a.bounds}, b}, {a.bounds}, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FrameDiff diff;
    auto first = diff.next({bg, a, b}, kOutput);
    EXPECT_EQ(first, std::vector<PixelRect>{kOutput}) << "a first frame is drawn whole";
    auto areas = diff.next(k.next, kOutput);
    for (auto& r : k.mustRedraw) EXPECT_TRUE(covers(areas, r));
    EXPECT_LE(totalArea(areas), k.atMost);
  }
}

TEST(FrameDiff, ForgettingOrResizingRedrawsEverythingAndBigChangesGoWhole) {
  FrameDiff diff;
  const FrameDiff::Item bg{1, kOutput};
  diff.next({bg}, kOutput);
  EXPECT_TRUE(diff.next({bg}, kOutput).empty());
  diff.forget();
  EXPECT_EQ(diff.next({bg}, kOutput), std::vector<PixelRect>{kOutput});
  PixelRect bigger{0, 0, 300, 100};
  EXPECT_EQ(diff.next({bg}, bigger), std::vector<PixelRect>{bigger});

  // Most of the output changed: one area, all of it.
  diff.next({bg, {2, {0, 0, 250, 100}}}, bigger);
  EXPECT_EQ(diff.next({bg, {3, {0, 0, 250, 100}}}, bigger), std::vector<PixelRect>{bigger});

  // Many small scattered changes: a few areas at most, still covering each change.
  std::vector<FrameDiff::Item> dots = {bg}, moved = {bg};
  for (int i = 0; i < 40; ++i) {
    dots.push_back({100u + i, {i * 7, (i * 37) % 90, i * 7 + 2, (i * 37) % 90 + 2}});
    moved.push_back({200u + i, {i * 7, (i * 37) % 90, i * 7 + 2, (i * 37) % 90 + 2}});
  }
  diff.next(dots, bigger);
  auto areas = diff.next(moved, bigger);
  EXPECT_LE(areas.size(), FrameDiff::kMaxAreas);
  for (size_t i = 1; i < moved.size(); ++i) EXPECT_TRUE(covers(areas, moved[i].bounds)) << i;
}

// A picture with sharp detail and soft edges, so a misplaced texel shows.
eng::Image testPicture(int w, int h) {
  eng::Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 90 : 255;
      img.pixels.push_back(a << 24 | static_cast<uint32_t>(x * 255 / w) << 16 | static_cast<uint32_t>(y * 255 / h) << 8 |
                           static_cast<uint32_t>(((x / 3 + y / 3) % 2) * 255));
    }
  return img;
}

eng::Renderer::Quad quadAt(const eng::Texture* t, float x, float y, float w, float h, float turn,
                           eng::Color4B color = {255, 255, 255, 255}, eng::BlendMode blend = eng::BlendMode::Alpha) {
  eng::Renderer::Quad q;
  q.texture = t;
  q.src = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  float c = std::cos(turn), s = std::sin(turn);
  eng::Vec2 centre{x, y}, u{c * w / 2, s * w / 2}, v{s * h / 2, -c * h / 2};
  q.corners[0] = centre - u - v;
  q.corners[1] = centre + u - v;
  q.corners[2] = centre + u + v;
  q.corners[3] = centre - u + v;
  q.color = color;
  q.blend = blend;
  return q;
}

// One frame of a small scene that changes with `frame`: a still background and static
// pictures, one that drifts by fractions of a pixel, one that turns, pictures that come
// and go, a clipped group, shapes, and an off-screen picture with a hole laid over it all.
class Scene {
 public:
  explicit Scene(eng::Renderer& r) : r_(r) {
    pic_ = r.createTexture(testPicture(23, 17));
    back_ = r.createTexture(testPicture(64, 48));
    veil_ = r.createTarget(kOutput.x1, kOutput.y1);
  }
  void draw(int frame) {
    r_.clear({10, 20, 30, 255});
    r_.drawQuad(quadAt(back_.get(), 100, 50, 225, 112.5f, 0));
    r_.drawQuad(quadAt(pic_.get(), 40, 30, 23, 17, 0));
    r_.drawQuad(quadAt(pic_.get(), 60 + frame * 0.3f, 60, 25.875f, 19.125f, 0, {255, 200, 100, 180}));
    r_.drawQuad(quadAt(pic_.get(), 150, 40, 30, 20, frame * 0.07f));
    if (frame % 3 == 0) r_.drawQuad(quadAt(pic_.get(), 120, 70, 23, 17, 0, {255, 255, 255, 255}, eng::BlendMode::Additive));
    eng::Rect clip{30, 20, 40 + static_cast<float>(frame % 4), 30};
    r_.setClip(&clip);
    r_.drawQuad(quadAt(pic_.get(), 45, 35, 40, 30, 0.3f));
    r_.setClip(nullptr);
    std::vector<eng::Vertex> tri = {{{5, 95}, {}, {255, 0, 0, 200}},
                                    {{50 + static_cast<float>(frame), 80}, {}, {0, 255, 0, 100}},
                                    {{20, 60}, {}, {0, 0, 255, 255}}};
    r_.drawTriangles(nullptr, tri, eng::BlendMode::Alpha);
    if (frame >= 4) {
      r_.pushTarget(veil_.get());
      r_.clear({0, 0, 0, 120});
      std::vector<eng::Vertex> hole = {{{80, 20}, {}, {0, 0, 0, 0}}, {{110, 20}, {}, {0, 0, 0, 0}},
                                       {{95, 45 + static_cast<float>(frame % 2)}, {}, {0, 0, 0, 0}}};
      r_.drawTriangles(nullptr, hole, eng::BlendMode::None);
      r_.popTarget();
      eng::Renderer::Quad q;
      q.texture = veil_.get();
      q.src = {0, 0, 200, 100};
      q.corners[0] = {0, 100};
      q.corners[1] = {200, 100};
      q.corners[2] = {200, 0};
      q.corners[3] = {0, 0};
      r_.drawQuad(q);
    }
  }

 private:
  eng::Renderer& r_;
  std::unique_ptr<eng::Texture> pic_, back_, veil_;
};

TEST(SoftRenderer, RedrawingOnlyWhatChangedGivesTheFullRedrawsPixels) {
  auto kept = eng::createSoftwareRenderer(kOutput.x1, kOutput.y1);
  ASSERT_NE(kept, nullptr);
  Scene keptScene(*kept);
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    keptScene.draw(frame);
    eng::Image got, want;
    ASSERT_TRUE(kept->readPixels(got));
    auto fresh = eng::createSoftwareRenderer(kOutput.x1, kOutput.y1);
    Scene freshScene(*fresh);
    freshScene.draw(frame);
    ASSERT_TRUE(fresh->readPixels(want));
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    size_t wrong = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) wrong += got.pixels[i] != want.pixels[i];
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(SoftRenderer, AnUnchangedFrameDrawsNothingAndAChangeOnlyItsArea) {
  auto r = eng::createSoftwareRenderer(kOutput.x1, kOutput.y1);
  auto& soft = static_cast<eng::SoftRenderer&>(*r);
  Scene scene(*r);
  scene.draw(1);
  r->present();
  long long first = soft.pixelsDrawn();
  EXPECT_EQ(first, kOutput.area());
  scene.draw(1);
  r->present();
  EXPECT_EQ(soft.pixelsDrawn(), first);
  scene.draw(2);  // the drifting picture, the turning one, the clip and the triangle move
  r->present();
  EXPECT_GT(soft.pixelsDrawn(), first);
  EXPECT_LT(soft.pixelsDrawn() - first, kOutput.area() / 2);
}

TEST(SoftRaster, AShapeDrawnInClippedPiecesIsTheShapeDrawnWhole) {
  eng::Image img = testPicture(23, 17);
  eng::soft::Picture pic{img.pixels.data(), img.width, img.height};
  eng::Renderer::Quad q;
  q.texture = nullptr;
  q.src = {0, 0, 23, 17};
  q.color = {200, 255, 120, 200};
  std::vector<eng::Vertex> tris = {{{3.3f, 4.1f}, {0, 0}, {255, 0, 0, 255}}, {{57.9f, 12.2f}, {1, 0}, {0, 255, 0, 128}},
                                   {{30.5f, 55.5f}, {0, 1}, {0, 0, 255, 30}}};
  for (float turn : {0.0f, 0.4f, 1.5707964f, 2.5f}) {
    SCOPED_TRACE(turn);
    eng::Renderer::Quad t = q;
    float c = std::cos(turn), s = std::sin(turn);
    eng::Vec2 centre{31.7f, 29.2f}, u{c * 20.3f, s * 20.3f}, v{s * 14.9f, -c * 14.9f};
    t.corners[0] = centre - u - v;
    t.corners[1] = centre + u - v;
    t.corners[2] = centre + u + v;
    t.corners[3] = centre - u + v;
    std::vector<uint32_t> whole(64 * 64, 0xFF102030u), pieces = whole;
    eng::soft::Canvas a{whole.data(), 64, 64, 64}, b{pieces.data(), 64, 64, 64};
    eng::soft::drawQuad(a, a.bounds(), pic, t);
    eng::soft::drawTriangles(a, a.bounds(), &pic, tris.data(), tris.size(), eng::BlendMode::Alpha);
    for (PixelRect piece : {PixelRect{0, 0, 29, 31}, PixelRect{29, 0, 64, 31}, PixelRect{0, 31, 17, 64},
                            PixelRect{17, 31, 64, 64}}) {
      eng::soft::drawQuad(b, piece, pic, t);
      eng::soft::drawTriangles(b, piece, &pic, tris.data(), tris.size(), eng::BlendMode::Alpha);
    }
    EXPECT_EQ(whole, pieces);
    size_t touched = 0;
    for (uint32_t p : whole) touched += p != 0xFF102030u;
    EXPECT_GT(touched, 500u) << "the shapes were drawn at all";
  }
}

}  // namespace

// Pictures drawn upright on whole pixels take shortcuts: a row of an opaque picture at its
// own size is copied whole, opaque pictures skip blending (tinted or not), a row at its own
// size reads its texels side by side. Each must give the pixels of the general way. The same picture
// flipped in memory and drawn mirrored lands on the same pixels by the general way (its
// columns run backwards), and a picture not marked opaque never takes the opaque shortcuts.
TEST(SoftRaster, UprightPicturesDrawnByShortcutsMatchTheGeneralWay) {
  struct Case {
    const char* name;
    bool opaque;           // every texel of the picture opaque
    float x, y, scale;     // where the picture's top-left lands, and its size per texel
    eng::Rect src;         // the part of the picture drawn
    PixelRect clip;
    eng::Color4B tint = {255, 255, 255, 255};
  };
  const PixelRect all{0, 0, 64, 64};
  const Case cases[] = {
      {"opaque at its size", true, 5, 7, 1, {0, 0, 23, 17}, all},
      {"opaque part of it, clipped", true, 9, 3, 1, {4, 2, 15, 12}, {12, 0, 20, 64}},
      {"opaque over the canvas edge", true, -6, 52, 1, {0, 0, 23, 17}, all},
      {"opaque twice its size", true, 2, 4, 2, {0, 0, 23, 17}, all},
      {"opaque twice its size, clipped", true, 2, 4, 2, {3, 1, 20, 16}, {10, 10, 41, 30}},
      {"opaque tinted, twice its size", true, 2, 4, 2, {0, 0, 23, 17}, all, {110, 130, 160, 255}},
      {"opaque tinted at its size, clipped", true, 9, 3, 1, {4, 2, 15, 12}, {12, 0, 20, 64}, {10, 250, 90, 255}},
      {"opaque tinted and faded", true, 5, 7, 1, {0, 0, 23, 17}, all, {110, 130, 160, 200}},
      {"translucent edges at its size", false, 5, 7, 1, {0, 0, 23, 17}, all},
      {"translucent edges tinted", false, 5, 7, 2, {0, 0, 23, 17}, all, {110, 130, 160, 255}},
      {"translucent edges, part of it, clipped", false, 30, 20, 1, {2, 0, 21, 9}, {33, 0, 64, 26}},
      {"translucent edges twice its size", false, 1, 9, 2, {0, 0, 23, 17}, all},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    eng::Image img = testPicture(23, 17);
    if (k.opaque)
      for (uint32_t& p : img.pixels) p |= 0xFF000000u;
    eng::Image flipped = img;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        flipped.pixels[static_cast<size_t>(y) * img.width + x] =
            img.pixels[static_cast<size_t>(y) * img.width + (img.width - 1 - x)];
    const float w = k.src.size.width * k.scale, h = k.src.size.height * k.scale;
    eng::Renderer::Quad upright;
    upright.src = k.src;
    upright.color = k.tint;
    upright.corners[0] = {k.x, k.y + h};
    upright.corners[1] = {k.x + w, k.y + h};
    upright.corners[2] = {k.x + w, k.y};
    upright.corners[3] = {k.x, k.y};
    eng::Renderer::Quad mirrored = upright;
    mirrored.src.origin.x = static_cast<float>(img.width) - k.src.maxX();
    std::swap(mirrored.corners[0], mirrored.corners[1]);
    std::swap(mirrored.corners[2], mirrored.corners[3]);

    const std::vector<uint32_t> back(64 * 64, 0xFF405060u);
    std::vector<uint32_t> general = back, marked = back, unmarked = back;
    eng::soft::Canvas g{general.data(), 64, 64, 64}, m{marked.data(), 64, 64, 64}, u{unmarked.data(), 64, 64, 64};
    eng::soft::drawQuad(g, k.clip, {flipped.pixels.data(), 23, 17, false}, mirrored);
    eng::soft::drawQuad(m, k.clip, {img.pixels.data(), 23, 17, k.opaque}, upright);
    eng::soft::drawQuad(u, k.clip, {img.pixels.data(), 23, 17, false}, upright);
    EXPECT_EQ(marked, general);
    EXPECT_EQ(unmarked, general);
    size_t touched = 0;
    for (size_t i = 0; i < back.size(); ++i) touched += general[i] != back[i];
    EXPECT_GT(touched, 50u) << "the picture was drawn at all";
    if (k.opaque) {
      // Mirrored the opaque way too: columns running backwards, no blending.
      std::vector<uint32_t> mirroredMarked = back;
      eng::soft::Canvas mm{mirroredMarked.data(), 64, 64, 64};
      eng::soft::drawQuad(mm, k.clip, {flipped.pixels.data(), 23, 17, true}, mirrored);
      EXPECT_EQ(mirroredMarked, general);
    }
  }
}

// A triangle covers the pixels whose centres lie inside it, and those on an edge only
// when the edge is a top or left one. Checked pixel by pixel against that rule, at the
// same sub-pixel precision, for a flat opaque fill, a translucent blend and a shaded one.
TEST(SoftRaster, TrianglesCoverThePixelsWhoseCentresLieInside) {
  constexpr int kSize = 48, kSubPixel = 256;
  struct Case {
    const char* name;
    eng::Vec2 a, b, c;
  };
  const Case cases[] = {
      {"plain", {3.2f, 4.7f}, {40.1f, 9.3f}, {17.5f, 44.2f}},
      {"the other way round", {3.2f, 4.7f}, {17.5f, 44.2f}, {40.1f, 9.3f}},
      {"corners on pixel centres", {4.5f, 4.5f}, {30.5f, 4.5f}, {4.5f, 30.5f}},
      {"edges on pixel centres, wide", {0.5f, 10.5f}, {47.5f, 10.5f}, {24.5f, 40.5f}},
      {"a sliver", {1.1f, 2.0f}, {46.9f, 3.1f}, {1.0f, 2.6f}},
      {"upright sliver", {20.3f, 0.2f}, {20.9f, 47.8f}, {20.4f, 47.9f}},
      {"far over the edges", {-300.0f, -20.0f}, {400.0f, 10.0f}, {10.0f, 900.0f}},
      {"only a corner inside", {-40.0f, -40.0f}, {6.3f, -40.0f}, {-40.0f, 5.7f}},
      {"wholly outside", {50.0f, 1.0f}, {90.0f, 5.0f}, {70.0f, 30.0f}},
  };
  auto fixed = [](float v) { return static_cast<long long>(std::llround(v * kSubPixel)); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    long long X[3] = {fixed(k.a.x), fixed(k.b.x), fixed(k.c.x)}, Y[3] = {fixed(k.a.y), fixed(k.b.y), fixed(k.c.y)};
    long long turn = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (turn < 0) {
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
    }
    std::vector<bool> inside(kSize * kSize);
    size_t expected = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const long long px = x * kSubPixel + kSubPixel / 2, py = y * kSubPixel + kSubPixel / 2;
        bool in = true;
        for (int e = 0; e < 3; ++e) {
          const long long x0 = X[(e + 1) % 3], y0 = Y[(e + 1) % 3], x1 = X[(e + 2) % 3], y1 = Y[(e + 2) % 3];
          const long long side = (y0 - y1) * px + (x1 - x0) * py + x0 * y1 - x1 * y0;
          const bool topOrLeft = y0 - y1 > 0 || (y0 == y1 && x1 - x0 < 0);
          in = in && (side > 0 || (side == 0 && topOrLeft));
        }
        inside[static_cast<size_t>(y) * kSize + x] = in;
        expected += in;
      }
    const std::vector<eng::Color4B> colours[] = {
        {{200, 10, 30, 255}, {200, 10, 30, 255}, {200, 10, 30, 255}},
        {{200, 10, 30, 100}, {200, 10, 30, 100}, {200, 10, 30, 100}},
        {{255, 0, 0, 255}, {0, 255, 0, 200}, {0, 0, 255, 150}},
    };
    for (const auto& colour : colours) {
      const uint32_t backColour = 0xFF204060u;
      std::vector<uint32_t> pixels(kSize * kSize, backColour);
      eng::soft::Canvas canvas{pixels.data(), kSize, kSize, kSize};
      const eng::Vertex vs[3] = {{k.a, {}, colour[0]}, {k.b, {}, colour[1]}, {k.c, {}, colour[2]}};
      eng::soft::drawTriangles(canvas, canvas.bounds(), nullptr, vs, 3, eng::BlendMode::Alpha);
      size_t wrong = 0;
      for (size_t i = 0; i < pixels.size(); ++i) wrong += (pixels[i] != backColour) != inside[i];
      EXPECT_EQ(wrong, 0u) << "colour alpha " << int(colour[0].a) << ", " << expected << " pixels inside";
    }
  }
}

// What an opaque picture paints over from side to side is not drawn beneath it, and the
// frame is still the one every command drawn in full gives: opaque bands at the top, at
// the bottom, in the middle and over each other, with see-through shapes under and over.
TEST(SoftRenderer, WhatOpaqueBandsHideIsLeftUndrawnWithTheSamePixels) {
  eng::Image opaque = testPicture(50, 40);
  for (uint32_t& p : opaque.pixels) p |= 0xFF000000u;
  eng::Image seeThrough = testPicture(23, 17);
  struct Band {
    float x0, y0, x1, y1;
  };
  const std::vector<Band> layouts[] = {
      {{0, 0, 200, 95}},                     // the whole width, a few rows short at the bottom
      {{0, 4, 200, 100}},                    // short at the top
      {{0, 30, 200, 60}},                    // a band across the middle
      {{0, 0, 200, 40}, {0, 35, 200, 99}},   // two bands over each other
      {{0, 0, 170, 95}, {30, 20, 200, 100}}, // short of a side: they hide nothing alone
  };
  for (const auto& bands : layouts) {
    SCOPED_TRACE(testing::Message() << bands.size() << " bands, the first from row " << bands[0].y0);
    auto r = eng::createSoftwareRenderer(kOutput.x1, kOutput.y1);
    auto opaqueTexture = r->createTexture(opaque), seeThroughTexture = r->createTexture(seeThrough);
    std::vector<uint32_t> want(static_cast<size_t>(kOutput.area()), 0);
    eng::soft::Canvas canvas{want.data(), kOutput.x1, kOutput.y1, kOutput.x1};
    const std::vector<eng::Vertex> under = {{{-5, -5}, {}, {255, 0, 0, 120}}, {{210, 10}, {}, {0, 255, 0, 200}},
                                            {{40, 105}, {}, {0, 0, 255, 90}}};
    r->clear({10, 20, 30, 255});
    eng::soft::fill(canvas, kOutput, {10, 20, 30, 255});
    r->drawTriangles(nullptr, under, eng::BlendMode::Alpha);
    eng::soft::drawTriangles(canvas, kOutput, nullptr, under.data(), under.size(), eng::BlendMode::Alpha);
    auto picture = [&](const eng::Texture* t, const eng::Image& img, eng::Renderer::Quad q) {
      q.texture = t;
      r->drawQuad(q);
      eng::soft::drawQuad(canvas, kOutput, {img.pixels.data(), img.width, img.height}, q);
    };
    picture(seeThroughTexture.get(), seeThrough, quadAt(seeThroughTexture.get(), 60, 50, 120, 90, 0));
    for (const Band& b : bands) {
      eng::Renderer::Quad q;
      q.src = {0, 0, 50, 40};
      q.corners[0] = {b.x0, b.y1};
      q.corners[1] = {b.x1, b.y1};
      q.corners[2] = {b.x1, b.y0};
      q.corners[3] = {b.x0, b.y0};
      picture(opaqueTexture.get(), opaque, q);
    }
    picture(seeThroughTexture.get(), seeThrough, quadAt(seeThroughTexture.get(), 100, 80, 60, 50, 0));
    eng::Image got;
    ASSERT_TRUE(r->readPixels(got));
    EXPECT_EQ(got.pixels, want);
  }
}

// See-through rows are blended in one loop with no branch on alpha: the dark layer of a
// dialog or a veil over the screen (a flat colour), and an off-screen picture laid over
// the screen (texels of every alpha, fully clear and fully opaque included). Each pixel
// must be the straight-alpha blend worked out one pixel at a time: colour
// (s·a + d·(255−a))/255 and alpha a + d·(255−a)/255, each rounded, over a background of
// every kind of pixel, see-through ones included.
TEST(SoftRaster, SeeThroughRowsBlendAsOnePixelAtATime) {
  constexpr int kSize = 64;
  auto hashed = [](uint32_t i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    return i ^ (i >> 15);
  };
  std::vector<uint32_t> back(kSize * kSize);
  for (size_t i = 0; i < back.size(); ++i) {
    uint32_t v = hashed(static_cast<uint32_t>(i));
    // Rows of clear, of opaque and of any alpha, as a cleared off-screen picture, the
    // screen and a half-drawn one hold; and rows of one colour, some with a pixel of
    // another at one end.
    const int row = static_cast<int>(i) / kSize, col = static_cast<int>(i) % kSize;
    if (row % 3 == 0) v &= 0x00FFFFFFu;
    if (row % 3 == 1) v |= 0xFF000000u;
    if (row % 7 == 5) v = 0;
    if (row % 7 == 6) v = col == kSize - 1 && row % 2 ? 0xFF000000u : 0x80406080u;
    back[i] = v;
  }
  auto over = [](uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    auto mix = [&](int shift) {
      const double v = (((s >> shift) & 255) * a + ((d >> shift) & 255) * (255.0 - a)) / 255.0;
      return static_cast<uint32_t>(std::lround(v)) << shift;
    };
    const uint32_t da = a + static_cast<uint32_t>(std::lround((d >> 24) * (255.0 - a) / 255.0));
    return da << 24 | mix(16) | mix(8) | mix(0);
  };

  // A flat triangle over most of the canvas, at alphas from barely there to all but opaque.
  for (uint8_t alpha : {1, 37, 128, 160, 254}) {
    SCOPED_TRACE(testing::Message() << "a flat colour at alpha " << int(alpha));
    const eng::Color4B colour{200, 90, 17, alpha};
    const eng::Vertex vs[3] = {{{-3.5f, 2.2f}, {}, colour}, {{70.1f, 5.3f}, {}, colour}, {{20.4f, 66.9f}, {}, colour}};
    std::vector<uint32_t> got = back, mask(back.size(), 0);
    eng::soft::Canvas g{got.data(), kSize, kSize, kSize}, m{mask.data(), kSize, kSize, kSize};
    eng::soft::drawTriangles(g, g.bounds(), nullptr, vs, 3, eng::BlendMode::Alpha);
    eng::Vertex marks[3] = {vs[0], vs[1], vs[2]};
    for (eng::Vertex& v : marks) v.color = {255, 255, 255, 255};
    eng::soft::drawTriangles(m, m.bounds(), nullptr, marks, 3, eng::BlendMode::None);
    const uint32_t s = static_cast<uint32_t>(alpha) << 24 | 200u << 16 | 90u << 8 | 17u;
    size_t wrong = 0, inside = 0;
    for (size_t i = 0; i < back.size(); ++i) {
      inside += mask[i] != 0;
      wrong += got[i] != (mask[i] ? over(back[i], s) : back[i]);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(inside, 1000u) << "the triangle covered the canvas";
  }

  // A picture of texels of every kind laid over it upright, at its own size (its rows read
  // side by side) and at twice its size (texels picked by column), whole and clipped.
  eng::Image pic;
  pic.width = 40;
  pic.height = 30;
  const uint32_t alphas[] = {0, 1, 100, 160, 254, 255};
  for (int i = 0; i < pic.width * pic.height; ++i)
    pic.pixels.push_back(alphas[hashed(static_cast<uint32_t>(i) + 7777u) % 6] << 24 |
                         (hashed(static_cast<uint32_t>(i) + 99u) & 0x00FFFFFFu));
  struct Case {
    const char* name;
    int x, y, scale;
    PixelRect clip;
  };
  const Case cases[] = {
      {"at its own size", 11, 7, 1, {0, 0, kSize, kSize}},
      {"at its own size, clipped", 11, 7, 1, {15, 9, 40, 30}},
      {"at its own size over the canvas edge", -9, 40, 1, {0, 0, kSize, kSize}},
      {"twice its size", 3, 2, 2, {0, 0, kSize, kSize}},
      {"twice its size, clipped", 3, 2, 2, {10, 5, 51, 44}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    eng::Renderer::Quad q;
    q.src = {0, 0, static_cast<float>(pic.width), static_cast<float>(pic.height)};
    const auto x0 = static_cast<float>(k.x), y0 = static_cast<float>(k.y);
    const auto x1 = static_cast<float>(k.x + pic.width * k.scale), y1 = static_cast<float>(k.y + pic.height * k.scale);
    q.corners[0] = {x0, y1};
    q.corners[1] = {x1, y1};
    q.corners[2] = {x1, y0};
    q.corners[3] = {x0, y0};
    std::vector<uint32_t> got = back;
    eng::soft::Canvas g{got.data(), kSize, kSize, kSize};
    eng::soft::drawQuad(g, k.clip, {pic.pixels.data(), pic.width, pic.height, false}, q);
    size_t wrong = 0, inside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const size_t i = static_cast<size_t>(y) * kSize + x;
        const int tx = (x - k.x) / k.scale, ty = (y - k.y) / k.scale;
        const bool in = x >= k.x && y >= k.y && tx < pic.width && ty < pic.height && x >= k.clip.x0 &&
                        x < k.clip.x1 && y >= k.clip.y0 && y < k.clip.y1;
        inside += in;
        wrong += got[i] != (in ? over(back[i], pic.pixels[static_cast<size_t>(ty) * pic.width + tx]) : back[i]);
      }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(inside, 200u) << "the picture was drawn at all";
  }
}

// Off-screen pictures the size of the output share memory made ahead: each one made is
// clear, whether the memory is fresh, lent out to another still in use, or given back by
// one that was drawn into and let go.
TEST(SoftRenderer, EveryOffScreenPictureStartsClearWhateverItsMemoryHeldBefore) {
  auto r = eng::createSoftwareRenderer(kOutput.x1, kOutput.y1);
  auto clearOf = [&](const eng::Texture* t) {
    // Laid over a plain frame: a clear picture leaves it plain.
    r->clear({10, 20, 30, 255});
    eng::Renderer::Quad q;
    q.texture = t;
    q.src = {0, 0, static_cast<float>(kOutput.x1), static_cast<float>(kOutput.y1)};
    q.corners[0] = {0, static_cast<float>(kOutput.y1)};
    q.corners[1] = {static_cast<float>(kOutput.x1), static_cast<float>(kOutput.y1)};
    q.corners[2] = {static_cast<float>(kOutput.x1), 0};
    q.corners[3] = {0, 0};
    r->drawQuad(q);
    eng::Image out;
    EXPECT_TRUE(r->readPixels(out));
    return std::all_of(out.pixels.begin(), out.pixels.end(), [](uint32_t p) { return p == 0xFF0A141Eu; });
  };
  auto paint = [&](eng::Texture* t) {
    r->pushTarget(t);
    r->clear({200, 0, 0, 255});
    r->popTarget();
    EXPECT_FALSE(clearOf(t)) << "the picture was drawn into";
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto first = r->createTarget(kOutput.x1, kOutput.y1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(clearOf(first.get()));
    paint(first.get());
    auto second = r->createTarget(kOutput.x1, kOutput.y1);  // while the first is in use
    EXPECT_TRUE(clearOf(second.get()));
    paint(second.get());
    second.reset();
    first.reset();
    auto small = r->createTarget(20, 10);
    EXPECT_EQ(small->width(), 20);
  }
  // Cleared to clear and drawn into, a target as made and one painted before come out the same.
  auto shaded = [&](bool paintedBefore) {
    auto t = r->createTarget(kOutput.x1, kOutput.y1);
    if (paintedBefore) paint(t.get());
    r->pushTarget(t.get());
    r->clear({0, 0, 0, 0});
    const std::vector<eng::Vertex> tri = {{{10, 10}, {}, {0, 0, 0, 160}}, {{190, 20}, {}, {0, 0, 0, 160}},
                                          {{60, 95}, {}, {0, 0, 0, 160}}};
    r->drawTriangles(nullptr, tri, eng::BlendMode::Alpha);
    r->popTarget();
    EXPECT_FALSE(clearOf(t.get()));
    eng::Image out;
    EXPECT_TRUE(r->readPixels(out));
    return out.pixels;
  };
  EXPECT_EQ(shaded(false), shaded(true));
}
