/*
 * Builds the typed reads and writes on top of Key, each opening its own Key that the destructor
 * closes on return. Numbers go through ReadNumber, which queries into a zeroed buffer the size of
 * the number and checks the stored type. Strings take two Query calls, size then data. Writes go
 * through WriteValue, which creates the key and its missing parents with write access and stores
 * the bytes. Each function returns false on any failing status and then leaves its output
 * untouched.
 */
#include <cstring>
#include <vector>

#include "platform/registry.h"

namespace platform::registry {
namespace {

// A value of `type` that fits `*size` bytes; `*size` becomes the stored size.
bool ReadFixed(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t type, void* data,
               uint32_t* size) {
  Key key;
  if (key.Open(hive, path, Access::kRead) != kSuccess) return false;
  uint32_t stored = 0;
  // A value of another type fails even if its bytes were read, so a four-byte REG_BINARY is not
  // taken as a DWORD; a value larger than *size fails the query.
  return key.Query(name, &stored, data, size) == kSuccess && stored == type;
}

// Read into a zeroed buffer, so a shorter stored number leaves its high bytes zero.
template <typename Number>
bool ReadNumber(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t type,
                Number& value, StoredSize rule) {
  // Zero-filled so that, under kUpTo, stored bytes 34 12 read as the DWORD 0x00001234 on a
  // little-endian machine.
  uint8_t data[sizeof(Number)] = {};
  uint32_t size = sizeof(data);
  if (!ReadFixed(hive, path, name, type, data, &size)) return false;
  // kExact rejects any stored size but sizeof(Number): a two-byte REG_DWORD fails here, while
  // kUpTo takes it.
  if (rule == StoredSize::kExact && size != sizeof(data)) return false;
  std::memcpy(&value, data, sizeof(value));
  return true;
}

bool WriteValue(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t type,
                const void* data, uint32_t size) {
  Key key;
  // Create makes every missing parent on the way, so the first write to a fresh path succeeds.
  if (key.Create(hive, path, Access::kWrite) != kSuccess) return false;
  return key.Set(name, type, data, size) == kSuccess;
}

}  // namespace

// The size first, then the data into a zeroed buffer with room for a
// terminator the stored value may lack.
bool ReadString(const Key& key, std::u16string_view name, std::u16string& text) {
  uint32_t type = 0;
  uint32_t size = 0;
  if (key.Query(name, &type, nullptr, &size) != kSuccess) return false;
  if (type != kTypeSz && type != kTypeExpandSz) return false;
  // size / 2 + 2 units: for size 7 (three units and half of one), 5 units hold the half unit plus
  // a zero terminator the value may lack.
  std::vector<char16_t> buffer(size / 2 + 2, u'\0');
  // The buffer size passed is the first reported size, not the larger buffer, so a value that grew
  // between the calls fails the second query.
  uint32_t returned = size;
  if (key.Query(name, &type, buffer.data(), &returned) != kSuccess) return false;
  // Never past the buffer, whatever size the second call reports.
  const size_t end = returned / 2 < buffer.size() ? returned / 2 : buffer.size() - 1;
  // For returned 6 the terminator goes at unit 3; a reported size past the buffer puts it at the
  // last unit.
  buffer[end] = u'\0';
  // Construction stops at the first U+0000, so an embedded null cuts the text there.
  text = std::u16string(buffer.data());
  return true;
}

bool ReadString(int32_t hive, std::u16string_view path, std::u16string_view name, std::u16string& text) {
  Key key;
  if (key.Open(hive, path, Access::kRead) != kSuccess) return false;
  return ReadString(key, name, text);
}

bool ReadDword(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t& value,
               StoredSize size) {
  return ReadNumber(hive, path, name, kTypeDword, value, size);
}

bool ReadQword(int32_t hive, std::u16string_view path, std::u16string_view name, uint64_t& value) {
  return ReadNumber(hive, path, name, kTypeQword, value, StoredSize::kExact);
}

uint32_t StringBytes(std::u16string_view text) {
  // For u"ab" this is (2 + 1) * 2 = 6 bytes.
  return static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t));
}

bool WriteString(int32_t hive, std::u16string_view path, std::u16string_view name, std::u16string_view text) {
  // The copy supplies the terminator that StringBytes counts; an embedded U+0000 is kept, since
  // the size comes from text.size() and not from c_str().
  const std::u16string terminated(text);
  return WriteValue(hive, path, name, kTypeSz, terminated.c_str(), StringBytes(text));
}

bool WriteDword(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t value) {
  return WriteValue(hive, path, name, kTypeDword, &value, sizeof(value));
}

bool WriteQword(int32_t hive, std::u16string_view path, std::u16string_view name, uint64_t value) {
  return WriteValue(hive, path, name, kTypeQword, &value, sizeof(value));
}

}  // namespace platform::registry
