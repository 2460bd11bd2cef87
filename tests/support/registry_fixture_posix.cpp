#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/posix/registry_store.h"
#include "tests/support/registry_fixture.h"

namespace testing_support {
namespace {

namespace reg = platform::registry_store;

reg::HKEY Root(int32_t hive) {
  return hive == 1 ? reg::HKEY_LOCAL_MACHINE : reg::HKEY_CURRENT_USER;
}

}  // namespace

RegistrySandbox::RegistrySandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-registry-XXXXXX").string();
  if (mkdtemp(pattern.data())) folder_ = pattern;
  // A folder that does not exist yet, so the first write has to make it.
  setenv("VANTREL_REGISTRY_DIR", (folder_ + "/registry").c_str(), 1);
}

RegistrySandbox::~RegistrySandbox() {
  unsetenv("VANTREL_REGISTRY_DIR");
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool SetRawValue(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t type,
                 std::string_view bytes) {
  reg::HKEY opened{};
  if (reg::RegCreateKeyEx(Root(hive), std::u16string(key).c_str(), reg::KEY_WRITE, &opened, nullptr) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  const reg::LSTATUS result =
      reg::RegSetValueEx(opened, std::u16string(name).c_str(), type,
                         reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  reg::RegCloseKey(opened);
  return result == reg::ERROR_SUCCESS;
}

bool GetRawValue(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t* type,
                 std::string* bytes) {
  reg::HKEY opened{};
  if (reg::RegOpenKeyEx(Root(hive), std::u16string(key).c_str(), reg::KEY_READ, &opened) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  const std::u16string valueName(name);
  uint32_t size = 0;
  reg::LSTATUS result = reg::RegQueryValueEx(opened, valueName.c_str(), type, nullptr, &size);
  std::vector<uint8_t> data(size + 1);
  if (result == reg::ERROR_SUCCESS)
    result = reg::RegQueryValueEx(opened, valueName.c_str(), type, data.data(), &size);
  reg::RegCloseKey(opened);
  if (result != reg::ERROR_SUCCESS) return false;
  bytes->assign(reinterpret_cast<const char*>(data.data()), size);
  return true;
}

bool CreateRawKey(int32_t hive, std::u16string_view key) {
  reg::HKEY opened{};
  if (reg::RegCreateKeyEx(Root(hive), std::u16string(key).c_str(), reg::KEY_WRITE, &opened, nullptr) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  reg::RegCloseKey(opened);
  return true;
}

bool RemoveRawTree(int32_t hive, std::u16string_view key) {
  const reg::LSTATUS result = reg::RegDeleteTree(Root(hive), std::u16string(key).c_str());
  return result == reg::ERROR_SUCCESS || result == reg::ERROR_FILE_NOT_FOUND;
}

}  // namespace testing_support
