#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ipc/debug_output.h"

namespace ipc {

// Debug lines must never stall serving: when standard error cannot take a
// line now (a full pipe nobody reads, a stopped terminal), the line is
// dropped, as a debugger-less OutputDebugStringA drops it.
void DebugOutput(const char* text) {
  if (std::getenv("VANTREL_DEBUG_OUTPUT") == nullptr) return;
  std::string line(text);
  // Each debugger record stands alone; on a stream that needs a line end.
  if (line.empty() || line.back() != '\n') line += '\n';
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    pollfd ready{STDERR_FILENO, POLLOUT, 0};
    if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) return;
    // A pipe with room takes up to PIPE_BUF bytes at once; never ask for
    // more, so a write that poll allowed does not block.
    const std::size_t ask = left < PIPE_BUF ? left : PIPE_BUF;
    const ssize_t n = write(STDERR_FILENO, p, ask);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace ipc
