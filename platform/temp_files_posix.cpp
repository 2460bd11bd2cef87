/*
 * Backs the temp-file helpers on POSIX with the private per-user folder, getpid and unlink.
 */
#include <unistd.h>

#include "platform/posix/folders.h"
#include "platform/temp_files.h"

namespace platform {

std::string TempFolder() {
  std::string folder = PrivateTempFolder();
  if (folder.empty()) return folder;
  // Adds the one trailing slash that callers append names to, so "/x/tmp" becomes "/x/tmp/"; an
  // empty folder stays empty.
  if (folder.back() != '/') folder += '/';
  return folder;
}

unsigned long ProcessId() {
  return static_cast<unsigned long>(getpid());
}

void DeleteFileQuietly(const std::string& path) {
  unlink(path.c_str());
}

}  // namespace platform
