#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ipc/debug_output.h"

namespace ipc {

void DebugOutput(const char* text) {
  if (std::getenv("VANTREL_DEBUG_OUTPUT") == nullptr) return;
  std::string line(text);
  // Each debugger record stands alone; on a stream that needs a line end.
  if (line.empty() || line.back() != '\n') line += '\n';
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace ipc
