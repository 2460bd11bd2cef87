// The kernel-call filter (POSIX, seccomp) that closes what Landlock leaves
// open to a confined process: descriptors it already holds, and calls that
// are not about paths it opens.
#ifndef HOST_CONFINE_SYSCALL_FILTER_H_
#define HOST_CONFINE_SYSCALL_FILTER_H_

#include <string>

namespace host {

// Why this kernel cannot filter calls; empty when it can.
std::string SyscallFilterUnavailable();

// Filters this process for good: refused are new sockets, new processes
// (threads stay), terminal injection and reconfiguration, mode, owner,
// time, inode-flag and extended attribute changes, program starts, io_uring,
// keys, namespaces, file watches and other processes' limits; a call through
// another architecture's calling convention ends the process. Empty on
// success, else why not.
std::string InstallSyscallFilter();

}  // namespace host

#endif  // HOST_CONFINE_SYSCALL_FILTER_H_
