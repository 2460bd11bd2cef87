#include <windows.h>

#include <vector>

#include "tests/support/registry_fixture.h"

namespace testing_support {
namespace {

HKEY Root(int32_t hive) {
  return hive == 1 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

RegistrySandbox::RegistrySandbox() = default;
RegistrySandbox::~RegistrySandbox() = default;

bool SetRawValue(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t type,
                 std::string_view bytes) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(Root(hive), Wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // Wine ends a string value itself when the unit after the data is zero.
  std::vector<BYTE> buffer(bytes.begin(), bytes.end());
  buffer.push_back('X');
  buffer.push_back('X');
  const LONG result =
      RegSetValueExW(opened, Wide(name).c_str(), 0, type, buffer.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(opened);
  return result == ERROR_SUCCESS;
}

bool GetRawValue(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t* type,
                 std::string* bytes) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(Root(hive), Wide(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  DWORD kind = 0;
  DWORD size = 0;
  const std::wstring valueName = Wide(name);
  LONG result = RegQueryValueExW(opened, valueName.c_str(), nullptr, &kind, nullptr, &size);
  std::vector<BYTE> data(size + 1);
  if (result == ERROR_SUCCESS)
    result = RegQueryValueExW(opened, valueName.c_str(), nullptr, &kind, data.data(), &size);
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS) return false;
  *type = kind;
  bytes->assign(reinterpret_cast<const char*>(data.data()), size);
  return true;
}

bool CreateRawKey(int32_t hive, std::u16string_view key) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(Root(hive), Wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

bool RemoveRawTree(int32_t hive, std::u16string_view key) {
  const LONG result = RegDeleteTreeW(Root(hive), Wide(key).c_str());
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace testing_support
