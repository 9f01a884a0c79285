// The bitmap-font reader and the text layout on whatever it accepts.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::BitmapFontData font;
  if (eng::parseBitmapFont(text, font)) {
    // Lay the input out in the font it describes, in every alignment.
    std::u32string s = eng::decodeUtf8(text.substr(0, 256));
    for (auto align : {eng::TextAlign::Left, eng::TextAlign::Center, eng::TextAlign::Right})
      (void)eng::layoutText(font, s, align);
  }
  // The same bytes as a particle description.
  eng::ParticleConfig config;
  (void)eng::ParticleSystem::parseConfig(std::string(text), "fuzz.plist", config);
  return 0;
}
