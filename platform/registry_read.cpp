#include <vector>

#include "platform/registry.h"

namespace platform::registry {

// The size first, then the data into a zeroed buffer with room for a
// terminator the stored value may lack.
bool ReadString(const Key& key, std::u16string_view name, std::u16string& text) {
  uint32_t type = 0;
  uint32_t size = 0;
  if (key.Query(name, &type, nullptr, &size) != kSuccess) return false;
  if (type != kTypeSz && type != kTypeExpandSz) return false;
  std::vector<char16_t> buffer(size / 2 + 2, u'\0');
  uint32_t returned = size;
  if (key.Query(name, &type, buffer.data(), &returned) != kSuccess) return false;
  // Never past the buffer, whatever size the second call reports.
  const size_t end = returned / 2 < buffer.size() ? returned / 2 : buffer.size() - 1;
  buffer[end] = u'\0';
  text = std::u16string(buffer.data());
  return true;
}

bool ReadFixed(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t type, void* data,
               uint32_t* size) {
  Key key;
  if (key.Open(hive, path, Access::kRead) != kSuccess) return false;
  uint32_t stored = 0;
  return key.Query(name, &stored, data, size) == kSuccess && stored == type;
}

}  // namespace platform::registry
