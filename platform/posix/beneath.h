// Opening files below a checked folder without following any link, so a
// link planted inside the folder cannot send a read or write elsewhere.
#ifndef PLATFORM_POSIX_BENEATH_H_
#define PLATFORM_POSIX_BENEATH_H_

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

// An open descriptor, closed with the object.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// The folder itself, not a link to one, owned by this user and not writable
// by group or others; invalid otherwise.
Fd OpenCheckedFolder(const std::string& path);

// The part of `path` below `folder`, components joined by '/' with empty and
// "." ones dropped; nothing when `path` does not lie strictly below it.
std::optional<std::string> RelativeBelow(const std::string& path, const std::string& folder);

// The folder holding `relative` (below `folder`), reached without following
// a link, and the last component's name. With `createLast`, the folder just
// above the file is made (mode 0700) when missing. Invalid on any "..", link
// or missing folder.
Fd OpenParentBeneath(int folder, const std::string& relative, bool createLast, std::string& name);

// Opens `relative` below `folder` with `flags` (O_NOFOLLOW and O_CLOEXEC
// added) and requires a regular file; invalid otherwise.
Fd OpenFileBeneath(int folder, const std::string& relative, int flags, mode_t mode = 0600);

// What a walk opened: whether it went through the guarded folder, and
// through the second one, whether any folder or file on the way was a hidden
// one (a name starting with '.'), and the name of the last component it
// actually opened (after any link). A walk that opened nothing says whether
// one of its rules stopped it, rather than something missing or failing.
struct Walked {
  bool inside = false;
  bool insideSecond = false;
  bool hidden = false;
  bool refused = false;
  std::string finalName;
};

struct WalkRules {
  bool followLast = false;    // the last component may be a link (outside the guarded folders)
  bool refuseHidden = false;  // no folder or file on the way may be hidden
  bool onlyInside = false;    // the last component is opened only inside a guarded folder
  int secondGuard = -1;       // another folder guarded as `guard` is; -1 for none
};

// Opens the absolute `path` one component at a time and requires a regular
// file on an ordinary file system. The guarded folder `guard` (and
// `rules.secondGuard`) is recognised by what it is (device and inode), so
// "/proc/self/root/..." or any other alias of its name still reaches it as
// itself. Outside them, links are followed (at most 40; the last component
// only with `followLast`); below either, no link is followed and no ".." is
// taken. A component on procfs, sysfs or a similar pseudo file system ends
// the walk: none holds documents, and their magic links would lead out of any
// folder. With O_CREAT in `flags` a missing last component is created with
// `mode`, and with O_EXCL as well only a missing one: anything there, a link
// included, ends the walk. O_TRUNC is not honoured (truncate after checking
// what was opened).
Fd OpenWalked(const std::string& path, int guard, int flags, mode_t mode, WalkRules rules, Walked& walked);

// True for procfs, sysfs and the other kernel pseudo file systems.
bool IsOnPseudoFileSystem(int fd);

// Opens an existing regular file without blocking (a FIFO or device would
// hang a read) and without following a link at the last component when
// `noFollow` is set; invalid when it is anything else.
Fd OpenRegularFile(const std::string& path, int flags, bool noFollow, mode_t mode = 0666);

}  // namespace platform

#endif  // PLATFORM_POSIX_BENEATH_H_
