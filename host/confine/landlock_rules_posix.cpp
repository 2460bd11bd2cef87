#include "host/confine/landlock_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/posix/folders.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The kernel's Landlock interface, spelled out here because the installed
// uapi header may predate the ABI the kernel offers.
struct RulesetAttr {
  uint64_t handledAccessFs;
  uint64_t handledAccessNet;
  uint64_t scoped;
};
struct __attribute__((packed)) PathBeneathAttr {
  uint64_t allowedAccess;
  int32_t parentFd;
};
constexpr int kRulePathBeneath = 1;
constexpr uint32_t kCreateRulesetVersion = 1u << 0;

constexpr uint64_t kExecute = 1ull << 0, kWriteFile = 1ull << 1, kReadFile = 1ull << 2, kReadDir = 1ull << 3,
                   kRemoveDir = 1ull << 4, kRemoveFile = 1ull << 5, kMakeChar = 1ull << 6,
                   kMakeDir = 1ull << 7, kMakeReg = 1ull << 8, kMakeSock = 1ull << 9, kMakeFifo = 1ull << 10,
                   kMakeBlock = 1ull << 11, kMakeSym = 1ull << 12, kRefer = 1ull << 13,
                   kTruncate = 1ull << 14, kIoctlDev = 1ull << 15;
constexpr uint64_t kFileOnly = kExecute | kWriteFile | kReadFile | kTruncate | kIoctlDev;
constexpr uint64_t kNetBindTcp = 1ull << 0, kNetConnectTcp = 1ull << 1;
constexpr uint64_t kScopeAbstractUnix = 1ull << 0, kScopeSignal = 1ull << 1;

// Tests set it to see the refusal a kernel without Landlock brings.
constexpr char kNoLandlockVariable[] = "VERILUNE_TEST_NO_LANDLOCK";

// Access the kernel of `abi` knows how to deny.
uint64_t HandledFs(int abi) {
  uint64_t fs = kExecute | kWriteFile | kReadFile | kReadDir | kRemoveDir | kRemoveFile | kMakeChar |
                kMakeDir | kMakeReg | kMakeSock | kMakeFifo | kMakeBlock | kMakeSym;
  if (abi >= 2) fs |= kRefer;
  if (abi >= 3) fs |= kTruncate;
  if (abi >= 5) fs |= kIoctlDev;
  return fs;
}

// Grants `access` beneath `path`; a path that does not exist grants nothing.
bool AddRule(int ruleset, const fs::path& path, uint64_t access, uint64_t handled) {
  const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (ok) {
    if (!S_ISDIR(st.st_mode)) access &= kFileOnly;
    PathBeneathAttr rule{access & handled, fd};
    ok = syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0) == 0;
  }
  close(fd);
  return ok;
}

// Grants `access` on the one regular file `path` names, never on what a
// link there points to; false when it is anything else.
bool AddFileRule(int ruleset, const fs::path& path, uint64_t access, uint64_t handled) {
  const int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    PathBeneathAttr rule{access & handled & kFileOnly, fd};
    ok = syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0) == 0;
  }
  close(fd);
  return ok;
}

}  // namespace

int LandlockAbi() {
  if (const char* v = std::getenv(kNoLandlockVariable); v != nullptr && *v != '\0') return 0;
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
  return abi > 0 ? static_cast<int>(abi) : 0;
}

LandlockRuleset BuildLandlockRuleset(const ConfinementRoots& roots, int abi, bool launcherRunning) {
  const uint64_t handled = HandledFs(abi);
  RulesetAttr attr{handled, 0, 0};
  if (abi >= 4) attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
  // Abstract sockets are closed only when brokers come through the launcher.
  if (abi >= 6) attr.scoped = kScopeSignal | (launcherRunning ? kScopeAbstractUnix : 0);
  // Older kernels reject a larger attribute; pass only what they know.
  const size_t size = abi >= 6 ? sizeof attr : abi >= 4 ? 2 * sizeof(uint64_t) : sizeof(uint64_t);
  const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
  if (ruleset < 0) {
    return {-1, false, std::string("cannot create the Landlock ruleset: ") + std::strerror(errno)};
  }
  // Nothing is executable: brokers come from the launcher and documents are
  // opened by the broker, so a confined process has no program to start.
  // Libraries still load, they are only read and mapped.
  constexpr uint64_t kRead = kReadFile | kReadDir;
  // The report itself: write it, read it back; nothing else beside it.
  constexpr uint64_t kReport = kReadFile | kWriteFile | kTruncate;
  const uint64_t all = handled & ~(kMakeChar | kMakeBlock | kExecute);
  bool ok = true;
  for (const char* system : {"/usr", "/lib", "/lib64", "/lib32", "/opt", "/proc/self"})
    ok = ok && AddRule(ruleset, system, kRead, handled);
  // Of /etc only what the loader, local time and the user lookup read.
  for (const char* file : {"/etc/ld.so.cache", "/etc/localtime", "/etc/nsswitch.conf", "/etc/passwd"})
    ok = ok && AddRule(ruleset, file, kRead, handled);
  for (const char* device : {"/dev/null", "/dev/urandom"})
    ok = ok && AddRule(ruleset, device, kRead | kWriteFile, handled);
  for (const fs::path& p : roots.read) ok = ok && AddRule(ruleset, p, kRead, handled);
  // The product's private temporary folder: the log, temporary copies.
  if (const std::string temp = platform::PrivateTempFolder(); !temp.empty())
    ok = ok && AddRule(ruleset, temp, all, handled);
  for (const fs::path& p : roots.files) ok = ok && AddFileRule(ruleset, p, kReport, handled);
  return {ruleset, ok, {}};
}

bool RestrictSelf(int ruleset) {
  return syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
}

}  // namespace host
