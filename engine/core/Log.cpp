/*
 * Turns printf-style calls into single lines and hands each to the installed sink, or to standard
 * error when there is none. Repeated problems are held back: a table under a mutex counts reports
 * by kind and subject, the first is written at once, and the summary writes the counts and empties
 * the table.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace eng {
namespace {

LogSink& sink() {
  static LogSink s;
  return s;
}

void emit(const char* line) {
  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line);
  }
}

// Problems said so far in this run: (kind, subject) -> times reported, with the first
// line said, for the summary. The settings writer may report from its own thread.
struct Problems {
  struct Seen {
    long count = 0;
    std::string first;
  };
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, Seen> seen;
};

Problems& problems() {
  static Problems p;
  return p;
}

}  // namespace

void log(const char* fmt, ...) {
  // vsnprintf cuts a longer line to 1023 characters and still ends it with a null.
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  emit(buf);
}

void logProblem(std::string_view kind, std::string_view subject, const char* fmt, ...) {
  char buf[1024];
  {
    auto& p = problems();
    std::lock_guard lock(p.mutex);
    auto& seen = p.seen[{std::string(kind), std::string(subject)}];
    // Repeats stop here, before any formatting: five reports give one line now and a count of 5
    // for the summary.
    if (++seen.count > 1) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    seen.first = buf;
  }
  // The lock is released by now, so a sink that itself reports a problem does not block on the
  // mutex.
  emit(buf);
}

void logProblemCounts() {
  auto& p = problems();
  std::map<std::pair<std::string, std::string>, Problems::Seen> seen;
  {
    // Swapping the table out restarts the counting and lets the lines be written without the lock.
    std::lock_guard lock(p.mutex);
    seen.swap(p.seen);
  }
  for (const auto& [key, s] : seen)
    if (s.count > 1) log("%ld times in this run: %s", s.count, s.first.c_str());
}

void forgetProblems() {
  auto& p = problems();
  std::lock_guard lock(p.mutex);
  p.seen.clear();
}

LogSink setLogSink(LogSink s) {
  LogSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

}  // namespace eng
