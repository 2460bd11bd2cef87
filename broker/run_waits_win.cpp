#include <windows.h>

#include <new>

#include "broker/run_waits.h"
#include "broker/service_thread.h"

namespace broker {
namespace {

// QS_ALLINPUT as newer headers define it (with touch and pointer input).
constexpr DWORD kAllInput = 0x1cff;

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void CloseIfOpen(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

class WinRunWaits final : public RunWaits, private StartSignals {
 public:
  WinRunWaits()
      : connected_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        failed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~WinRunWaits() override {
    StopWatching();
    CloseIfOpen(thread_);
    CloseIfOpen(connected_);
    CloseIfOpen(failed_);
  }

  bool ok() const { return connected_ && failed_; }

  bool WatchProcess(std::int32_t processId) override {
    watched_ = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    return watched_ != nullptr;
  }

  bool StartService(ipc::PipeHandle pipe) override {
    ResetEvent(connected_);
    ResetEvent(failed_);
    pipe_ = pipe;
    thread_ = CreateThread(nullptr, 0, ServiceThread, this, 0, nullptr);
    return thread_ != nullptr;
  }

  ConnectOutcome WaitForPeer() override {
    const HANDLE waits[3] = {connected_, failed_, watched_};
    for (;;) {
      const DWORD woke = MsgWaitForMultipleObjects(3, waits, FALSE, INFINITE, kAllInput);
      if (woke == WAIT_OBJECT_0) return ConnectOutcome::kConnected;
      if (woke == WAIT_OBJECT_0 + 1) return ConnectOutcome::kFailed;
      if (woke == WAIT_OBJECT_0 + 2) return ConnectOutcome::kWatchedEnded;
      if (woke != WAIT_OBJECT_0 + 3) return ConnectOutcome::kWaitFailed;
      PumpMessages();
    }
  }

  bool WaitWhileServing() override {
    const HANDLE waits[2] = {watched_, thread_};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    return woke == WAIT_OBJECT_0 || woke == WAIT_OBJECT_0 + 1;
  }

  void StopWatching() override { CloseIfOpen(watched_); }

  bool ServiceEnded(bool wait) override {
    return WaitForSingleObject(thread_, wait ? INFINITE : 0) == WAIT_OBJECT_0;
  }

  // The thread has ended by now; only its handle is left.
  void JoinService() override { CloseIfOpen(thread_); }

 private:
  static DWORD WINAPI ServiceThread(void* raw) {
    auto* self = static_cast<WinRunWaits*>(raw);
    return static_cast<DWORD>(ServePipe(self->pipe_, *self));
  }

  void Connected() override { SetEvent(connected_); }
  void Failed() override { SetEvent(failed_); }

  HANDLE connected_;
  HANDLE failed_;
  HANDLE watched_ = nullptr;
  HANDLE thread_ = nullptr;
  ipc::PipeHandle pipe_ = ipc::kInvalidPipe;
};

}  // namespace

std::unique_ptr<RunWaits> RunWaits::Create() {
  std::unique_ptr<WinRunWaits> waits(new (std::nothrow) WinRunWaits);
  if (!waits || !waits->ok()) return nullptr;
  return waits;
}

void EndProcessNow(int exitCode) {
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace broker
