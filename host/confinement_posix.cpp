#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>

#include "host/broker_launcher.h"
#include "host/capabilities.h"
#include "host/confinement.h"
#include "host/launch_service.h"
#include "host/syscall_filter.h"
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

int LandlockAbi() {
  if (const char* v = std::getenv(kNoLandlockVariable); v != nullptr && *v != '\0') return 0;
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
  return abi > 0 ? static_cast<int>(abi) : 0;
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

// The launcher's end of the pair, in the host, and the launcher; -1 when
// none runs.
int g_launcher = -1;
pid_t g_launcherPid = -1;
std::mutex g_launcherMutex;

// Reads the grant `access` on the one file `path` names; false when it is
// missing or not a file.
bool AddFileRule(int ruleset, const fs::path& path, uint64_t access, uint64_t handled) {
  const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (ok && !S_ISDIR(st.st_mode)) {
    PathBeneathAttr rule{access & handled & kFileOnly, fd};
    ok = syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0) == 0;
  }
  close(fd);
  return ok;
}

// The program does not read its standard input; a terminal left there could
// be written to or read from by whatever runs confined.
bool DetachStandardInput() {
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0) return false;
  const bool ok = dup2(null, STDIN_FILENO) == STDIN_FILENO;
  close(null);
  return ok;
}

// One entry in the plug-in's diagnostics log, in its format, so the log
// tells which confinement the plug-in ran under.
void LogAbi(int abi) {
  const std::string folder = platform::PrivateTempFolder();
  if (folder.empty()) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03ld  pid=%ld  HOST  [after: (none)]", local.tm_hour,
                local.tm_min, local.tm_sec, now.tv_nsec / 1000000, static_cast<long>(getpid()));
  std::ofstream(folder + "/VantrelSandboxDiag.log", std::ios::binary | std::ios::app)
      << stamp << "\r\nhost: confined by Landlock ABI " << abi << " and a seccomp filter\r\n";
}

}  // namespace

bool MakeReportFile(const fs::path& report) {
  // The mode a report made by the plug-in would get.
  const int fd = open(report.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool StartBrokerLauncher(const LauncherSetup& setup) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(pair[0]);
    close(pair[1]);
    return false;
  }
  if (pid == 0) {
    close(pair[0]);
    ServeLaunches(pair[1], setup);
  }
  close(pair[1]);
  std::lock_guard lock(g_launcherMutex);
  g_launcher = pair[0];
  g_launcherPid = pid;
  return true;
}

void EndBrokerLauncher() {
  std::lock_guard lock(g_launcherMutex);
  if (g_launcher < 0) return;
  // A shutdown reaches the launcher even while a copy of the descriptor
  // lives on in some child of this process.
  shutdown(g_launcher, SHUT_RDWR);
  close(g_launcher);
  g_launcher = -1;
  int status = 0;
  while (waitpid(g_launcherPid, &status, 0) < 0 && errno == EINTR) {
  }
  g_launcherPid = -1;
}

int64_t LaunchBrokerOutside(const fs::path& program) {
  std::lock_guard lock(g_launcherMutex);
  if (g_launcher < 0) return LaunchBroker(program);
  const std::string path = program.string();
  if (send(g_launcher, path.data(), path.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(path.size()))
    return -1;
  char status = 0;
  iovec iov{&status, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  if (recvmsg(g_launcher, &msg, MSG_CMSG_CLOEXEC) != 1 || status != 'y') return -1;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
      return fd;
    }
  }
  return -1;
}

ConfinementResult Confine(const ConfinementRoots& roots) {
  ConfinementResult result;
  result.abi = LandlockAbi();
  if (result.abi == 0) {
    result.error = "this system's kernel offers no Landlock, so --protected-mode cannot confine the plug-in";
    return result;
  }
  result.error = SyscallFilterUnavailable();
  if (!result.error.empty()) return result;
  // Without the launcher the confined process could start no broker at all.
  if (g_launcher < 0) {
    result.error = "--protected-mode needs the broker launcher, which is not running";
    return result;
  }
  const uint64_t handled = HandledFs(result.abi);
  RulesetAttr attr{handled, 0, 0};
  if (result.abi >= 4) attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
  // Abstract sockets are closed only when brokers come through the launcher.
  if (result.abi >= 6) attr.scoped = kScopeSignal | (g_launcher >= 0 ? kScopeAbstractUnix : 0);
  // Older kernels reject a larger attribute; pass only what they know.
  const size_t size = result.abi >= 6   ? sizeof attr
                      : result.abi >= 4 ? 2 * sizeof(uint64_t)
                                        : sizeof(uint64_t);
  const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
  if (ruleset < 0) {
    result.error = std::string("cannot create the Landlock ruleset: ") + std::strerror(errno);
    return result;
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
  if (ok) ok = DetachStandardInput();
  if (ok) ok = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
  // As root: nothing of root's privilege may outlast this point.
  std::string dropped;
  if (ok) {
    dropped = DropCapabilities();
    ok = dropped.empty();
  }
  if (ok) ok = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  const int saved = errno;
  close(ruleset);
  if (!ok) {
    result.error = !dropped.empty()
                       ? dropped
                       : std::string("cannot apply the Landlock ruleset: ") + std::strerror(saved);
    return result;
  }
  result.error = InstallSyscallFilter();
  if (!result.error.empty()) return result;
  result.confined = true;
  LogAbi(result.abi);
  return result;
}

}  // namespace host
