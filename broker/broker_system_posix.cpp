#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "broker/broker_system.h"
#include "platform/posix/beneath.h"
#include "platform/posix/desktop_open.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/folders.h"
#include "platform/utf.h"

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

// A path below the application-data folder, with that folder open and
// checked (this user's, not writable by others).
struct Below {
  platform::Fd folder;
  std::string relative;
  explicit operator bool() const { return folder.valid(); }
};

Below BelowAppData(const std::u16string& path) {
  const std::string root = platform::ApplicationDataFolder();
  const auto relative = platform::RelativeBelow(U8(path), root);
  if (root.empty() || !relative) return {};
  return {platform::OpenCheckedFolder(root), *relative};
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
  const Below below = BelowAppData(path);
  if (!below) return false;
  const platform::Fd fd = platform::OpenFileBeneath(below.folder.get(), below.relative, O_RDONLY);
  struct stat status {};
  if (!fd.valid() || fstat(fd.get(), &status) != 0 || static_cast<size_t>(status.st_size) > maxBytes)
    return false;
  std::string content(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t got = read(fd.get(), content.data() + done, content.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  bytes = std::move(content);
  return true;
}

bool WriteFileReplacing(const std::u16string& path, const std::string& bytes) {
  const Below below = BelowAppData(path);
  if (!below) return false;
  std::string name;
  const platform::Fd parent = platform::OpenParentBeneath(below.folder.get(), below.relative, true, name);
  if (!parent.valid()) return false;
  const std::string temporary = name + ".tmp";
  platform::Fd fd(openat(parent.get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                         0600));
  if (!fd.valid()) return false;
  struct stat status {};
  bool ok = fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) && WriteAll(fd.get(), bytes) &&
            fsync(fd.get()) == 0;
  if (close(fd.release()) != 0) ok = false;
  if (!ok || renameat(parent.get(), temporary.c_str(), parent.get(), name.c_str()) != 0) {
    unlinkat(parent.get(), temporary.c_str(), 0);
    return false;
  }
  return true;
}

bool PathExists(const std::u16string& path) {
  struct stat status {};
  const Below below = BelowAppData(path);
  if (!below) return stat(U8(path).c_str(), &status) == 0;
  std::string name;
  const platform::Fd parent = platform::OpenParentBeneath(below.folder.get(), below.relative, false, name);
  return parent.valid() && fstatat(parent.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool DeleteFileIfPresent(const std::u16string& path) {
  const Below below = BelowAppData(path);
  if (!below) return false;
  // A missing folder above the file is a failure, as DeleteFileW reports
  // ERROR_PATH_NOT_FOUND for it; a missing file is nothing to delete.
  std::string name;
  const platform::Fd parent = platform::OpenParentBeneath(below.folder.get(), below.relative, false, name);
  if (!parent.valid()) return false;
  struct stat status {};
  // DeleteFileW refuses folders; unlink would too, but say so plainly.
  if (fstatat(parent.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
    return false;
  }
  return unlinkat(parent.get(), name.c_str(), 0) == 0 || errno == ENOENT;
}

// Into the temporary folder, or out of it to any destination: the end inside
// is reached through the checked folder without following a link, the other
// end must be a regular file, and a destination outside is never a link.
bool CopyFileReplacing(const std::u16string& from, const std::u16string& to) {
  const std::string temp = platform::PrivateTempFolder();
  const platform::Fd folder = temp.empty() ? platform::Fd() : platform::OpenCheckedFolder(temp);
  const auto fromBelow = platform::RelativeBelow(U8(from), temp);
  const auto toBelow = platform::RelativeBelow(U8(to), temp);
  if ((fromBelow || toBelow) && !folder.valid()) return false;
  const platform::Fd in = fromBelow ? platform::OpenFileBeneath(folder.get(), *fromBelow, O_RDONLY)
                                    : platform::OpenRegularFile(U8(from), O_RDONLY, false);
  if (!in.valid()) return false;
  constexpr int kReplace = O_WRONLY | O_CREAT | O_TRUNC;
  platform::Fd out = toBelow ? platform::OpenFileBeneath(folder.get(), *toBelow, kReplace, 0666)
                             : platform::OpenRegularFile(U8(to), kReplace, true);
  if (!out.valid()) return false;
  const bool copied = platform::CopyOpenFile(in.get(), out.get());
  return close(out.release()) == 0 && copied;
}

void SetNormalAttributes(const std::u16string& path) {
  const std::string temp = platform::PrivateTempFolder();
  const auto below = platform::RelativeBelow(U8(path), temp);
  if (temp.empty() || !below) return;
  const platform::Fd folder = platform::OpenCheckedFolder(temp);
  if (!folder.valid()) return;
  const platform::Fd fd = platform::OpenFileBeneath(folder.get(), *below, O_RDONLY);
  struct stat status {};
  if (fd.valid() && fstat(fd.get(), &status) == 0) fchmod(fd.get(), (status.st_mode & 0777) | S_IWUSR);
}

ShellOpenResult ShellOpen(const std::u16string& target) {
  const std::string text = U8(target);
  // A local target must be there and be a regular file: a FIFO, device or
  // folder is not a document (ShellExecuteW's "file not found").
  struct stat status {};
  if (text.starts_with('/') && (stat(text.c_str(), &status) != 0 || !S_ISREG(status.st_mode))) {
    return {kShellFileNotFound, 0};
  }
  // The opener may be the viewer itself and keep running: it is started and
  // left to itself, so the broker goes on serving.
  switch (platform::OpenWithDesktop(text, std::chrono::milliseconds(0))) {
    case platform::DesktopOpenResult::kOpened:
    case platform::DesktopOpenResult::kTimedOut:
      return {kShellOpened, 0};
    case platform::DesktopOpenResult::kNotStarted:
      return {kShellFileNotFound, 0};
    case platform::DesktopOpenResult::kFailed:
      break;
  }
  return {kShellNoAssociation, 0};
}

}  // namespace broker::sys
