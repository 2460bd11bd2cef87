#include "platform/posix/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

// Only a regular file: a FIFO or device would block or reach hardware.
Fd RequireRegular(Fd fd) {
  struct stat status {};
  if (!fd.valid() || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return Fd();
  return fd;
}

// Without O_NONBLOCK, opening a FIFO waits for its other end.
int WithoutBlocking(int fd) {
  if (fd < 0) return fd;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

Fd::~Fd() {
  if (fd_ >= 0) close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd OpenCheckedFolder(const std::string& path) {
  Fd folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (!folder.valid() || fstat(folder.get(), &status) != 0) return Fd();
  if (status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Fd();
  return folder;
}

std::optional<std::string> RelativeBelow(const std::string& path, const std::string& folder) {
  const std::vector<std::string> inner = Components(path);
  const std::vector<std::string> outer = Components(folder);
  if (inner.size() <= outer.size()) return std::nullopt;
  for (size_t i = 0; i < outer.size(); ++i) {
    if (inner[i] != outer[i]) return std::nullopt;
  }
  std::string relative;
  for (size_t i = outer.size(); i < inner.size(); ++i) {
    if (!relative.empty()) relative.push_back('/');
    relative += inner[i];
  }
  return relative;
}

Fd OpenParentBeneath(int folder, const std::string& relative, bool createLast, std::string& name) {
  const std::vector<std::string> parts = Components(relative);
  if (parts.empty()) return Fd();
  for (const std::string& part : parts) {
    if (part == "..") return Fd();
  }
  Fd current(fcntl(folder, F_DUPFD_CLOEXEC, 0));
  for (size_t i = 0; i + 1 < parts.size() && current.valid(); ++i) {
    if (createLast && i + 2 == parts.size()) mkdirat(current.get(), parts[i].c_str(), 0700);
    current = Fd(openat(current.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  if (!current.valid()) return Fd();
  name = parts.back();
  return current;
}

Fd OpenFileBeneath(int folder, const std::string& relative, int flags, mode_t mode) {
  std::string name;
  const Fd parent = OpenParentBeneath(folder, relative, false, name);
  if (!parent.valid()) return Fd();
  return RequireRegular(Fd(WithoutBlocking(
      openat(parent.get(), name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode))));
}

Fd OpenRegularFile(const std::string& path, int flags, bool noFollow, mode_t mode) {
  const int extra = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
  return RequireRegular(Fd(WithoutBlocking(open(path.c_str(), flags | extra, mode))));
}

}  // namespace platform
