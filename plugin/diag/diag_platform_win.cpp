/*
 * The Windows services for the diagnostics log: a fixed fallback path, local time with
 * milliseconds, one append per call, and a critical section as the process-local lock.
 */
#include <windows.h>

#include "plugin/diag/diag_platform.h"

namespace sandboxdiag::os {
namespace {

// Usable only after InitLock; sandbox_diag locks only once its gLockReady is set.
CRITICAL_SECTION gLock;

}  // namespace

const char* FallbackLogPath() {
  return "C:\\VantrelSandboxDiag.log";
}

LocalTime Now() {
  SYSTEMTIME time;
  GetLocalTime(&time);
  return {time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

void AppendToFile(const char* path, const char* data, size_t length) {
  // FILE_APPEND_DATA puts each write at the end and OPEN_ALWAYS creates a missing log, while the
  // share flags let other readers and writers keep it open.
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  // The count written is not checked, so a short write loses the rest of the entry.
  WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr);
  CloseHandle(file);
}

void InitLock() {
  InitializeCriticalSection(&gLock);
}
void Lock() {
  EnterCriticalSection(&gLock);
}
void Unlock() {
  LeaveCriticalSection(&gLock);
}

}  // namespace sandboxdiag::os
