/*
 * Stands in for a screen when there is none: it hands out textures that carry a size but no pixels
 * and ignores drawing calls, so layout that depends on picture sizes still runs.
 */
#include "engine/video/Renderer.h"

namespace eng {
namespace {

class NullTexture : public Texture {
 public:
  NullTexture(int w, int h, bool target) : Texture(w, h, target) {}
};

class NullRenderer : public Renderer {
 public:
  NullRenderer(int w, int h) : w_(w), h_(h) {}
  int outputWidth() const override { return w_; }
  int outputHeight() const override { return h_; }
  // Reads only the size, so the pixels may be empty. Unlike the SDL back end, a zero or negative
  // size still gives a texture here.
  std::unique_ptr<Texture> createTexture(const Image& image) override {
    return std::make_unique<NullTexture>(image.width, image.height, false);
  }
  std::unique_ptr<Texture> createTarget(int width, int height) override {
    return std::make_unique<NullTexture>(width, height, true);
  }
  void clear(Color4B) override {}
  void drawQuad(const Quad&) override {}
  void drawTriangles(const Texture*, const std::vector<Vertex>&, BlendMode) override {}
  void setClip(const Rect*) override {}
  void pushTarget(Texture*) override {}
  void popTarget() override {}
  void present() override {}
  bool readPixels(Image&) override { return false; }

 private:
  int w_, h_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace eng
