#include <windows.h>

#include <filesystem>
#include <vector>

#include "tests/support/environment.h"

namespace testing_support {
namespace {

std::wstring Wide(const std::string& text) {
  return std::filesystem::path(text).wstring();
}

}  // namespace

// The wide functions, as the plug-in uses them; the C runtime keeps a copy
// of its own that they do not update.
std::optional<std::string> GetEnv(const std::string& name) {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetEnvironmentVariableW(Wide(name).c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  return std::filesystem::path(std::wstring(buffer.data(), length)).string();
}

void SetEnv(const std::string& name, const std::string& value) {
  SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnv(const std::string& name) {
  SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

}  // namespace testing_support
