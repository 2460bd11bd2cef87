#include "platform/posix/file_copy.h"

#include "platform/posix/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool CopyOpenFile(int in, int out, off_t maxBytes) {
  std::vector<char> buffer(1 << 16);
  off_t left = maxBytes < 0 ? 0 : maxBytes;
  while (left > 0) {
    const size_t wanted =
        left < static_cast<off_t>(buffer.size()) ? static_cast<size_t>(left) : buffer.size();
    const ssize_t got = read(in, buffer.data(), wanted);
    if (got == 0) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || !WriteAll(out, buffer.data(), static_cast<size_t>(got))) return false;
    left -= got;
  }
  return true;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  const Fd in = OpenRegularFile(from, O_RDONLY, false);
  struct stat status {};
  if (!in.valid() || fstat(in.get(), &status) != 0) return false;
  Fd out = OpenRegularFile(to, O_WRONLY | O_CREAT | O_TRUNC, false);
  if (!out.valid()) return false;
  const bool copied = CopyOpenFile(in.get(), out.get(), status.st_size);
  return close(out.release()) == 0 && copied;
}

void MakeOwnerWritable(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    chmod(path.c_str(), (status.st_mode & 0777) | S_IWUSR);
  }
}

}  // namespace platform
