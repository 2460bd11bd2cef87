#include "host/syscall_filter.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

// Tests set it to see the refusal a kernel without seccomp brings.
constexpr char kNoSeccompVariable[] = "VERILUNE_TEST_NO_SECCOMP";

// Calls newer than the installed libseccomp's table, by their numbers (the
// same on every architecture for calls added since Linux 5.1).
constexpr int kFchmodat2 = 452, kSetxattrat = 463, kRemovexattrat = 466;

// Changing what others may do with a file, or whose it is.
constexpr int kAttributeCalls[] = {
    SCMP_SYS(chmod),       SCMP_SYS(fchmod),       SCMP_SYS(fchmodat),     kFchmodat2,
    SCMP_SYS(chown),       SCMP_SYS(fchown),       SCMP_SYS(lchown),       SCMP_SYS(fchownat),
    SCMP_SYS(setxattr),    SCMP_SYS(lsetxattr),    SCMP_SYS(fsetxattr),    kSetxattrat,
    SCMP_SYS(removexattr), SCMP_SYS(lremovexattr), SCMP_SYS(fremovexattr), kRemovexattrat};

// The broker channel comes from the launcher; no other is needed. io_uring
// would run calls where this filter never sees them; exec is Landlock's
// already, but an in-memory file escapes its path rules.
constexpr int kOtherCalls[] = {
    SCMP_SYS(socket),         SCMP_SYS(socketpair),        SCMP_SYS(io_uring_setup),
    SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register), SCMP_SYS(execve),
    SCMP_SYS(execveat)};

// Terminal requests that push input, take the terminal over or change how
// it behaves; reading its settings and size stays allowed.
constexpr uint32_t kTerminalRequests[] = {
    TIOCSTI,        TIOCLINUX,   TIOCCONS,     TIOCSCTTY, TIOCNOTTY,   TIOCSETD,  TIOCSPGRP, TIOCSWINSZ,
    TIOCSLCKTRMIOS, TIOCVHANGUP, TIOCEXCL,     TIOCNXCL,  TIOCSSERIAL, TIOCMSET,  TIOCMBIS,  TIOCMBIC,
    TIOCSBRK,       TIOCCBRK,    TCSBRK,       TCSBRKP,   TCXONC,      TCFLSH,    TCSETS,    TCSETSW,
    TCSETSF,        TCSETA,      TCSETAW,      TCSETAF,   TCSETS2,     TCSETSW2,  TCSETSF2,  TCSETX,
    TCSETXW,        TCSETXF,     TIOCSSOFTCAR, TIOCPKT,   TIOCSIG,     TIOCSPTLCK};

// Whole families of the console's requests (keymaps that type strings,
// console switching), numbered without direction bits.
constexpr uint32_t kConsoleFamilies[] = {KDGETLED & 0xff00u, VT_OPENQRY & 0xff00u};

}  // namespace

std::string SyscallFilterUnavailable() {
  if (const char* v = std::getenv(kNoSeccompVariable); v != nullptr && *v != '\0')
    return "this system's kernel offers no seccomp filter, so --protected-mode cannot confine the plug-in";
  if (prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 || seccomp_api_get() < 1)
    return "this system's kernel offers no seccomp filter, so --protected-mode cannot confine the plug-in";
  return "";
}

std::string InstallSyscallFilter() {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr) return "cannot make the seccomp filter";
  const uint32_t refuse = SCMP_ACT_ERRNO(EPERM);
  // 32-bit and x32 calls would pass a filter written for x86_64 numbers.
  int rc = seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS);
  for (const int call : kAttributeCalls)
    if (rc == 0) rc = seccomp_rule_add(filter, refuse, call, 0);
  for (const int call : kOtherCalls)
    if (rc == 0) rc = seccomp_rule_add(filter, refuse, call, 0);
  // The kernel reads the request as 32 bits; the upper half must not hide it.
  for (const uint32_t request : kTerminalRequests) {
    if (rc == 0)
      rc = seccomp_rule_add(filter, refuse, SCMP_SYS(ioctl), 1,
                            SCMP_A1(SCMP_CMP_MASKED_EQ, 0xffffffffu, request));
  }
  for (const uint32_t family : kConsoleFamilies) {
    if (rc == 0)
      rc = seccomp_rule_add(filter, refuse, SCMP_SYS(ioctl), 1,
                            SCMP_A1(SCMP_CMP_MASKED_EQ, 0xffffff00u, family));
  }
  if (rc == 0) rc = seccomp_load(filter);
  seccomp_release(filter);
  if (rc != 0) return std::string("cannot load the seccomp filter: ") + std::strerror(-rc);
  return "";
}

}  // namespace host
