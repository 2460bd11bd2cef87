// File system paths to and from UTF-8, the host's own form of a path. On
// Windows a std::string converts through the ANSI code page instead.
#ifndef TESTS_SUPPORT_UTF8_PATH_H_
#define TESTS_SUPPORT_UTF8_PATH_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace testing_support

#endif  // TESTS_SUPPORT_UTF8_PATH_H_
