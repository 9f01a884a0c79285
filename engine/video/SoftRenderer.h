#pragma once
// Our own software renderer: draws into memory and, given a window, shows frames in it
// through SDL's plain window surface (no OpenGL at all). It keeps what the previous frame
// drew and redraws and shows only the areas where the two frames differ; a frame equal
// to the one before costs no drawing and nothing is sent to the window. Hosts make it
// through createWindowRenderer and createSoftwareRenderer (SdlRenderer.h).
#include <memory>
#include <vector>

#include "engine/video/FrameDiff.h"
#include "engine/video/Renderer.h"
#include "engine/video/SoftRaster.h"

struct SDL_Window;

namespace eng {

class SoftRenderer : public Renderer {
 public:
  // Into memory of this size (window == nullptr), or into the window at its size.
  SoftRenderer(int width, int height, SDL_Window* window);
  ~SoftRenderer() override;

  int outputWidth() const override;
  int outputHeight() const override;
  std::unique_ptr<Texture> createTexture(const Image& image) override;
  std::unique_ptr<Texture> createTexture(Image&& image) override;
  std::unique_ptr<Texture> createTarget(int width, int height) override;
  void clear(Color4B color) override;
  void drawQuad(const Quad& quad) override;
  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, BlendMode blend) override;
  void setClip(const Rect* rect) override;
  void pushTarget(Texture* target) override;
  void popTarget() override;
  void present() override;
  void finish() override { resolve(); }
  bool readPixels(Image& out) override;
  void invalidate() override { showAll_ = true; }

  // Pixels redrawn by the frames resolved so far (for benchmarks).
  long long pixelsDrawn() const { return pixelsDrawn_; }

 private:
  class SoftTexture;
  struct SpareTarget;
  struct Command;
  struct Pass;
  // Draws what changed since the previous frame into the output.
  void resolve();
  void record(Command c);
  void execute(const Command& c, const Pass& pass, soft::Canvas& canvas, const soft::PixelRect& limit) const;
  soft::Canvas outputCanvas();
  void fitOutput();

  int width_, height_;
  SDL_Window* window_;
  std::vector<uint32_t> pixels_;
  std::vector<std::unique_ptr<Pass>> passes_;  // [0] is the output, then pushed targets
  soft::PixelRect clip_;
  bool clipped_ = false;
  FrameDiff diff_;
  std::shared_ptr<SpareTarget> spare_;
  std::vector<soft::PixelRect> toShow_;
  bool showAll_ = true;
  uint64_t nextTextureId_ = 1;
  long long pixelsDrawn_ = 0;
};

}  // namespace eng
