// The property-list reader, the sprite-sheet reader on whatever it accepts, and the
// brace forms on the raw text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/Plist.h"
#include "engine/core/Log.h"

namespace {

// Touches every value the way the particle and sprite-frame readers will.
void walk(const eng::PlistValue& v, int depth) {
  if (depth > 100) __builtin_trap();  // the reader limits nesting well below this
  (void)v.asBool();
  (void)v.asInt();
  (void)v.asReal();
  (void)v.asString("");
  for (const auto& item : v.array()) walk(item, depth + 1);
  for (const auto& [key, item] : v.dict()) {
    if (&v[key] != &item) __builtin_trap();
    walk(item, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto root = eng::parsePlist(text)) {
    walk(*root, 0);
    if (auto sheet = eng::parseSpriteSheet(*root)) {
      for (const auto& f : sheet->frames) {
        if (f.rect.size.width < 0 || f.rect.size.height < 0 || !std::isfinite(f.offset.x)) __builtin_trap();
      }
    }
  }
  if (auto r = eng::parsePlistRect(text)) {
    for (float f : {r->origin.x, r->origin.y, r->size.width, r->size.height})
      if (!std::isfinite(f)) __builtin_trap();
  }
  (void)eng::parsePlistPoint(text);
  return 0;
}
