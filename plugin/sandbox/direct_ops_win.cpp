#include <windows.h>

#include <shellapi.h>
// The operation keeps its own name; the Win32 macro would rename it.
#undef CopyFile

#include <vector>

#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {
namespace {

const wchar_t* W(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

bool ReadStringValue(HKEY key, const std::u16string& name, std::u16string* value) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, W(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // Room for a stored value that lacks its terminator, plus one more unit.
  std::vector<wchar_t> buffer(size / 2 + 2, L'\0');
  DWORD returned = size;
  if (RegQueryValueExW(key, W(name), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &returned) !=
      ERROR_SUCCESS) {
    return false;
  }
  const size_t end = returned / 2 < buffer.size() ? returned / 2 : buffer.size() - 1;
  buffer[end] = L'\0';
  *value = std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
  return true;
}

HKEY CreateForWrite(const std::u16string& key) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, W(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &opened, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return opened;
}

}  // namespace

bool RegReadString(const std::u16string& key, const std::u16string& name, std::u16string* value) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, W(key), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  std::u16string read;
  const bool ok = ReadStringValue(opened, name, &read);
  RegCloseKey(opened);
  if (ok) *value = std::move(read);
  return ok;
}

bool RegWriteString(const std::u16string& key, const std::u16string& name, const std::u16string& value) {
  HKEY opened = CreateForWrite(key);
  if (opened == nullptr) return false;
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(char16_t));
  const LSTATUS status =
      RegSetValueExW(opened, W(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS;
}

bool RegReadDword(const std::u16string& key, const std::u16string& name, uint32_t* value) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, W(key), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  const LSTATUS status =
      RegQueryValueExW(opened, W(name), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return false;
  *value = data;
  return true;
}

bool RegWriteDword(const std::u16string& key, const std::u16string& name, uint32_t value) {
  HKEY opened = CreateForWrite(key);
  if (opened == nullptr) return false;
  const DWORD data = value;
  const LSTATUS status =
      RegSetValueExW(opened, W(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
  RegCloseKey(opened);
  return status == ERROR_SUCCESS;
}

int ShellOpen(const std::u16string& target) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", W(target), nullptr, nullptr, SW_SHOWNORMAL);
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

bool CopyFile(const std::u16string& existing, const std::u16string& target) {
  if (!CopyFileW(W(existing), W(target), FALSE)) return false;
  SetFileAttributesW(W(target), FILE_ATTRIBUTE_NORMAL);
  return true;
}

}  // namespace sandboxbroker::direct
