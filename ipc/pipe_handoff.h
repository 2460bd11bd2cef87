// The operating-system half of message 3.
#ifndef IPC_PIPE_HANDOFF_H_
#define IPC_PIPE_HANDOFF_H_

#include <cstdint>
#include <string>

#include "ipc/pipe_transport.h"

namespace ipc {

struct HandoffResult {
  std::uint32_t error = 0;   // Win32 error code, 0 on success
  std::int64_t handle = -1;  // valid in the target process; -1 when none was made
};

std::uint32_t CurrentProcessId();
std::uint32_t TickCount();

// Creates the pipe `name` and moves its server end into process `targetPid`.
HandoffResult HandOffNewPipe(std::uint32_t targetPid, const std::u16string& name);

// Opens the client end of a pipe just handed over; the invalid handle when
// it cannot be had within a bounded number of attempts.
PipeHandle OpenHandedOffClientEnd(const std::u16string& name);

}  // namespace ipc

#endif  // IPC_PIPE_HANDOFF_H_
