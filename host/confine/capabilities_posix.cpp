/*
 * Reads the capability sets with capget and shrinks the bounding set when CAP_SETPCAP is
 * effective. It then clears the ambient set, empties the other sets with capset, and reads them
 * again to confirm none is held. Each failure returns a message naming the step, followed by the
 * errno text.
 */
#include "host/confine/capabilities.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

bool ReadCapabilities(__user_cap_data_struct (&data)[2]) {
  // Version 3 uses two 32-bit words per set, hence data[2]; pid 0 means this process.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

std::string Failed(const char* what) {
  return std::string("cannot drop capabilities (") + what + "): " + std::strerror(errno);
}

}  // namespace

std::string DropCapabilities() {
  __user_cap_data_struct data[2] = {};
  if (!ReadCapabilities(data)) return Failed("read");
  // Without CAP_SETPCAP the bounding set cannot shrink; it then only bounds
  // what an exec could regain, and no exec is possible once confined.
  if ((data[0].effective & (1u << CAP_SETPCAP)) != 0) {
    // PR_CAPBSET_READ fails past the highest capability the kernel knows, which ends the loop.
    for (int cap = 0; prctl(PR_CAPBSET_READ, cap, 0, 0, 0) >= 0; ++cap) {
      if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return Failed("bounding set");
    }
  }
  // EINVAL means the kernel has no ambient capabilities, so there is nothing to clear.
  if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
    return Failed("ambient");
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[2] = {};
  if (syscall(SYS_capset, &header, none) != 0) return Failed("set");
  if (!ReadCapabilities(data)) return Failed("read");
  for (const __user_cap_data_struct& d : data) {
    if (d.effective != 0 || d.permitted != 0 || d.inheritable != 0) {
      // capset succeeded yet a set is nonzero; EPERM gives Failed an errno to describe.
      errno = EPERM;
      return Failed("still held");
    }
  }
  return "";
}

}  // namespace host
