// The image path the game uses (TextureCache through decodeImage) on arbitrary bytes:
// every input decodes or is refused, in bounded time, and what decodes is a picture of
// the size its header promised, within the limits.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/video/Renderer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const eng::ImageFormat format = eng::imageFormat(bytes);
  eng::Image img;
  const bool decoded = eng::decodeImage(bytes, img);
  if (decoded) {
    if (format == eng::ImageFormat::Refused) __builtin_trap();
    if (img.width <= 0 || img.height <= 0 || static_cast<uint32_t>(img.width) > eng::kMaxImageSide ||
        static_cast<uint32_t>(img.height) > eng::kMaxImageSide)
      __builtin_trap();
    if (img.pixels.size() != static_cast<size_t>(img.width) * img.height) __builtin_trap();
  }
  return 0;
}
