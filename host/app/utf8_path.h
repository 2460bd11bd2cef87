// The host keeps paths as UTF-8 text. A std::string given to std::filesystem
// on Windows is read in the C runtime's locale, so the host converts through
// these instead.
#ifndef HOST_APP_UTF8_PATH_H_
#define HOST_APP_UTF8_PATH_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace host

#endif  // HOST_APP_UTF8_PATH_H_
