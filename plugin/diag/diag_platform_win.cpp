#include <windows.h>

#include <cstring>

#include "plugin/diag/diag_platform.h"

namespace sandboxdiag::platform {
namespace {

CRITICAL_SECTION gLock;

}  // namespace

size_t LogFolder(char* buffer, size_t capacity) {
  std::memset(buffer, 0, capacity);
  return GetTempPathA(static_cast<DWORD>(capacity), buffer);
}

const char* FallbackLogPath() {
  return "C:\\VantrelSandboxDiag.log";
}

bool ModuleFileName(char* buffer, size_t capacity) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&ModuleFileName), &module)) {
    return false;
  }
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0) return false;
  const char* slash = std::strrchr(path, '\\');
  const char* name = slash != nullptr ? slash + 1 : path;
  const size_t nameLength = strnlen(name, capacity - 1);
  std::memcpy(buffer, name, nameLength);
  buffer[nameLength] = '\0';
  return true;
}

LocalTime Now() {
  SYSTEMTIME time;
  GetLocalTime(&time);
  return {time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

unsigned long ProcessId() {
  return GetCurrentProcessId();
}

void AppendToFile(const char* path, const char* data, size_t length) {
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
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

}  // namespace sandboxdiag::platform
