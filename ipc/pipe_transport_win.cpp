#include <windows.h>

#include "ipc/pipe_transport.h"
#include "ipc/wire.h"

namespace ipc {

namespace {

// QS_ALLINPUT as newer headers define it (with touch and pointer input).
constexpr DWORD kAllInput = 0x1cff;

HANDLE H(PipeHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// One overlapped operation with its own unnamed manual-reset event.
class Overlapped {
 public:
  Overlapped() { record_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Overlapped() {
    if (record_.hEvent) CloseHandle(record_.hEvent);
  }
  Overlapped(const Overlapped&) = delete;
  Overlapped& operator=(const Overlapped&) = delete;
  bool ok() const { return record_.hEvent != nullptr; }
  OVERLAPPED* get() { return &record_; }

 private:
  OVERLAPPED record_{};
};

bool Wait(HANDLE handle, OVERLAPPED* record, bool pump, DWORD& transferred) {
  if (pump) {
    for (;;) {
      const DWORD woke = MsgWaitForMultipleObjects(1, &record->hEvent, FALSE, INFINITE, kAllInput);
      if (woke == WAIT_OBJECT_0) break;
      if (woke != WAIT_OBJECT_0 + 1) return false;
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  } else if (WaitForSingleObject(record->hEvent, INFINITE) != WAIT_OBJECT_0) {
    return false;
  }
  return GetOverlappedResult(handle, record, &transferred, FALSE) != FALSE;
}

// Completes an operation that was started: at once, or by waiting.
bool Complete(HANDLE handle, OVERLAPPED* record, BOOL started, bool pump, DWORD& transferred) {
  if (started) return GetOverlappedResult(handle, record, &transferred, FALSE) != FALSE;
  if (GetLastError() != ERROR_IO_PENDING) return false;
  return Wait(handle, record, pump, transferred);
}

}  // namespace

bool PipeTransportWithMessagePump::Open(PipeHandle handle, bool connect) {
  handle_ = handle;
  if (handle == kInvalidPipe) return false;
  if (!connect) return true;
  Overlapped op;
  if (!op.ok()) return false;
  if (ConnectNamedPipe(H(handle), op.get())) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_PIPE_CONNECTED) return true;
  if (error != ERROR_IO_PENDING) return false;
  DWORD ignored = 0;
  return Wait(H(handle), op.get(), pump_, ignored);
}

bool PipeTransportWithMessagePump::Attach(PipeHandle handle) {
  handle_ = handle;
  return handle != kInvalidPipe;
}

std::span<const std::uint8_t> PipeTransportWithMessagePump::Receive() {
  if (handle_ == kInvalidPipe) return {};
  if (buffer_.size() < kChunkBytes) buffer_.resize(kChunkBytes, 0);
  Overlapped op;
  if (!op.ok()) return {};
  DWORD read = 0;
  const BOOL started =
      ReadFile(H(handle_), buffer_.data(), static_cast<DWORD>(kChunkBytes), nullptr, op.get());
  if (!Complete(H(handle_), op.get(), started, pump_, read) || read == 0) return {};
  return {buffer_.data(), read};
}

bool PipeTransportWithMessagePump::Send(const std::uint8_t* data, std::size_t size) {
  if (handle_ == kInvalidPipe) return false;
  while (size > 0) {
    Overlapped op;
    if (!op.ok()) return false;
    const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    const BOOL started = WriteFile(H(handle_), data, ask, nullptr, op.get());
    if (!Complete(H(handle_), op.get(), started, pump_, written) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

void PipeTransportWithMessagePump::Close() {
  if (handle_ == kInvalidPipe) return;
  DisconnectNamedPipe(H(handle_));
  CloseHandle(H(handle_));
  handle_ = kInvalidPipe;
}

PipeHandle CreateServerPipe(const std::u16string& name) {
  const HANDLE pipe =
      CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                       static_cast<DWORD>(kChunkBytes), static_cast<DWORD>(kChunkBytes), 2000, nullptr);
  return pipe == INVALID_HANDLE_VALUE ? kInvalidPipe : reinterpret_cast<PipeHandle>(pipe);
}

PipeHandle ConnectClientPipe(const std::u16string& name) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const HANDLE pipe = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) return reinterpret_cast<PipeHandle>(pipe);
    if (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeW(W(name), NMPWAIT_USE_DEFAULT_WAIT)) break;
  }
  return kInvalidPipe;
}

bool PipeServerIs(PipeHandle handle, std::uint32_t serverPid) {
  // The process id settles the user too: it is the broker this host started.
  ULONG pid = 0;
  return handle != kInvalidPipe && GetNamedPipeServerProcessId(H(handle), &pid) && pid == serverPid;
}

void ClosePipeHandle(PipeHandle handle) {
  if (handle != kInvalidPipe) CloseHandle(H(handle));
}

}  // namespace ipc
