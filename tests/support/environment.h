// The process environment, the same way on both platforms.
#ifndef TESTS_SUPPORT_ENVIRONMENT_H_
#define TESTS_SUPPORT_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace testing_support {

std::optional<std::string> GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_ENVIRONMENT_H_
