#include <windows.h>

#include <new>

#include "broker/broker_run.h"
#include "broker/command_line.h"
#include "broker/service_thread.h"

namespace broker {
namespace {

// QS_ALLINPUT as newer headers define it (with touch and pointer input).
constexpr DWORD kAllInput = 0x1cff;

struct StartContext {
  HANDLE thread = nullptr;
  HANDLE connected = nullptr;
  HANDLE failed = nullptr;
};

struct ThreadParam {
  StartContext* context;
  PipeHandle pipe;
};

class EventSignals final : public StartSignals {
 public:
  explicit EventSignals(StartContext& context) : context_(context) {}
  void Connected() override { SetEvent(context_.connected); }
  void Failed() override { SetEvent(context_.failed); }

 private:
  StartContext& context_;
};

DWORD WINAPI ServiceThread(void* raw) {
  const auto* param = static_cast<const ThreadParam*>(raw);
  EventSignals signals(*param->context);
  return static_cast<DWORD>(ServePipe(param->pipe, signals));
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

enum class ConnectOutcome { kConnected, kFailed, kWaitFailed, kWatchedEnded };

// Also wakes when the watched process ends, so a broker whose peer never
// comes does not outlive the process it serves.
ConnectOutcome WaitForPeer(const StartContext& context, HANDLE watched) {
  const HANDLE waits[3] = {context.connected, context.failed, watched};
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(3, waits, FALSE, INFINITE, kAllInput);
    if (woke == WAIT_OBJECT_0) return ConnectOutcome::kConnected;
    if (woke == WAIT_OBJECT_0 + 1) return ConnectOutcome::kFailed;
    if (woke == WAIT_OBJECT_0 + 2) return ConnectOutcome::kWatchedEnded;
    if (woke != WAIT_OBJECT_0 + 3) return ConnectOutcome::kWaitFailed;
    PumpMessages();
  }
}

// True when the watched process or the service thread ended.
bool WaitWhileServing(const StartContext& context, HANDLE watched) {
  const HANDLE waits[2] = {watched, context.thread};
  const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  return woke == WAIT_OBJECT_0 || woke == WAIT_OBJECT_0 + 1;
}

int Run(std::u16string_view commandLine, StartContext& context) {
  const auto parsed = ParseCommandLine(commandLine);
  if (!parsed) return 1;
  HANDLE watched = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(parsed->processId));
  if (!watched) return 1;
  const PipeHandle pipe = CreateServerPipe(parsed->pipeName);
  if (pipe == kInvalidPipe) {
    CloseHandle(watched);
    return 1;
  }
  auto* param = new (std::nothrow) ThreadParam{&context, pipe};
  if (!param) {
    ClosePipeHandle(pipe);
    CloseHandle(watched);
    return 1;
  }
  ResetEvent(context.connected);
  ResetEvent(context.failed);
  context.thread = CreateThread(nullptr, 0, ServiceThread, param, 0, nullptr);
  if (!context.thread) {
    ClosePipeHandle(pipe);
    CloseHandle(watched);
    delete param;
    return 1;
  }

  bool normalEnd = false;
  const ConnectOutcome outcome = WaitForPeer(context, watched);
  switch (outcome) {
    case ConnectOutcome::kConnected:
      normalEnd = WaitWhileServing(context, watched);
      break;
    case ConnectOutcome::kWatchedEnded:
      normalEnd = true;
      break;
    case ConnectOutcome::kFailed:
    case ConnectOutcome::kWaitFailed:
      break;
  }
  CloseHandle(watched);
  // After a failed connect the service thread is on its way out; wait for it.
  const DWORD grace = outcome == ConnectOutcome::kFailed ? INFINITE : 0;
  if (WaitForSingleObject(context.thread, grace) != WAIT_OBJECT_0) {
    // The service thread is still blocked on the pipe: the process ends
    // under it, with no further cleanup.
    ExitProcess(normalEnd ? 0 : 1);
  }
  delete param;
  CloseHandle(context.thread);
  context.thread = nullptr;
  return normalEnd ? 0 : 1;
}

}  // namespace

int RunBroker(std::u16string_view commandLine) {
  StartContext context;
  context.connected = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  context.failed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const int exitCode = context.connected && context.failed ? Run(commandLine, context) : 1;
  if (context.connected) CloseHandle(context.connected);
  if (context.failed) CloseHandle(context.failed);
  return exitCode;
}

}  // namespace broker
