// Opening a file or web address with the desktop's associated program.
#ifndef PLATFORM_POSIX_DESKTOP_OPEN_H_
#define PLATFORM_POSIX_DESKTOP_OPEN_H_

#include <chrono>
#include <string>

namespace platform {

enum class DesktopOpenResult {
  kOpened,      // the opener exited 0 within the wait
  kNotStarted,  // the opener program could not be started
  kFailed,      // it exited with another status, or by a signal
  kTimedOut,    // still running when the wait ended; left to run
};

// Runs `xdg-open` (found on PATH) with `target` as its one argument, without a
// shell, and waits at most `wait` for it to finish.
DesktopOpenResult OpenWithDesktop(const std::string& target,
                                  std::chrono::milliseconds wait = std::chrono::seconds(10));

}  // namespace platform

#endif  // PLATFORM_POSIX_DESKTOP_OPEN_H_
