#pragma once
// What nodes draw into. Two back ends: a null renderer (headless: draws nothing,
// but textures have their real sizes, because layout depends on image sizes) and
// an SDL renderer (accelerated when available, software otherwise).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

enum class BlendMode { Alpha, Additive, None };

// Pixels are 32-bit ARGB (0xAARRGGBB), straight (not premultiplied) alpha, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  // Whether this texture may be drawn into (render target).
  bool isTarget() const { return target_; }
  // Nodes that show this texture; the cache drops only textures nobody shows.
  void addUser() const { ++users_; }
  void removeUser() const { --users_; }
  int users() const { return users_; }

 protected:
  Texture(int w, int h, bool target) : width_(w), height_(h), target_(target) {}
  int width_, height_;
  bool target_;
  mutable int users_ = 0;
};

struct Vertex {
  Vec2 pos;      // in target pixels
  Vec2 uv;       // 0..1 texture coordinates (ignored when untextured)
  Color4B color;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Size of the output in pixels.
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;

  virtual std::unique_ptr<Texture> createTexture(const Image& image) = 0;
  // The same from a picture no longer needed: a back end that keeps pixels in memory
  // takes them over instead of copying them.
  virtual std::unique_ptr<Texture> createTexture(Image&& image) {
    return createTexture(static_cast<const Image&>(image));
  }
  virtual std::unique_ptr<Texture> createTarget(int width, int height) = 0;

  // Starts a frame: clears the current output to a colour.
  virtual void clear(Color4B color) = 0;
  // A textured quad. `src` is in texture pixels (origin top-left); the four corners
  // are in output pixels (origin top-left), in the order bottom-left, bottom-right,
  // top-right, top-left of the source picture. `rotatedSource` means the picture is
  // stored turned 90° clockwise in the atlas.
  struct Quad {
    const Texture* texture = nullptr;
    Rect src;
    Vec2 corners[4];
    Color4B color{255, 255, 255, 255};
    BlendMode blend = BlendMode::Alpha;
    bool rotatedSource = false;
  };
  virtual void drawQuad(const Quad& quad) = 0;
  // Triangles, textured (texture != nullptr) or plain coloured; vertices in output pixels.
  virtual void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                             BlendMode blend) = 0;

  // Clip rectangle in output pixels (origin top-left); nullptr removes clipping.
  virtual void setClip(const Rect* rect) = 0;
  // Draw into a target texture until popTarget; targets nest.
  virtual void pushTarget(Texture* target) = 0;
  virtual void popTarget() = 0;

  // Shows the frame (window back ends).
  virtual void present() = 0;
  // The window lost what it showed (uncovered, resized): the next frame shows all of it.
  virtual void invalidate() {}
  // Waits until everything drawn so far is done (for timing).
  virtual void finish() {}
  // Reads back the current output; false when this back end draws nothing.
  virtual bool readPixels(Image& out) = 0;
};

// The headless renderer: accepts everything and draws nothing.
std::unique_ptr<Renderer> createNullRenderer(int width, int height);

// The largest picture a file may describe: beyond this no texture can hold it, and
// allocating it would exhaust memory before a pixel is read.
inline constexpr uint32_t kMaxImageSide = 8192;
inline constexpr uint64_t kMaxImagePixels = 4096u * 4096u;

enum class ImageFormat { Png, Jpeg, Refused };
// What decodeImage would hand the bytes to: a PNG whose chunks all lie inside the
// data and end in IEND, or a JPEG whose segments reach a frame header inside the data,
// each of a size within the limits above. Anything else is refused unread.
ImageFormat imageFormat(const std::string& bytes);
// Decodes an image file's bytes (PNG, JPEG) into ARGB pixels. False on damaged or
// refused data, always in time bounded by the data's size.
bool decodeImage(const std::string& bytes, Image& out);
// Writes an image as PNG. False on failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace eng
