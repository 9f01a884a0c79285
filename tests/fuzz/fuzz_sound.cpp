// The sound path the game uses on arbitrary bytes, as an effect and as music: every
// input decodes or is refused in bounded time, with the dummy audio driver.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)eng::soundDecodes(bytes, false);
  (void)eng::soundDecodes(bytes, true);
  return 0;
}
