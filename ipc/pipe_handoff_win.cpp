#include <windows.h>

#include "ipc/pipe_handoff.h"

namespace ipc {

namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Attempts at opening the client end before giving up: a peer that has
// already closed its end, or keeps the pipe busy, must not hold the service
// thread forever. At most about 20 x 2 s when the pipe stays busy, half a
// second when it is gone.
constexpr int kClientEndAttempts = 20;

}  // namespace

std::uint32_t CurrentProcessId() {
  return GetCurrentProcessId();
}

std::uint32_t TickCount() {
  return GetTickCount();
}

HandoffResult HandOffNewPipe(std::uint32_t targetPid, const std::u16string& name) {
  HandoffResult result;
  const HANDLE target = OpenProcess(PROCESS_DUP_HANDLE, FALSE, targetPid);
  if (!target) return result;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE pipe =
      CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096,
                       4096, 2000, &inheritable);
  if (pipe == INVALID_HANDLE_VALUE) {
    result.error = GetLastError();
  } else {
    HANDLE theirs = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), pipe, target, &theirs, 0, FALSE,
                        DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS)) {
      result.handle = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(theirs));
    } else {
      result.error = GetLastError();
    }
  }
  CloseHandle(target);
  return result;
}

PipeHandle OpenHandedOffClientEnd(const std::u16string& name) {
  SECURITY_ATTRIBUTES private_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  HANDLE end = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kClientEndAttempts; ++attempt) {
    if (WaitNamedPipeW(W(name), NMPWAIT_USE_DEFAULT_WAIT)) {
      end = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, &private_, OPEN_EXISTING,
                        SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
      if (end != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) break;
      Sleep(25);
    }
    Sleep(25);
  }
  return end == INVALID_HANDLE_VALUE ? kInvalidPipe : reinterpret_cast<PipeHandle>(end);
}

}  // namespace ipc
