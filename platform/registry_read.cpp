#include <vector>

#include "platform/registry.h"

namespace platform::reg {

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

}  // namespace platform::reg
