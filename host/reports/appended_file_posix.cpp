/*
 * Reads a file another writer appends to with pread at an explicit offset, so reads never move or
 * depend on a shared file position.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/reports/appended_file.h"

namespace reports {

AppendedFile::AppendedFile(const std::filesystem::path& path)
    : handle_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

AppendedFile::~AppendedFile() {
  if (isOpen()) close(static_cast<int>(handle_));
}

bool AppendedFile::isOpen() const {
  return handle_ >= 0;
}

std::ptrdiff_t AppendedFile::ReadAt(int64_t offset, char* buffer, size_t size) {
  ssize_t got = 0;
  do {
    // A read interrupted by a signal is retried; any other failure returns -1.
    got = pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace reports
