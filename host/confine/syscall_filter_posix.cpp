#include "host/confine/syscall_filter.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <linux/fs.h>
#include <linux/kd.h>
#include <linux/sched.h>
#include <linux/vt.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/confine/masked_ranges.h"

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
// already, but an in-memory file escapes its path rules. A new process could
// outlive the run and keep its descriptors; threads are made with clone
// (below). Keys outlive the run too; namespaces would undo the rest; times
// and watches are not covered by Landlock's path rules.
constexpr int kOtherCalls[] = {SCMP_SYS(socket),
                               SCMP_SYS(socketpair),
                               SCMP_SYS(io_uring_setup),
                               SCMP_SYS(io_uring_enter),
                               SCMP_SYS(io_uring_register),
                               SCMP_SYS(execve),
                               SCMP_SYS(execveat),
                               SCMP_SYS(fork),
                               SCMP_SYS(vfork),
                               SCMP_SYS(keyctl),
                               SCMP_SYS(add_key),
                               SCMP_SYS(request_key),
                               SCMP_SYS(unshare),
                               SCMP_SYS(setns),
                               SCMP_SYS(utime),
                               SCMP_SYS(utimes),
                               SCMP_SYS(futimesat),
                               SCMP_SYS(utimensat),
                               SCMP_SYS(inotify_init),
                               SCMP_SYS(inotify_init1),
                               SCMP_SYS(inotify_add_watch),
                               SCMP_SYS(fanotify_init),
                               SCMP_SYS(fanotify_mark)};

// clone's flags that make a new namespace; a thread needs none of them
// (a time namespace comes only through clone3).
constexpr uint64_t kNamespaceFlags[] = {CLONE_NEWNS,  CLONE_NEWUSER, CLONE_NEWPID,   CLONE_NEWNET,
                                        CLONE_NEWIPC, CLONE_NEWUTS,  CLONE_NEWCGROUP};

// Inode flags (append-only, immutable, ...) and the inode's version need
// only ownership, not write access, so a file that may only be read could
// be changed for every later reader.
constexpr uint32_t kInodeFlagRequests[] = {FS_IOC_SETFLAGS, FS_IOC32_SETFLAGS, FS_IOC_FSSETXATTR,
                                           FS_IOC_SETVERSION, FS_IOC32_SETVERSION};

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

// Spelled out rather than with SCMP_An, whose compound literal is not C++.
scmp_arg_cmp Compare(unsigned arg, scmp_compare op, uint64_t a, uint64_t b = 0) {
  scmp_arg_cmp compare{};
  compare.arg = arg;
  compare.op = op;
  compare.datum_a = a;
  compare.datum_b = b;
  return compare;
}

// The ioctl request (argument 1) under `mask` equals `value`.
scmp_arg_cmp RequestIs(uint64_t mask, uint64_t value) {
  return Compare(1, SCMP_CMP_MASKED_EQ, mask, value);
}

// Defined only in a build with the leak sanitizer, whose check at exit stops
// the threads from a tracer task cloned with CLONE_UNTRACED, not as a thread.
// Only such a test build lets that flag make a task; what ships has no
// leak check and refuses every clone that is not a thread.
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

bool LeakCheckAtExit() {
  return &__lsan_do_leak_check != nullptr;
}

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
    if (rc == 0) rc = seccomp_rule_add(filter, refuse, SCMP_SYS(ioctl), 1, RequestIs(0xffffffffu, request));
  }
  for (const uint32_t family : kConsoleFamilies) {
    if (rc == 0) rc = seccomp_rule_add(filter, refuse, SCMP_SYS(ioctl), 1, RequestIs(0xffffff00u, family));
  }
  for (const uint32_t request : kInodeFlagRequests) {
    if (rc == 0) rc = seccomp_rule_add(filter, refuse, SCMP_SYS(ioctl), 1, RequestIs(0xffffffffu, request));
  }
  // A thread only: clone without CLONE_THREAD is a new process. clone3
  // passes its flags in memory the filter cannot read; the C library falls
  // back to clone when told it is missing.
  const uint64_t thread = CLONE_THREAD | (LeakCheckAtExit() ? CLONE_UNTRACED : 0);
  if (rc == 0)
    rc = seccomp_rule_add(filter, refuse, SCMP_SYS(clone), 1, Compare(0, SCMP_CMP_MASKED_EQ, thread, 0));
  for (const uint64_t flag : kNamespaceFlags) {
    if (rc == 0)
      rc = seccomp_rule_add(filter, refuse, SCMP_SYS(clone), 1, Compare(0, SCMP_CMP_MASKED_EQ, flag, flag));
  }
  if (rc == 0) rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
  // Only this process's own limits: pid 0 or its own id. A rule compares an
  // argument once, so the ids below are matched as blocks; every id above,
  // and any value with upper bits set, in one rule.
  const auto self = static_cast<uint64_t>(getpid());
  if (rc == 0) rc = seccomp_rule_add(filter, refuse, SCMP_SYS(prlimit64), 1, Compare(0, SCMP_CMP_GT, self));
  for (const MaskedBlock& block : BlocksCovering(1, self - 1)) {
    if (rc == 0)
      rc = seccomp_rule_add(filter, refuse, SCMP_SYS(prlimit64), 1,
                            Compare(0, SCMP_CMP_MASKED_EQ, block.mask, block.base));
  }
  if (rc == 0) rc = seccomp_load(filter);
  seccomp_release(filter);
  if (rc != 0) return std::string("cannot load the seccomp filter: ") + std::strerror(-rc);
  return "";
}

}  // namespace host
