/*
 * The POSIX system calls behind the temporary copies: the private temporary folder, the process id
 * from getpid, and unlink.
 */
#include <unistd.h>

#include "platform/posix/folders.h"
#include "plugin/checker/temp_files.h"

namespace docaccess {

std::string TempFolder() {
  std::string folder = platform::PrivateTempFolder();
  if (folder.empty()) return folder;
  // The trailing slash lets callers append a file name directly.
  if (folder.back() != '/') folder += '/';
  return folder;
}

unsigned long CurrentProcessId() {
  return static_cast<unsigned long>(getpid());
}

void DeleteFileQuietly(const std::string& path) {
  unlink(path.c_str());
}

}  // namespace docaccess
