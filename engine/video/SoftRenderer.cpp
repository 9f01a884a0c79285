#include "engine/video/SoftRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

// Memory for an off-screen picture the size of the output, made and faulted in before it
// is wanted: a veil over the screen is laid on the frame that opens a screen, where
// two megabytes of fresh zeroed pages would cost that frame a millisecond or two. A
// target of that size takes it, and gives it back cleared when it goes.
struct SoftRenderer::SpareTarget {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // all clear; empty while lent out
};

class SoftRenderer::SoftTexture : public Texture {
 public:
  SoftTexture(int w, int h, bool target, uint64_t id) : Texture(w, h, target), id(id) {}
  ~SoftTexture() override {
    std::shared_ptr<SpareTarget> s = spare.lock();
    if (!s || !s->pixels.empty() || s->width != width_ || s->height != height_) return;
    std::fill(pixels.begin(), pixels.end(), 0u);
    s->pixels.swap(pixels);
  }
  SoftTexture(const SoftTexture&) = delete;
  SoftTexture& operator=(const SoftTexture&) = delete;
  soft::Picture picture() const { return {pixels.data(), width_, height_, opaque}; }
  soft::Canvas canvas() { return {pixels.data(), width_, height_, width_}; }
  const uint64_t id;
  std::vector<uint32_t> pixels;
  uint64_t content = 0;  // for targets: the hash of what was last drawn into it
  bool opaque = false;   // every pixel fully opaque
  std::weak_ptr<SpareTarget> spare;  // where an output-sized target's memory goes back
  bool clean = false;    // a target as made: every pixel clear
};

struct SoftRenderer::Command {
  enum class Kind : uint8_t { Clear, Quad, Triangles };
  Kind kind = Kind::Clear;
  Quad quad;
  const SoftTexture* texture = nullptr;  // of the triangles
  size_t first = 0, count = 0;           // the triangles' vertices in the pass
  BlendMode blend = BlendMode::Alpha;
  Color4B color;                         // of a clear
  soft::PixelRect clip;                  // the target's whole area when unclipped
  soft::PixelRect bounds;                // what it may touch
  bool covers = false;                   // it paints every pixel of its bounds opaque
  uint64_t hash = 0;
};

// What is drawn into one target (or the output) between two clears.
struct SoftRenderer::Pass {
  SoftTexture* target = nullptr;  // nullptr: the output
  soft::PixelRect area;
  std::vector<Command> commands;
  std::vector<Vertex> vertices;
  bool open = false;  // something was drawn since the last resolve
};

namespace {

// FNV-1a over the bytes that decide a command's pixels.
class Hasher {
 public:
  template <class T>
  Hasher& add(const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    return *this;
  }
  Hasher& add(const Vertex& v) { return add(v.pos.x).add(v.pos.y).add(v.uv.x).add(v.uv.y).add(v.color); }
  Hasher& add(const soft::PixelRect& r) { return add(r.x0).add(r.y0).add(r.x1).add(r.y1); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

SoftRenderer::SoftRenderer(int width, int height, SDL_Window* window)
    : width_(std::max(1, width)), height_(std::max(1, height)), window_(window) {
  passes_.push_back(std::make_unique<Pass>());
  fitOutput();
}

SoftRenderer::~SoftRenderer() = default;

int SoftRenderer::outputWidth() const {
  if (!window_) return width_;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return std::max(1, w);
}

int SoftRenderer::outputHeight() const {
  if (!window_) return height_;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return std::max(1, h);
}

void SoftRenderer::fitOutput() {
  int w = outputWidth(), h = outputHeight();
  if (!pixels_.empty() && w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  pixels_.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  // Targets lent at the old size keep their memory; the new size gets its own.
  spare_ = std::make_shared<SpareTarget>(SpareTarget{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0u)});
  passes_[0]->area = {0, 0, w, h};
  diff_.forget();
  showAll_ = true;
}

soft::Canvas SoftRenderer::outputCanvas() { return {pixels_.data(), width_, height_, width_}; }

std::unique_ptr<Texture> SoftRenderer::createTexture(const Image& img) {
  Image copy = img;
  return createTexture(std::move(copy));
}

std::unique_ptr<Texture> SoftRenderer::createTexture(Image&& img) {
  if (img.width <= 0 || img.height <= 0 || img.pixels.size() < static_cast<size_t>(img.width) * img.height)
    return nullptr;
  auto t = std::make_unique<SoftTexture>(img.width, img.height, false, nextTextureId_++);
  t->pixels = std::move(img.pixels);
  t->opaque = std::all_of(t->pixels.begin(), t->pixels.end(), [](uint32_t p) { return p >> 24 == 255; });
  return t;
}

std::unique_ptr<Texture> SoftRenderer::createTarget(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  auto t = std::make_unique<SoftTexture>(w, h, true, nextTextureId_++);
  if (spare_ && spare_->width == w && spare_->height == h) {
    t->spare = spare_;
    t->pixels.swap(spare_->pixels);  // clear, unless already lent (then empty)
  }
  if (t->pixels.empty()) t->pixels.assign(static_cast<size_t>(w) * h, 0);
  t->clean = true;
  return t;
}

void SoftRenderer::record(Command c) {
  Pass& p = *passes_.back();
  c.clip = clipped_ ? clip_.intersect(p.area) : p.area;
  Hasher h;
  h.add(c.kind).add(c.clip);
  switch (c.kind) {
    case Command::Kind::Clear:
      c.bounds = p.area;
      h.add(c.color);
      break;
    case Command::Kind::Quad: {
      auto* t = static_cast<const SoftTexture*>(c.quad.texture);
      c.bounds = soft::boundsOf(c.quad).intersect(c.clip);
      h.add(t->id).add(t->content).add(c.quad.src).add(c.quad.color).add(c.quad.blend).add(c.quad.rotatedSource);
      for (const Vec2& v : c.quad.corners) h.add(v.x).add(v.y);
      break;
    }
    case Command::Kind::Triangles:
      c.bounds = soft::boundsOf(p.vertices.data() + c.first, c.count).intersect(c.clip);
      h.add(c.texture ? c.texture->id : 0).add(c.texture ? c.texture->content : 0).add(c.blend);
      for (size_t i = c.first; i < c.first + c.count; ++i) h.add(p.vertices[i]);
      break;
  }
  c.hash = h.value();
  if (c.kind != Command::Kind::Clear && c.bounds.empty()) return;  // nothing of it shows
  p.commands.push_back(c);
  p.open = true;
}

void SoftRenderer::clear(Color4B color) {
  Pass& p = *passes_.back();
  if (passes_.size() == 1) fitOutput();
  // A clear replaces everything drawn before it.
  p.commands.clear();
  p.vertices.clear();
  Command c;
  c.kind = Command::Kind::Clear;
  c.color = color;
  c.covers = true;
  record(c);
}

namespace {

// An unturned picture (mirrored or stored turned by a quarter at most) lands on whole
// pixels: its left and top edges and its size cut to whole numbers. Pictures then look
// as crisp as drawn, and one that drifts by a fraction of a pixel is still the same
// picture to the frame comparison until it really moves.
bool snapToPixels(Renderer::Quad& q) {
  const soft::Extent e = soft::extentOf(q);
  const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
  constexpr float kEps = 1e-3f;
  auto onEdge = [&](float v, float lo, float hi) { return std::fabs(v - lo) < kEps || std::fabs(v - hi) < kEps; };
  for (const Vec2& p : q.corners)
    if (!onEdge(p.x, x0, x1) || !onEdge(p.y, y0, y1)) return false;  // turned: sampled as it is
  auto ix = static_cast<float>(static_cast<int>(x0)), iy = static_cast<float>(static_cast<int>(y0));
  auto iw = static_cast<float>(static_cast<int>(x1 - x0)), ih = static_cast<float>(static_cast<int>(y1 - y0));
  for (Vec2& p : q.corners) {
    p.x = std::fabs(p.x - x0) < kEps ? ix : ix + iw;
    p.y = std::fabs(p.y - y0) < kEps ? iy : iy + ih;
  }
  return true;
}

}  // namespace

void SoftRenderer::drawQuad(const Quad& q) {
  if (!q.texture || q.texture == passes_.back()->target) return;
  Command c;
  c.kind = Command::Kind::Quad;
  c.quad = q;
  // On whole pixels, an opaque picture paints exactly its bounds: nothing under it shows.
  c.covers = snapToPixels(c.quad) && static_cast<const SoftTexture*>(q.texture)->opaque && q.color.a == 255 &&
             q.blend != BlendMode::Additive;
  record(c);
}

void SoftRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vs, BlendMode blend) {
  if (vs.size() < 3 || (texture && texture == passes_.back()->target)) return;
  Pass& p = *passes_.back();
  Command c;
  c.kind = Command::Kind::Triangles;
  c.texture = static_cast<const SoftTexture*>(texture);
  c.blend = blend;
  c.first = p.vertices.size();
  c.count = vs.size() - vs.size() % 3;
  p.vertices.insert(p.vertices.end(), vs.begin(), vs.begin() + static_cast<std::ptrdiff_t>(c.count));
  record(c);
}

void SoftRenderer::setClip(const Rect* rect) {
  clipped_ = rect != nullptr;
  if (rect) {
    int x = static_cast<int>(std::floor(rect->origin.x)), y = static_cast<int>(std::floor(rect->origin.y));
    clip_ = {x, y, x + static_cast<int>(std::ceil(rect->size.width)), y + static_cast<int>(std::ceil(rect->size.height))};
  }
}

void SoftRenderer::pushTarget(Texture* target) {
  auto* t = static_cast<SoftTexture*>(target);
  if (!t || !t->isTarget()) return;
  auto p = std::make_unique<Pass>();
  p->target = t;
  p->area = {0, 0, t->width(), t->height()};
  passes_.push_back(std::move(p));
}

void SoftRenderer::popTarget() {
  if (passes_.size() < 2) return;
  std::unique_ptr<Pass> p = std::move(passes_.back());
  passes_.pop_back();
  // Drawn at once, and only when it would come out different from what the target holds.
  Hasher h;
  h.add(p->area);
  for (const Command& c : p->commands) h.add(c.hash).add(c.bounds);
  if (h.value() == p->target->content) return;
  soft::Canvas canvas = p->target->canvas();
  for (const Command& c : p->commands) {
    // Clearing a target still as made changes none of its pixels.
    const bool noChange = p->target->clean && c.kind == Command::Kind::Clear && c.color == Color4B{0, 0, 0, 0};
    if (!noChange) execute(c, *p, canvas, p->area);
    p->target->clean = p->target->clean && noChange;
  }
  p->target->content = h.value();
}

void SoftRenderer::execute(const Command& c, const Pass& pass, soft::Canvas& canvas,
                           const soft::PixelRect& limit) const {
  switch (c.kind) {
    case Command::Kind::Clear: soft::fill(canvas, limit, c.color); break;
    case Command::Kind::Quad:
      soft::drawQuad(canvas, c.clip.intersect(limit), static_cast<const SoftTexture*>(c.quad.texture)->picture(),
                     c.quad);
      break;
    case Command::Kind::Triangles: {
      soft::Picture pic;
      if (c.texture) pic = c.texture->picture();
      soft::drawTriangles(canvas, c.clip.intersect(limit), c.texture ? &pic : nullptr,
                          pass.vertices.data() + c.first, c.count, c.blend);
      break;
    }
  }
}

void SoftRenderer::resolve() {
  Pass& p = *passes_[0];
  if (!p.open) return;
  std::vector<FrameDiff::Item> items;
  items.reserve(p.commands.size());
  for (const Command& c : p.commands) items.push_back({c.hash, c.bounds});
  std::vector<soft::PixelRect> areas = diff_.next(std::move(items), p.area);
  soft::Canvas canvas = outputCanvas();
  for (const soft::PixelRect& area : areas) {
    pixelsDrawn_ += area.area();
    // What lies under the last command that paints all of the area over is never seen.
    size_t first = p.commands.size();
    while (first > 0 && !(p.commands[first - 1].covers && p.commands[first - 1].bounds.intersect(area) == area))
      --first;
    if (first > 0) --first;
    // Rows of the area a later command paints over opaque from side to side need not be
    // drawn before it: each command is drawn only in the band of rows left above and
    // below such covers (a background a row short of the screen still hides most of what
    // lies under it).
    std::vector<size_t> covers;
    for (size_t i = first; i < p.commands.size(); ++i)
      if (p.commands[i].covers) covers.push_back(i);
    for (size_t i = first; i < p.commands.size(); ++i) {
      if (!p.commands[i].bounds.overlaps(area)) continue;
      soft::PixelRect limit = area;
      for (bool shrunk = true; shrunk && !limit.empty();) {
        shrunk = false;
        for (auto j = std::upper_bound(covers.begin(), covers.end(), i); j != covers.end(); ++j) {
          const soft::PixelRect& b = p.commands[*j].bounds;
          if (b.x0 > limit.x0 || b.x1 < limit.x1 || b.y1 <= limit.y0 || b.y0 >= limit.y1) continue;
          if (b.y0 <= limit.y0) limit.y0 = std::max(limit.y0, b.y1), shrunk = true;
          else if (b.y1 >= limit.y1) limit.y1 = std::min(limit.y1, b.y0), shrunk = true;
        }
      }
      if (!limit.empty() && p.commands[i].bounds.overlaps(limit)) execute(p.commands[i], p, canvas, limit);
    }
    if (window_) toShow_.push_back(area);
  }
  p.open = false;
}

void SoftRenderer::present() {
  resolve();
  if (!window_) return;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) {
    log("SoftRenderer: no window surface: %s", SDL_GetError());
    return;
  }
  soft::PixelRect whole{0, 0, std::min(s->w, width_), std::min(s->h, height_)};
  if (showAll_) toShow_ = {whole};
  if (toShow_.empty()) return;
  std::vector<SDL_Rect> rects;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const bool sameLayout = s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
                          s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu;
  for (const soft::PixelRect& a : toShow_) {
    soft::PixelRect r = a.intersect(whole);
    if (r.empty()) continue;
    const uint32_t* src = pixels_.data() + static_cast<size_t>(r.y0) * width_ + r.x0;
    auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(r.y0) * s->pitch + r.x0 * s->format->BytesPerPixel;
    if (sameLayout) {
      for (int y = r.y0; y < r.y1; ++y, src += width_, dst += s->pitch)
        std::memcpy(dst, src, static_cast<size_t>(r.x1 - r.x0) * 4);
    } else {
      SDL_ConvertPixels(r.x1 - r.x0, r.y1 - r.y0, SDL_PIXELFORMAT_ARGB8888, src, width_ * 4, s->format->format, dst,
                        s->pitch);
    }
    rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  toShow_.clear();
  showAll_ = false;
}

bool SoftRenderer::readPixels(Image& out) {
  resolve();
  out.width = width_;
  out.height = height_;
  out.pixels = pixels_;
  return true;
}

}  // namespace eng
