#include "tests/broker/policy_paths.h"

namespace policytest {

const PlatformPaths& Paths() {
  static const PlatformPaths paths{u"C:\\Users\\u\\AppData\\Roaming", u"C:\\Users\\u\\AppData\\Local\\Temp",
                                   u"C:", u"D:", true};
  return paths;
}

}  // namespace policytest
