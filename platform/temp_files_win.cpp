/*
 * Backs the temp-file helpers with GetTempPathA, the process id and DeleteFileA.
 */
#include <windows.h>

#include "platform/temp_files.h"

namespace platform {

std::string TempFolder() {
  char buffer[MAX_PATH] = {};
  const DWORD length = GetTempPathA(MAX_PATH, buffer);
  // Zero means failure, and a length of MAX_PATH or more is the size needed, so that path is
  // rejected as not fitting.
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(buffer, length);
}

unsigned long ProcessId() {
  return GetCurrentProcessId();
}

void DeleteFileQuietly(const std::string& path) {
  DeleteFileA(path.c_str());
}

}  // namespace platform
