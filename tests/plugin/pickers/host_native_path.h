// The path a user picks in the host's dialog that the host reports with the
// device-independent text `diPath`.
#ifndef TESTS_PLUGIN_PICKERS_HOST_NATIVE_PATH_H_
#define TESTS_PLUGIN_PICKERS_HOST_NATIVE_PATH_H_

#include <string>

namespace testing_support {

std::string HostNativePath(const std::string& diPath);

}  // namespace testing_support

#endif  // TESTS_PLUGIN_PICKERS_HOST_NATIVE_PATH_H_
