#pragma once
// Development log. Lines go to standard error; tests may install a sink to read them.
#include <functional>
#include <string>

namespace eng {

// printf-style; one call is one line (a trailing newline is added).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces where lines go (nullptr restores standard error). Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace eng
