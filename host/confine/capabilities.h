// Giving up the process's capabilities (POSIX), so a confined process run as
// root keeps none of root's privileges beyond owning root's files.
#ifndef HOST_CONFINE_CAPABILITIES_H_
#define HOST_CONFINE_CAPABILITIES_H_

#include <string>

namespace host {

// Empties the bounding set (when this process may), the ambient set, and the
// effective, permitted and inheritable sets. Empty on success, else why not.
std::string DropCapabilities();

}  // namespace host

#endif  // HOST_CONFINE_CAPABILITIES_H_
