#pragma once
// Runs a piece of work in a child process with an alarm clock: a reader that loops
// forever or blocks makes the test fail in bounded time instead of hanging it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace svc_test {

// The child's exit status (what fn returned), or nothing when it did not finish in time.
inline std::optional<int> exitWithin(unsigned seconds, const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    signal(SIGALRM, SIG_DFL);
    alarm(seconds);
    _exit(fn());
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace svc_test
