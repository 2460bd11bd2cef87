/*
 * The Windows system calls behind the temporary copies, made through the 8-bit (A) Win32
 * functions.
 */
#include <windows.h>

#include "plugin/checker/temp_files.h"

namespace docaccess {

std::string TempFolder() {
  char buffer[MAX_PATH] = {};
  const DWORD length = GetTempPathA(MAX_PATH, buffer);
  // Zero means failure, and MAX_PATH or more means the buffer was too small; both give an empty
  // folder.
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(buffer, length);
}

unsigned long CurrentProcessId() {
  return GetCurrentProcessId();
}

void DeleteFileQuietly(const std::string& path) {
  DeleteFileA(path.c_str());
}

}  // namespace docaccess
