// Image files through SDL_image, but never handed over unchecked. SDL_image's PNG
// reader ignores short reads, so a chunk whose length points past the end of the
// data makes libpng read the same stale bytes forever; and any decoder allocates the
// whole picture from the header's size before it reads a pixel. So the container is
// walked here first: a PNG must be a chain of chunks that lies inside the data and
// ends in IEND, a JPEG must give its frame size before its first scan, and either
// must be of a size a texture can have. Only then does the decoder for that one
// format see the bytes: no other format is guessed from the content.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/video/Renderer.h"

namespace eng {
namespace {

uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t be16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }

bool sizeFits(uint32_t w, uint32_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
         uint64_t{w} * h <= kMaxImagePixels;
}

bool pngShapeOk(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t pos = 8;  // after the signature
  bool first = true;
  while (pos + 12 <= size) {
    const uint32_t length = be32(p + pos);
    if (length > 0x7fffffffu || length > size - pos - 12) return false;
    const unsigned char* type = p + pos + 4;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      if (!sizeFits(be32(p + pos + 8), be32(p + pos + 12))) return false;
      first = false;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return true;
    }
    pos += 12 + length;
  }
  return false;  // cut short before IEND
}

bool jpegShapeOk(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t pos = 2;  // after SOI
  for (;;) {
    while (pos < size && p[pos] == 0xff && pos + 1 < size && p[pos + 1] == 0xff) ++pos;  // fill bytes
    if (pos + 4 > size || p[pos] != 0xff) return false;
    const unsigned char marker = p[pos + 1];
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length follows
      pos += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return false;  // image or scan before a frame header
    const uint32_t length = be16(p + pos + 2);
    if (length < 2 || length > size - pos - 2) return false;
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) return length >= 7 && sizeFits(be16(p + pos + 7), be16(p + pos + 5));
    pos += 2 + length;
  }
}

// Pictures are decoded on the main thread and on the preloader's worker. SDL_image's
// readers record their set-up in shared flags on every call, so one of them runs at a
// time; the conversion after it shares nothing.
std::mutex& decoderMutex() {
  static std::mutex m;
  return m;
}

// Whether libpng alone gives the pixels SDL_image would: 8 bits a channel, colour
// with or without alpha, and no colour-space chunk (libpng would convert by it where
// SDL_image passes the values through). Every picture the generator writes is one.
// The chunk chain was checked by pngShapeOk.
bool plainPng(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char depth = p[24], colour = p[25];
  if (depth != 8 || (colour != 2 && colour != 6)) return false;
  for (size_t pos = 8; pos + 12 <= bytes.size(); pos += 12 + be32(p + pos)) {
    const unsigned char* type = p + pos + 4;
    for (const char* c : {"gAMA", "sRGB", "iCCP", "cHRM"})
      if (std::memcmp(type, c, 4) == 0) return false;
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  return true;
}

// libpng's own reader keeps its state in the one picture's structure, so any thread
// may use it while another decodes, and it writes straight into the result.
bool decodePlainPng(const std::string& bytes, Image& out) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  png.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A: 0xAARRGGBB in a little-endian word
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB words from BGRA bytes");
  Image img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.pixels.resize(static_cast<size_t>(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, img.pixels.data(), static_cast<png_int_32>(png.width * 4), nullptr)) {
    png_image_free(&png);
    return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace

ImageFormat imageFormat(const std::string& bytes) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0)
    return pngShapeOk(bytes) ? ImageFormat::Png : ImageFormat::Refused;
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
      static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff)
    return jpegShapeOk(bytes) ? ImageFormat::Jpeg : ImageFormat::Refused;
  return ImageFormat::Refused;
}

bool decodeImage(const std::string& bytes, Image& out) {
  const ImageFormat format = imageFormat(bytes);
  if (format == ImageFormat::Refused) return false;
  if (format == ImageFormat::Png && plainPng(bytes)) return decodePlainPng(bytes, out);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* s = nullptr;
  {
    std::lock_guard lock(decoderMutex());
    s = format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  }
  SDL_RWclose(rw);
  if (!s) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * argb->w],
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

bool savePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) log("savePng: %s: %s", path.c_str(), IMG_GetError());
  return rc == 0;
}

}  // namespace eng
