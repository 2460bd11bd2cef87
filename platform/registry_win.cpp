/*
 * Implements Key and DeleteKey over the Win32 W registry calls, mapping hives to the predefined
 * roots and Access to KEY_READ, KEY_WRITE or KEY_ALL_ACCESS. Names are copied into null-terminated
 * wide strings, and the HKEY is kept in handle_ as an integer. open_ records whether Open or
 * Create succeeded, so the destructor closes only real handles. Query, EnumKey and EnumValue stage
 * sizes in DWORDs and copy them back out after the call, whatever its status.
 */
#include <windows.h>

#include "platform/registry.h"

namespace platform::registry {
namespace {

HKEY Root(int32_t hive) {
  return hive == kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

REGSAM Sam(Access access) {
  switch (access) {
    case Access::kRead:
      return KEY_READ;
    case Access::kWrite:
      return KEY_WRITE;
    case Access::kAll:
      break;
  }
  return KEY_ALL_ACCESS;
}

// Null-terminated for the W calls; wchar_t is UTF-16 here.
std::wstring Wide(std::u16string_view text) {
  // Copies unit by unit; each char16_t becomes a wchar_t of the same width, and c_str() supplies
  // the terminator the W calls read to.
  return std::wstring(text.begin(), text.end());
}

HKEY AsHkey(uintptr_t handle) {
  // Reverses the reinterpret_cast that Open and Create apply to the HKEY.
  return reinterpret_cast<HKEY>(handle);
}

}  // namespace

Key::~Key() {
  if (open_) RegCloseKey(AsHkey(handle_));
}

Status Key::Open(int32_t hive, std::u16string_view path, Access access) {
  HKEY key = nullptr;
  // handle_ is kept even on failure, but open_ stays false, so the destructor never closes it.
  const LONG status = RegOpenKeyExW(Root(hive), Wide(path).c_str(), 0, Sam(access), &key);
  open_ = status == ERROR_SUCCESS;
  handle_ = reinterpret_cast<uintptr_t>(key);
  return status;
}

Status Key::Create(int32_t hive, std::u16string_view path, Access access) {
  HKEY key = nullptr;
  // REG_OPTION_NON_VOLATILE keeps the key across restarts; the null class, security and
  // disposition arguments take the defaults.
  const LONG status = RegCreateKeyExW(Root(hive), Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      Sam(access), nullptr, &key, nullptr);
  open_ = status == ERROR_SUCCESS;
  handle_ = reinterpret_cast<uintptr_t>(key);
  return status;
}

Status Key::Query(std::u16string_view name, uint32_t* type, void* data, uint32_t* size) const {
  DWORD typeOut = 0;
  // *size is read before the call, so size must not be null; type and size are written back on
  // every status, so a too-small buffer still learns the size it needs.
  DWORD sizeOut = *size;
  const LONG status = RegQueryValueExW(AsHkey(handle_), Wide(name).c_str(), nullptr, &typeOut,
                                       static_cast<BYTE*>(data), &sizeOut);
  *type = typeOut;
  *size = sizeOut;
  return status;
}

Status Key::Set(std::u16string_view name, uint32_t type, const void* data, uint32_t size) const {
  return RegSetValueExW(AsHkey(handle_), Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

Status Key::DeleteValue(std::u16string_view name) const {
  return RegDeleteValueW(AsHkey(handle_), Wide(name).c_str());
}

Status Key::DeleteContents() const {
  // A null subkey clears this key's values and subkeys and keeps the key itself.
  return RegDeleteTreeW(AsHkey(handle_), nullptr);
}

Status Key::EnumKey(uint32_t index, char16_t* name, uint32_t* length) const {
  // units goes in as the buffer's capacity in units and comes back as the name's length.
  DWORD units = *length;
  const LONG status = RegEnumKeyExW(AsHkey(handle_), index, reinterpret_cast<wchar_t*>(name), &units, nullptr,
                                    nullptr, nullptr, nullptr);
  *length = units;
  return status;
}

Status Key::EnumValue(uint32_t index, char16_t* name, uint32_t* length, uint32_t* dataSize) const {
  DWORD units = *length;
  // The data size is fetched only when the caller passed dataSize; type and data are never
  // fetched.
  DWORD bytes = 0;
  const LONG status = RegEnumValueW(AsHkey(handle_), index, reinterpret_cast<wchar_t*>(name), &units, nullptr,
                                    nullptr, nullptr, dataSize ? &bytes : nullptr);
  *length = units;
  if (dataSize) *dataSize = bytes;
  return status;
}

Status Key::CopyTreeTo(const Key& destination) const {
  // A null subkey copies this key itself into the destination.
  return RegCopyTreeW(AsHkey(handle_), nullptr, AsHkey(destination.handle_));
}

Status DeleteKey(int32_t hive, std::u16string_view path) {
  // The path is relative to the hive root; RegDeleteKeyW fails on a key that has subkeys.
  return RegDeleteKeyW(Root(hive), Wide(path).c_str());
}

}  // namespace platform::registry
