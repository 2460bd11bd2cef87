#include "host/run_interrupt.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace host {
namespace {

constexpr int kInterruptedStatus = 130;

std::atomic<bool> gDeferred{false};
std::atomic<int> gPending{0};

// Runs on a thread the console starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  if (gDeferred.load() && gPending.compare_exchange_strong(none, kInterruptedStatus)) return TRUE;
  static const char kMessage[] = "verilune: interrupted\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kMessage, sizeof(kMessage) - 1, &written, nullptr);
  ExitProcess(kInterruptedStatus);
  return TRUE;
}

}  // namespace

void InstallInterruptHandlers() {
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

void DeferInterrupts(bool on) {
  gDeferred.store(on);
}

int PendingInterrupt() {
  return gPending.load();
}

void EndProcessNow(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Not ExitProcess: module detach routines would run under the plug-in's
  // frames still on this thread's stack.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace host
