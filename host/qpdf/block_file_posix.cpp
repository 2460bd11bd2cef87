#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "host/qpdf/block_file.h"

namespace host {
namespace {

FileStamp StampFrom(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

std::unique_ptr<BlockFile> BlockFile::Open(const std::string& path, FileOpenError* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno == ENOENT || errno == ENOTDIR ? FileOpenError::kNotFound : FileOpenError::kOther;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? FileOpenError::kIsDirectory : FileOpenError::kNotRegular;
    ::close(fd);
    return nullptr;
  }
  *error = FileOpenError::kNone;
  return std::unique_ptr<BlockFile>(new BlockFile(fd, StampFrom(st)));
}

std::optional<FileStamp> BlockFile::StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampFrom(st);
}

BlockFile::~BlockFile() {
  ::close(static_cast<int>(handle_));
}

int64_t BlockFile::ReadAt(char* out, size_t length, int64_t offset, std::string* error) {
  for (;;) {
    const ssize_t n = ::pread(static_cast<int>(handle_), out, length, static_cast<off_t>(offset));
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    *error = std::strerror(errno);
    return -1;
  }
}

}  // namespace host
