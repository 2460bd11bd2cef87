#include "tests/plugin/pickers/host_native_path.h"

namespace testing_support {

// The host's device-independent text of a POSIX path is the path itself.
std::string HostNativePath(const std::string& diPath) {
  return diPath;
}

}  // namespace testing_support
