// The settings file reader on arbitrary bytes. Whatever it accepts must write back to a
// text that reads as the same values.
//
// A checksum guards the file, so mutated files almost never get past it. Inputs that
// start with '#' are therefore taken as a file body: the harness adds the header and a
// correct "end" line itself, so the entry parser sees every mutation too.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {

// The file's checksum: 64-bit FNV-1a over everything before the "end" line.
std::string endLine(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "end %016llx\n", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == '#') {
    text = "coralune-settings 1\n" + text.substr(1);
    text += endLine(text);
  }
  auto values = eng::Settings::parse(text);
  if (!values) return 0;
  std::string written = eng::Settings::serialize(*values);
  auto again = eng::Settings::parse(written);
  if (!again || *again != *values) __builtin_trap();
  if (eng::Settings::serialize(*again) != written) __builtin_trap();
  return 0;
}
