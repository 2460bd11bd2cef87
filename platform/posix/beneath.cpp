#include "platform/posix/beneath.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

namespace platform {
namespace {

// Empty and "." components dropped; ".." kept.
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

// Debian 12's header lacks these three.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kFuseCtlMagic = 0x65735543;

constexpr unsigned long kPseudoFileSystems[] = {
    PROC_SUPER_MAGIC,    SYSFS_MAGIC,         DEBUGFS_MAGIC,         TRACEFS_MAGIC,
    SECURITYFS_MAGIC,    SELINUX_MAGIC,       SMACK_MAGIC,           CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,        PSTOREFS_MAGIC,        EFIVARFS_MAGIC,
    DEVPTS_SUPER_MAGIC,  NSFS_MAGIC,          BINFMTFS_MAGIC,        PIPEFS_MAGIC,
    SOCKFS_MAGIC,        ANON_INODE_FS_MAGIC, USBDEVICE_SUPER_MAGIC, kConfigFsMagic,
    kMqueueMagic,        kFuseCtlMagic,
};

// The kernel resolves at most 40 links in one path; so do we.
constexpr int kMaxLinks = 40;

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

bool IdentityOf(int fd, Identity& identity, struct stat& status) {
  if (fstat(fd, &status) != 0) return false;
  identity = {status.st_dev, status.st_ino};
  return true;
}

bool ReadLinkTarget(int link, std::string& target) {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = readlinkat(link, "", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return false;
  target.assign(buffer.data(), static_cast<size_t>(length));
  return true;
}

Fd OpenRoot() {
  return Fd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

bool IsOnPseudoFileSystem(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return true;
  for (const unsigned long magic : kPseudoFileSystems) {
    if (static_cast<unsigned long>(fs.f_type) == magic) return true;
  }
  return false;
}

Fd OpenWalked(const std::string& path, int guard, int flags, mode_t mode, WalkRules rules, Walked& walked) {
  walked = {};
  Identity guarded, second;
  struct stat status {};
  if (path.empty() || path.front() != '/' || !IdentityOf(guard, guarded, status)) return Fd();
  const bool hasSecond = rules.secondGuard >= 0;
  if (hasSecond && !IdentityOf(rules.secondGuard, second, status)) return Fd();
  const bool exclusive = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
  const std::vector<std::string> initial = Components(path);
  std::deque<std::string> pending(initial.begin(), initial.end());
  Fd current;
  bool inside = false, insideSecond = false;
  int links = 0;
  auto refuse = [&] {
    walked.refused = true;
    return Fd();
  };
  // Once in a guarded folder the walk cannot leave it: no link and no ".."
  // is taken there, so each flag only turns on.
  auto enter = [&](Fd folder) {
    current = std::move(folder);
    Identity identity;
    struct stat seen {};
    if (!current.valid() || !IdentityOf(current.get(), identity, seen)) return;
    inside = inside || identity == guarded;
    insideSecond = insideSecond || (hasSecond && identity == second);
  };
  enter(OpenRoot());
  while (current.valid() && !pending.empty()) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    const bool last = pending.empty();
    const bool guardedHere = inside || insideSecond;
    if (name == "..") {
      if (guardedHere || last) return refuse();
      enter(Fd(openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)));
      if (!current.valid()) return Fd();
      if (IsOnPseudoFileSystem(current.get())) return refuse();
      continue;
    }
    const bool hiddenName = name.front() == '.';
    Fd probe(openat(current.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    Identity probed;
    if (!probe.valid()) {
      if (!last || (flags & O_CREAT) == 0 || errno != ENOENT) return Fd();
    } else {
      if (!IdentityOf(probe.get(), probed, status)) return Fd();
      if (IsOnPseudoFileSystem(probe.get()) || (last && exclusive)) return refuse();
      if (S_ISLNK(status.st_mode)) {
        if (guardedHere || (last && !rules.followLast)) return refuse();
        std::string target;
        if (++links > kMaxLinks || !ReadLinkTarget(probe.get(), target)) return Fd();
        const std::vector<std::string> parts = Components(target);
        pending.insert(pending.begin(), parts.begin(), parts.end());
        if (target.front() == '/') enter(OpenRoot());
        if (pending.empty()) return Fd();  // a link to "/" is no file
        continue;
      }
      if (!last) {
        if (!S_ISDIR(status.st_mode)) return Fd();
        if (hiddenName && rules.refuseHidden) return refuse();
        enter(std::move(probe));
        walked.hidden = walked.hidden || hiddenName;
        continue;
      }
    }
    if ((hiddenName && rules.refuseHidden) || (rules.onlyInside && !guardedHere)) return refuse();
    // The last component, opened for real: never through a link, and it must
    // still be what was looked at, so a swap in between is caught.
    const int openFlags = (flags & ~O_TRUNC) | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    Fd fd(WithoutBlocking(
        openat(current.get(), name.c_str(), probe.valid() ? openFlags & ~O_CREAT : openFlags, mode)));
    if (!fd.valid() && exclusive && errno == EEXIST) return refuse();
    Identity opened;
    if (!fd.valid() || !IdentityOf(fd.get(), opened, status) || !S_ISREG(status.st_mode) ||
        (probe.valid() && !(opened == probed))) {
      return Fd();
    }
    if (IsOnPseudoFileSystem(fd.get())) return refuse();
    walked.inside = inside;
    walked.insideSecond = insideSecond;
    walked.hidden = walked.hidden || hiddenName;
    walked.finalName = name;
    return fd;
  }
  return Fd();
}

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
