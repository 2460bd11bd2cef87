#include "platform/registry.h"
#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {

namespace registry = platform::registry;

bool RegReadString(const std::u16string& key, const std::u16string& name, std::u16string* value) {
  return registry::ReadString(registry::kCurrentUser, key, name, *value);
}

bool RegWriteString(const std::u16string& key, const std::u16string& name, const std::u16string& value) {
  return registry::WriteString(registry::kCurrentUser, key, name, value);
}

// Any stored size up to four bytes is taken, as a direct RegQueryValueExW
// into a DWORD would.
bool RegReadDword(const std::u16string& key, const std::u16string& name, uint32_t* value) {
  return registry::ReadDword(registry::kCurrentUser, key, name, *value, registry::StoredSize::kUpTo);
}

bool RegWriteDword(const std::u16string& key, const std::u16string& name, uint32_t value) {
  return registry::WriteDword(registry::kCurrentUser, key, name, value);
}

}  // namespace sandboxbroker::direct
