#pragma once
// Development log. Lines go to standard error; tests may install a sink to read them.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// printf-style; one call is one line (a trailing newline is added).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A problem of one kind with one subject (a file, usually): the first report of a run
// is logged, later ones of the same kind and subject are only counted, so a damaged
// file or a read-only folder says so once, not at every read or save.
void logProblem(std::string_view kind, std::string_view subject, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// Logs one line for every problem that was reported more than once, with how often, and
// starts counting again. The host calls it as it exits.
void logProblemCounts();
// Forgets every problem reported so far, so the next report is logged again (for tests).
void forgetProblems();

using LogSink = std::function<void(const std::string& line)>;
// Replaces where lines go (nullptr restores standard error). Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace eng
