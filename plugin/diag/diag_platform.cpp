/*
 * Adapts the shared platform helpers to the diagnostics log's fixed-buffer interface, copying
 * their strings into caller buffers of a given capacity.
 */
#include <cstring>
#include <string>

#include "platform/module_file_name.h"
#include "platform/temp_files.h"
#include "plugin/diag/diag_platform.h"

namespace sandboxdiag::os {

size_t LogFolder(char* buffer, size_t capacity) {
  std::memset(buffer, 0, capacity);
  const std::string folder = ::platform::TempFolder();
  if (folder.empty()) return 0;
  // Nothing is copied here, and the size needed including the NUL comes back: a 300-character
  // folder with capacity 260 returns 301, which the caller reads as too small.
  if (folder.size() >= capacity) return folder.size() + 1;
  std::memcpy(buffer, folder.data(), folder.size());
  return folder.size();
}

bool ModuleFileName(char* buffer, size_t capacity) {
  const std::string name = ::platform::ModuleFileName();
  if (name.empty()) return false;
  // At most capacity - 1 characters are copied, so the terminating NUL always fits.
  const size_t length = strnlen(name.c_str(), capacity - 1);
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return true;
}

unsigned long ProcessId() {
  return ::platform::ProcessId();
}

}  // namespace sandboxdiag::os
