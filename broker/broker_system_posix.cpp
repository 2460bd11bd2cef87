#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "broker/broker_system.h"
#include "platform/posix/beneath.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/folders.h"
#include "platform/shell_open.h"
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

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The extension (from the last '.') of the path's last component, lower-cased.
std::string ExtensionOfName(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : extension) c = AsciiLower(c);
  return extension;
}

// The file opened, after any link, has the extension the allowlist saw.
bool KeepsExtension(const std::string& requested, const std::string& openedName) {
  const std::string extension = ExtensionOfName(requested);
  return !extension.empty() && openedName.size() > extension.size() &&
         ExtensionOfName(openedName) == extension;
}

// The home folder as the walk meets it: this user's folder, reached through
// any links in the name $HOME gives. Invalid when there is none.
platform::Fd OpenHomeFolder() {
  const std::string home = platform::HomeFolder();
  if (home.empty() || home.front() != '/') return {};
  platform::Fd fd(open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (!fd.valid() || fstat(fd.get(), &status) != 0 || status.st_uid != geteuid()) return {};
  return fd;
}

// What ShellExecuteW answers for a missing file.
constexpr int kShellFileNotFound = 2;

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

// Both ends are walked from the root with the temporary folder known by what
// it is, so no alias of its name skips the no-link rule inside it. The end
// that must be inside is held to it as opened; a destination is never a
// link; and what is opened keeps the extension the request named, so a
// ".pdf" link cannot hand over a key file.
//
// An export writes an image the module chose where the user's own programs
// look, so it only ever makes a new file (nothing there, not even a link), in
// the home folder or the temporary folder as opened, and nowhere hidden (no
// folder or file whose name starts with '.': the settings, keys and startup
// scripts of every program live there). The home folder, like the temporary
// folder, is known by what it is, and no link below it is followed.
CopyResult CopyWithTemp(const std::u16string& from, const std::u16string& to, TempEnd inside) {
  const std::string temp = platform::PrivateTempFolder();
  const platform::Fd folder = temp.empty() ? platform::Fd() : platform::OpenCheckedFolder(temp);
  if (!folder.valid()) return CopyResult::kFailed;
  const std::string source = U8(from);
  const std::string target = U8(to);
  const bool exporting = inside == TempEnd::kSource;
  platform::Walked read, written;
  const platform::Fd in = platform::OpenWalked(source, folder.get(), O_RDONLY, 0, {.followLast = true}, read);
  struct stat sourceStatus {};
  if (!in.valid() || fstat(in.get(), &sourceStatus) != 0) return CopyResult::kFailed;
  if ((exporting && !read.inside) || !KeepsExtension(source, read.finalName)) return CopyResult::kFailed;
  const platform::Fd home = exporting ? OpenHomeFolder() : platform::Fd();
  const platform::WalkRules rules = {.followLast = false,
                                     .refuseHidden = exporting,
                                     .onlyInside = true,
                                     .secondGuard = home.valid() ? home.get() : -1};
  platform::Fd out = platform::OpenWalked(target, folder.get(), O_WRONLY | O_CREAT | (exporting ? O_EXCL : 0),
                                          0666, rules, written);
  if (!out.valid()) return written.refused ? CopyResult::kRefused : CopyResult::kFailed;
  struct stat targetStatus {};
  if (fstat(out.get(), &targetStatus) != 0) return CopyResult::kFailed;
  // Copying a file over itself would truncate it first.
  if (targetStatus.st_dev == sourceStatus.st_dev && targetStatus.st_ino == sourceStatus.st_ino)
    return CopyResult::kFailed;
  const bool copied =
      ftruncate(out.get(), 0) == 0 && platform::CopyOpenFile(in.get(), out.get(), sourceStatus.st_size);
  return close(out.release()) == 0 && copied ? CopyResult::kDone : CopyResult::kFailed;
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
  return {platform::ShellOpen(target, platform::ShellOpenWait::kNot), 0};
}

}  // namespace broker::sys
