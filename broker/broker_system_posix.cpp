#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "broker/broker_system.h"
#include "platform/posix/desktop_open.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/folders.h"
#include "platform/posix/utf.h"

namespace broker::sys {
namespace {

std::string U8(const std::u16string& text) {
  return platform::Utf16ToUtf8(text);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// What ShellExecuteW would answer for the same outcome.
constexpr int kShellOpened = 42;
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

}  // namespace

std::u16string AppDataFolder() {
  return platform::Utf8ToUtf16(platform::ApplicationDataFolder());
}

std::u16string TempFolder() {
  return platform::Utf8ToUtf16(platform::PrivateTempFolder());
}

bool ReadSmallFile(const std::u16string& path, size_t maxBytes, std::string& bytes) {
  const int fd = open(U8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat status {};
  bool ok =
      fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<size_t>(status.st_size) <= maxBytes;
  std::string content;
  if (ok) {
    content.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (ok && done < content.size()) {
      const ssize_t got = read(fd, content.data() + done, content.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0)
        ok = false;
      else
        done += static_cast<size_t>(got);
    }
  }
  close(fd);
  if (ok) bytes = std::move(content);
  return ok;
}

bool WriteFileReplacing(const std::u16string& path, const std::string& bytes) {
  const std::string target = U8(path);
  const size_t slash = target.rfind('/');
  if (slash != std::string::npos && slash > 0) mkdir(target.substr(0, slash).c_str(), 0700);
  const std::string temporary = target + ".tmp";
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool PathExists(const std::u16string& path) {
  struct stat status {};
  return stat(U8(path).c_str(), &status) == 0;
}

bool DeleteFileIfPresent(const std::u16string& path) {
  const std::string target = U8(path);
  struct stat status {};
  // DeleteFileW refuses folders; unlink would too, but say so plainly.
  if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return false;
  if (unlink(target.c_str()) == 0) return true;
  if (errno != ENOENT) return false;
  // A missing file is nothing to delete; a missing folder above it is a
  // failure, as DeleteFileW reports ERROR_PATH_NOT_FOUND for it.
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string parent = slash == 0 ? std::string("/") : target.substr(0, slash);
  return stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CopyFileReplacing(const std::u16string& from, const std::u16string& to) {
  return platform::CopyFileReplacing(U8(from), U8(to));
}

void SetNormalAttributes(const std::u16string& path) {
  platform::MakeOwnerWritable(U8(path));
}

ShellOpenResult ShellOpen(const std::u16string& target) {
  switch (platform::OpenWithDesktop(U8(target))) {
    case platform::DesktopOpenResult::kOpened:
      return {kShellOpened, 0};
    case platform::DesktopOpenResult::kNotStarted:
      return {kShellFileNotFound, 0};
    case platform::DesktopOpenResult::kFailed:
    case platform::DesktopOpenResult::kTimedOut:
      break;
  }
  return {kShellNoAssociation, 0};
}

}  // namespace broker::sys
