#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void log(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (sink()) {
    sink()(buf);
  } else {
    std::fprintf(stderr, "%s\n", buf);
  }
}

LogSink setLogSink(LogSink s) {
  LogSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

}  // namespace eng
