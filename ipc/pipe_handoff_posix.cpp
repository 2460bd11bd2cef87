#include <time.h>
#include <unistd.h>

#include "ipc/pipe_handoff.h"

namespace ipc {

namespace {
// ERROR_NOT_SUPPORTED: a descriptor cannot be placed in another process by
// number, so no pipe is made and the reply carries the invalid handle.
constexpr std::uint32_t kNotSupported = 50;
}  // namespace

std::uint32_t CurrentProcessId() {
  return static_cast<std::uint32_t>(getpid());
}

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000);
}

HandoffResult HandOffNewPipe(std::uint32_t, const std::u16string&) {
  return {kNotSupported, -1};
}

PipeHandle OpenHandedOffClientEnd(const std::u16string&) {
  return kInvalidPipe;
}

}  // namespace ipc
