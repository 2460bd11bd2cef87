#include "tests/broker/policy_paths.h"

namespace policytest {

const PlatformPaths& Paths() {
  static const PlatformPaths paths{u"/home/u/.config", u"/home/u/.cache/Temp", u"/c", u"/d", false};
  return paths;
}

}  // namespace policytest
