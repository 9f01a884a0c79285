/*
 * Draws through SDL's renderer and chooses which back end a window gets. On an accelerated driver,
 * quads collect in a batch while texture and blend mode stay the same; whatever else draws, reads
 * back, presents, or changes the clip or target flushes that batch first, so the drawing order
 * holds. On SDL's software driver each quad is drawn at once, by a copy when it is a rectangle and
 * as triangles otherwise. The functions at the end prefer SDL's renderer when a driver is named or
 * a GPU is found, and otherwise draw in software to the plain window surface.
 */
#include "engine/video/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/video/SoftRenderer.h"

namespace eng {
namespace {

SDL_BlendMode toSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}

class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* t, int w, int h, bool target) : Texture(w, h, target), tex(t) {}
  // The SDL texture belongs to this object and goes with it.
  ~SdlTexture() override { SDL_DestroyTexture(tex); }
  SDL_Texture* tex;
};

class SdlRenderer : public Renderer {
 public:
  // Takes ownership of both; the surface may be null. The driver's name decides software_, which
  // selects the quad path and the texture filter.
  SdlRenderer(SDL_Renderer* r, SDL_Surface* surface) : r_(r), surface_(surface) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) == 0) name_ = info.name;
    software_ = name_ == "software";
  }
  ~SdlRenderer() override {
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  const std::string& name() const { return name_; }

  int outputWidth() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
  }
  int outputHeight() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
  }

  std::unique_ptr<Texture> createTexture(const Image& img) override {
    if (img.width <= 0 || img.height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) {
      log("SdlRenderer: texture %dx%d failed: %s", img.width, img.height, SDL_GetError());
      return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(t, img.width, img.height, false);
  }

  std::unique_ptr<Texture> createTarget(int w, int h) override {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlTexture>(t, w, h, true);
  }

  void clear(Color4B c) override {
    // Quads still queued belong to what is being cleared; flushed later, they would appear on top
    // of the cleared output.
    flushBatch();
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
  }

  void drawQuad(const Quad& q) override {
    auto* tex = static_cast<const SdlTexture*>(q.texture);
    if (!software_) {
      // Accelerated: consecutive quads of one texture go to the GPU as one batch.
      appendToBatch(q);
      return;
    }
    Vec2 u = q.corners[1] - q.corners[0];  // along the picture's width
    Vec2 v = q.corners[3] - q.corners[0];  // along its height (upwards in the picture)
    float dot = u.x * v.x + u.y * v.y;
    float w = u.length(), h = v.length();
    // A quad with a side shorter than 0.0001 pixels shows nothing, and has no usable direction for
    // the angle below.
    if (w < 1e-4f || h < 1e-4f) return;
    // Dividing dot by w * h would give the cosine of the corner angle, so the test does not depend
    // on size. With sides of 100 and 50 the limit is 5: a dot of 10 means a skewed quad, which a
    // turned copy cannot draw.
    if (std::fabs(dot) > 1e-3f * w * h) {
      drawQuadAsGeometry(q);
      return;
    }
    // A rectangle, possibly turned or mirrored: the fast copy path.
    SDL_SetTextureColorMod(tex->tex, q.color.r, q.color.g, q.color.b);
    // Colour, alpha and blend mode stay set on an SDL texture, so every draw sets them again for
    // itself.
    SDL_SetTextureAlphaMod(tex->tex, q.color.a);
    SDL_SetTextureBlendMode(tex->tex, toSdl(q.blend));
    Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
    // SDL turns clockwise in degrees with y down, which is the sense atan2 gives for pixel
    // coordinates.
    double angle = std::atan2(u.y, u.x) * 180.0 / M_PI;
    // In pixel space (y down) an unmirrored picture has u × v < 0.
    float cross = u.x * v.y - u.y * v.x;
    // One flip covers both mirrorings, since the angle supplies the rest. A 10 by 10 picture
    // mirrored left to right has u = (-10, 0) and v = (0, -10): cross is 100 and the angle 180,
    // and a vertical flip turned by 180 degrees is a horizontal flip.
    SDL_RendererFlip flip = cross > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_Rect src{static_cast<int>(std::lround(q.src.origin.x)), static_cast<int>(std::lround(q.src.origin.y)),
                 static_cast<int>(std::lround(q.src.size.width)), static_cast<int>(std::lround(q.src.size.height))};
    if (q.rotatedSource) {
      // Copy the area as stored (turned clockwise) and turn it back. (SDL's software
      // geometry drew these mirrored wrongly when also flipped.)
      std::swap(src.w, src.h);
      // src gives the upright size, so a 30 by 20 picture occupies 20 by 30 in the atlas. The
      // destination is swapped as well: it is 20 by 30 before the quarter turn and covers 30 by 20
      // after it.
      std::swap(w, h);
      // Turning back is anticlockwise, -90. SDL flips before it turns, and a flip reverses the
      // sense of the stored turn, so a mirrored picture needs +90.
      angle += cross > 0 ? 90 : -90;
    }
    // Placed around the centre because the turned copy, given no pivot, rotates about the middle
    // of dst.
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    // Unturned pictures take the plain copy, much cheaper than a turned one in software.
    if (flip == SDL_FLIP_NONE && std::fabs(angle) < 0.01) SDL_RenderCopyF(r_, tex->tex, &src, &dst);
    else SDL_RenderCopyExF(r_, tex->tex, &src, &dst, angle, nullptr, flip);
  }

  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vs, BlendMode blend) override {
    if (vs.empty()) return;
    flushBatch();
    // A member, so its memory is reused from one call to the next.
    verts_.resize(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
      verts_[i].position = {vs[i].pos.x, vs[i].pos.y};
      verts_[i].color = {vs[i].color.r, vs[i].color.g, vs[i].color.b, vs[i].color.a};
      verts_[i].tex_coord = {vs[i].uv.x, vs[i].uv.y};
    }
    SDL_Texture* t = nullptr;
    if (texture) {
      t = static_cast<const SdlTexture*>(texture)->tex;
      // The vertices carry the colour already. A tint left on the texture by an earlier quad would
      // multiply into it.
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      SDL_SetTextureBlendMode(t, toSdl(blend));
    } else {
      // Without a texture, SDL takes the blend mode for geometry from the renderer's draw state.
      SDL_SetRenderDrawBlendMode(r_, toSdl(blend));
    }
    SDL_RenderGeometry(r_, t, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
  }

  void setClip(const Rect* rect) override {
    flushBatch();
    if (!rect) {
      SDL_RenderSetClipRect(r_, nullptr);
      return;
    }
    // Clips from RenderContext::ClipScope are whole pixels already, and rounding leaves them as
    // they are.
    SDL_Rect c{static_cast<int>(std::floor(rect->origin.x)), static_cast<int>(std::floor(rect->origin.y)),
               static_cast<int>(std::ceil(rect->size.width)), static_cast<int>(std::ceil(rect->size.height))};
    SDL_RenderSetClipRect(r_, &c);
  }

  void pushTarget(Texture* target) override {
    // Queued quads were meant for the target in use until now, so they must be drawn before the
    // switch.
    flushBatch();
    auto* t = static_cast<SdlTexture*>(target);
    targets_.push_back(t->tex);
    SDL_SetRenderTarget(r_, t->tex);
  }
  void popTarget() override {
    flushBatch();
    if (!targets_.empty()) targets_.pop_back();
    // Returns to the enclosing target, or with none left to the renderer's own output. An extra
    // pop only selects that output again.
    SDL_SetRenderTarget(r_, targets_.empty() ? nullptr : targets_.back());
  }

  void present() override {
    flushBatch();
    SDL_RenderPresent(r_);
  }

  void finish() override {
    flushBatch();
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    // Reading even one pixel back makes SDL run its queued commands and wait for the result. The
    // pixel itself is not used.
    SDL_RenderReadPixels(r_, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  }

  bool readPixels(Image& out) override {
    flushBatch();
    int w = outputWidth(), h = outputHeight();
    // Inside a target the read covers that texture, so the buffer takes the target's size instead
    // of the window's.
    if (!targets_.empty()) SDL_QueryTexture(targets_.back(), nullptr, nullptr, &w, &h);
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) == 0;
  }

 private:
  // The six vertices (two triangles) of a quad, texture coordinates included.
  static void quadVertices(const Quad& q, SDL_Vertex out[6]) {
    // SDL geometry wants coordinates from 0 to 1, so texture pixels are divided by the size of the
    // whole texture.
    float tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
    float x0 = q.src.minX() / tw, x1 = q.src.maxX() / tw;
    float y0 = q.src.minY() / th, y1 = q.src.maxY() / th;
    // Texture coordinates of the picture's bottom-left, bottom-right, top-right, top-left.
    SDL_FPoint uv[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    if (q.rotatedSource) {
      // Stored turned clockwise: the picture's top-left sits at the atlas rect's top-right.
      x1 = x0 + q.src.size.height / tw;
      // Width and height trade places in the atlas. A 30 by 20 picture stored at the origin of a
      // 100 by 100 texture spans x 0..0.2 and y 0..0.3; its bottom-left corner reads (0, 0) and
      // its top-left (0.2, 0).
      y1 = y0 + q.src.size.width / th;
      uv[0] = {x0, y0};
      uv[1] = {x0, y1};
      uv[2] = {x1, y1};
      uv[3] = {x1, y0};
    }
    // Corners 0, 1, 2 and 0, 2, 3: two triangles along the bottom-left to top-right diagonal.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
      out[i].position = {q.corners[idx[i]].x, q.corners[idx[i]].y};
      out[i].color = {q.color.r, q.color.g, q.color.b, q.color.a};
      out[i].tex_coord = uv[idx[i]];
    }
  }

  void drawQuadAsGeometry(const Quad& q) {
    SDL_Vertex v[6];
    quadVertices(q, v);
    // Colour and alpha come through the vertex colours here.
    auto* t = static_cast<const SdlTexture*>(q.texture)->tex;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, toSdl(q.blend));
    SDL_RenderGeometry(r_, t, v, 6, nullptr, 0);
  }

  void appendToBatch(const Quad& q) {
    auto* t = static_cast<const SdlTexture*>(q.texture)->tex;
    // Colour is not compared because it travels in the vertices. Quads with textures A, A, B, A
    // make three draws: they are never reordered, since later ones may cover earlier ones.
    if (t != batchTexture_ || q.blend != batchBlend_) {
      flushBatch();
      batchTexture_ = t;
      batchBlend_ = q.blend;
    }
    size_t n = batch_.size();
    batch_.resize(n + 6);
    // The address is taken after the resize, which may have moved the vertices.
    quadVertices(q, &batch_[n]);
  }

  // Call this before any other SDL call that draws, reads pixels, or changes the target or clip.
  // It returns at once when nothing is queued, as in software mode, where quads never enter the
  // batch.
  void flushBatch() {
    if (batch_.empty()) return;
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
    SDL_SetTextureBlendMode(batchTexture_, toSdl(batchBlend_));
    SDL_RenderGeometry(r_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    batch_.clear();
  }

  SDL_Renderer* r_;
  SDL_Surface* surface_;
  std::string name_;
  bool software_ = false;
  // Open targets, innermost last; the textures belong to their SdlTexture objects.
  std::vector<SDL_Texture*> targets_;
  std::vector<SDL_Vertex> verts_;
  std::vector<SDL_Vertex> batch_;
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Alpha;
};

}  // namespace

// Tries an accelerated driver first, then SDL's software one, which is created without the vsync
// flag. Returns null when both fail.
std::unique_ptr<Renderer> createSdlWindowRenderer(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) {
    log("SdlRenderer: no accelerated renderer (%s); using software", SDL_GetError());
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!r) {
    log("SdlRenderer: no renderer at all: %s", SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, nullptr);
}

bool hasGraphicsChip() {
  // A render node is what a GPU driver offers; Mesa's processor-only drivers need none.
  std::error_code ec;
  // With no such folder, ec is set and the loop runs zero times, so the answer is false. The rfind
  // at position 0 is a prefix test: renderD128 counts, card0 does not.
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

namespace {
bool wantsSdlRenderer() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // An empty hint counts as no driver named.
  return (asked && *asked) || hasGraphicsChip();
}
}  // namespace

uint32_t windowFlagsForRenderer() {
  // These flags are for creating the window. OpenGL is requested only when the choice of driver is
  // left to SDL, as a named driver may use something else.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return !(asked && *asked) && hasGraphicsChip() ? SDL_WINDOW_OPENGL : 0;
}

namespace {
// SDL 2 gives a Wayland window no plain surface of its own: asking only fails.
bool hasPlainSurface() {
  // With no video driver name the answer is true; createWindowRenderer still falls back if the
  // surface cannot be had.
  const char* driver = SDL_GetCurrentVideoDriver();
  return !(driver && std::string_view(driver) == "wayland");
}
}  // namespace

std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, bool vsync) {
  if (wantsSdlRenderer() || !hasPlainSurface()) return createSdlWindowRenderer(window, vsync);
  // The plain window surface: shared memory with the X server, no OpenGL behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The hint has to be set before this call, because SDL consults it when it creates the window's
  // surface.
  if (!SDL_GetWindowSurface(window)) {
    log("SdlRenderer: no window surface (%s); trying SDL's renderers", SDL_GetError());
    return createSdlWindowRenderer(window, vsync);
  }
  return std::make_unique<SoftRenderer>(0, 0, window);
}

std::unique_ptr<Renderer> createSoftwareRenderer(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_unique<SoftRenderer>(width, height, nullptr);
}

// Goes by the object's real type; a renderer that is neither of these two reports "null".
std::string rendererName(const Renderer& r) {
  if (auto* s = dynamic_cast<const SdlRenderer*>(&r)) return s->name();
  if (dynamic_cast<const SoftRenderer*>(&r)) return "coralune-software";
  return "null";
}

}  // namespace eng
