#include "platform/registry.h"
#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {
namespace {

using platform::registry::Access;
using platform::registry::kCurrentUser;
using platform::registry::Key;
using platform::registry::kSuccess;

bool SetValue(const std::u16string& key, const std::u16string& name, uint32_t type, const void* data,
              uint32_t size) {
  Key opened;
  if (opened.Create(kCurrentUser, key, Access::kWrite) != kSuccess) return false;
  return opened.Set(name, type, data, size) == kSuccess;
}

}  // namespace

bool RegReadString(const std::u16string& key, const std::u16string& name, std::u16string* value) {
  Key opened;
  if (opened.Open(kCurrentUser, key, Access::kRead) != kSuccess) return false;
  return platform::registry::ReadString(opened, name, *value);
}

bool RegWriteString(const std::u16string& key, const std::u16string& name, const std::u16string& value) {
  return SetValue(key, name, platform::registry::kTypeSz, value.c_str(),
                  static_cast<uint32_t>((value.size() + 1) * sizeof(char16_t)));
}

// Any stored size up to four bytes is taken, as a direct RegQueryValueExW
// into a DWORD would.
bool RegReadDword(const std::u16string& key, const std::u16string& name, uint32_t* value) {
  uint32_t data = 0;
  uint32_t size = sizeof(data);
  if (!platform::registry::ReadFixed(kCurrentUser, key, name, platform::registry::kTypeDword, &data, &size))
    return false;
  *value = data;
  return true;
}

bool RegWriteDword(const std::u16string& key, const std::u16string& name, uint32_t value) {
  return SetValue(key, name, platform::registry::kTypeDword, &value, sizeof(value));
}

}  // namespace sandboxbroker::direct
