#include <vector>

#include "platform/posix/desktop_open.h"
#include "platform/posix/file_copy.h"
#include "platform/posix/registry.h"
#include "platform/posix/utf.h"
#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {
namespace {

namespace reg = platform::registry;

bool ReadStringValue(reg::HKEY key, const std::u16string& name, std::u16string* value) {
  uint32_t type = 0;
  uint32_t size = 0;
  if (reg::RegQueryValueEx(key, name.c_str(), &type, nullptr, &size) != reg::ERROR_SUCCESS) return false;
  if (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ) return false;
  std::vector<char16_t> buffer(size / 2 + 2, u'\0');
  uint32_t returned = size;
  if (reg::RegQueryValueEx(key, name.c_str(), &type, reinterpret_cast<uint8_t*>(buffer.data()), &returned) !=
      reg::ERROR_SUCCESS) {
    return false;
  }
  const size_t end = returned / 2 < buffer.size() ? returned / 2 : buffer.size() - 1;
  buffer[end] = u'\0';
  *value = std::u16string(buffer.data());
  return true;
}

bool CreateForWrite(const std::u16string& key, reg::HKEY* opened) {
  return reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, key.c_str(), reg::KEY_WRITE, opened, nullptr) ==
         reg::ERROR_SUCCESS;
}

// Matches the failure codes ShellExecuteW would give.
constexpr int kShellOpened = 42;
constexpr int kShellFileNotFound = 2;    // SE_ERR_FNF: no opener program
constexpr int kShellNoAssociation = 31;  // SE_ERR_NOASSOC: the opener failed

}  // namespace

bool RegReadString(const std::u16string& key, const std::u16string& name, std::u16string* value) {
  reg::HKEY opened{};
  if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, key.c_str(), reg::KEY_READ, &opened) != reg::ERROR_SUCCESS) {
    return false;
  }
  std::u16string read;
  const bool ok = ReadStringValue(opened, name, &read);
  reg::RegCloseKey(opened);
  if (ok) *value = std::move(read);
  return ok;
}

bool RegWriteString(const std::u16string& key, const std::u16string& name, const std::u16string& value) {
  reg::HKEY opened{};
  if (!CreateForWrite(key, &opened)) return false;
  const auto bytes = static_cast<uint32_t>((value.size() + 1) * sizeof(char16_t));
  const auto status = reg::RegSetValueEx(opened, name.c_str(), reg::REG_SZ,
                                         reinterpret_cast<const uint8_t*>(value.c_str()), bytes);
  reg::RegCloseKey(opened);
  return status == reg::ERROR_SUCCESS;
}

bool RegReadDword(const std::u16string& key, const std::u16string& name, uint32_t* value) {
  reg::HKEY opened{};
  if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, key.c_str(), reg::KEY_READ, &opened) != reg::ERROR_SUCCESS) {
    return false;
  }
  uint32_t type = 0;
  uint32_t data = 0;
  uint32_t size = sizeof(data);
  const auto status =
      reg::RegQueryValueEx(opened, name.c_str(), &type, reinterpret_cast<uint8_t*>(&data), &size);
  reg::RegCloseKey(opened);
  if (status != reg::ERROR_SUCCESS || type != reg::REG_DWORD) return false;
  *value = data;
  return true;
}

bool RegWriteDword(const std::u16string& key, const std::u16string& name, uint32_t value) {
  reg::HKEY opened{};
  if (!CreateForWrite(key, &opened)) return false;
  const auto status =
      reg::RegSetValueEx(opened, name.c_str(), reg::REG_DWORD, reinterpret_cast<const uint8_t*>(&value), 4);
  reg::RegCloseKey(opened);
  return status == reg::ERROR_SUCCESS;
}

int ShellOpen(const std::u16string& target) {
  switch (platform::OpenWithDesktop(platform::Utf16ToUtf8(target))) {
    case platform::DesktopOpenResult::kOpened:
      return kShellOpened;
    case platform::DesktopOpenResult::kNotStarted:
      return kShellFileNotFound;
    case platform::DesktopOpenResult::kFailed:
    case platform::DesktopOpenResult::kTimedOut:
      break;
  }
  return kShellNoAssociation;
}

// Like FILE_ATTRIBUTE_NORMAL: nothing read-only or special is carried over
// from the source, and the copy stays writable by its owner.
bool CopyFile(const std::u16string& existing, const std::u16string& target) {
  const std::string to = platform::Utf16ToUtf8(target);
  if (!platform::CopyFileReplacing(platform::Utf16ToUtf8(existing), to)) return false;
  platform::MakeOwnerWritable(to);
  return true;
}

}  // namespace sandboxbroker::direct
