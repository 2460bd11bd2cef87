#include "platform/posix/desktop_open.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

DesktopOpenResult OpenWithDesktop(const std::string& target, std::chrono::milliseconds wait) {
  // xdg-open takes a leading '-' as an option; "./" keeps such a relative
  // path the same file without letting it steer the opener.
  std::string argument = !target.empty() && target[0] == '-' ? "./" + target : target;
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), argument.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return DesktopOpenResult::kNotStarted;

  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? DesktopOpenResult::kOpened
                                                           : DesktopOpenResult::kFailed;
    }
    if (done < 0 && errno != EINTR) return DesktopOpenResult::kFailed;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(50)) pause *= 2;
  }
  // The opener may be the viewer itself; it keeps running, and a detached
  // waiter reaps it so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return DesktopOpenResult::kTimedOut;
}

}  // namespace platform
