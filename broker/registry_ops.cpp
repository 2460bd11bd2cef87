#include "broker/registry_ops.h"

#include <vector>

#include "broker/store_bound.h"
#include "platform/registry.h"

namespace broker::regops {
namespace {

using platform::registry::Access;
using platform::registry::Key;
using platform::registry::kFileNotFound;
using platform::registry::kSuccess;

// Subkey names up to 255 units plus the terminator; value names up to 16,383.
constexpr uint32_t kKeyNameUnits = 256;
constexpr uint32_t kValueNameUnits = 0x4000;

// What a write adds under the maker's keys is counted first.
bool WithinBound(int32_t hive, std::u16string_view path, std::u16string_view name, uint32_t size,
                 uint64_t storeBound) {
  return store::Fits(hive, store::ValueGrowth(hive, path, name, size), storeBound);
}

}  // namespace

bool ReadString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string& text) {
  return platform::registry::ReadString(hive, key, name, text);
}

bool WriteString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string_view text,
                 uint64_t storeBound) {
  return WithinBound(hive, key, name, platform::registry::StringBytes(text), storeBound) &&
         platform::registry::WriteString(hive, key, name, text);
}

// The type and the size stored must both match.
bool ReadDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t& value) {
  return platform::registry::ReadDword(hive, key, name, value, platform::registry::StoredSize::kExact);
}

bool WriteDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t value,
                uint64_t storeBound) {
  return WithinBound(hive, key, name, sizeof(value), storeBound) &&
         platform::registry::WriteDword(hive, key, name, value);
}

bool ReadQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t& value) {
  return platform::registry::ReadQword(hive, key, name, value);
}

bool WriteQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t value,
                uint64_t storeBound) {
  return WithinBound(hive, key, name, sizeof(value), storeBound) &&
         platform::registry::WriteQword(hive, key, name, value);
}

bool DeleteValue(int32_t hive, std::u16string_view key, std::u16string_view name) {
  Key opened;
  if (opened.Open(hive, key, Access::kWrite) != kSuccess) return false;
  const platform::registry::Status result = opened.DeleteValue(name);
  return result == kSuccess || result == kFileNotFound;
}

bool DeleteKey(int32_t hive, std::u16string_view key) {
  const platform::registry::Status result = platform::registry::DeleteKey(hive, key);
  return result == kSuccess || result == kFileNotFound;
}

bool DeleteTree(int32_t hive, std::u16string_view key) {
  if (NamesRoot(key)) return false;
  platform::registry::Status result = kSuccess;
  {
    Key opened;
    const platform::registry::Status open = opened.Open(hive, key, Access::kAll);
    if (open == kFileNotFound) return true;
    if (open != kSuccess) return false;
    result = opened.DeleteContents();
  }
  // The tree delete empties the key; the key itself goes here.
  platform::registry::DeleteKey(hive, key);
  return result == kSuccess;
}

bool KeyExists(int32_t hive, std::u16string_view key) {
  Key opened;
  return opened.Open(hive, key, Access::kRead) == kSuccess;
}

bool EnumKeys(int32_t hive, std::u16string_view key, std::vector<std::u16string>& names, ListLimit* limit) {
  Key opened;
  if (opened.Open(hive, key, Access::kRead) != kSuccess) return false;
  std::vector<std::u16string> found;
  size_t used = 0;
  char16_t name[kKeyNameUnits];
  for (uint32_t index = 0;; ++index) {
    uint32_t length = kKeyNameUnits;
    if (opened.EnumKey(index, name, &length) != kSuccess) break;
    if (!TakeUnits(limit, used, length + 1)) return false;
    found.emplace_back(name, length);
  }
  names = std::move(found);
  return true;
}

bool EnumValues(int32_t hive, std::u16string_view key, std::vector<NamedText>& values, ListLimit* limit) {
  Key opened;
  if (opened.Open(hive, key, Access::kRead) != kSuccess) return false;
  std::vector<NamedText> found;
  size_t used = 0;
  std::vector<char16_t> name(kValueNameUnits);
  for (uint32_t index = 0;; ++index) {
    uint32_t length = kValueNameUnits;
    if (opened.EnumValue(index, name.data(), &length) != kSuccess) break;
    NamedText entry{std::u16string(name.data(), length), {}};
    platform::registry::ReadString(opened, entry.name, entry.text);  // stays empty for other types
    if (!TakeUnits(limit, used, entry.name.size() + entry.text.size() + 2)) return false;
    found.push_back(std::move(entry));
  }
  values = std::move(found);
  return true;
}

bool CopyTree(int32_t hive, std::u16string_view source, std::u16string_view destination, bool* storeFull,
              uint64_t storeBound) {
  if (storeFull) *storeFull = false;
  Key from;
  if (from.Open(hive, source, Access::kRead) != kSuccess) return false;
  if (!store::Fits(hive, store::CopyGrowth(hive, source, destination), storeBound)) {
    if (storeFull) *storeFull = true;
    return false;
  }
  const bool existed = KeyExists(hive, destination);
  platform::registry::Status status = kSuccess;
  {
    Key to;
    status = to.Create(hive, destination, Access::kAll);
    if (status == kSuccess) status = from.CopyTreeTo(to);
  }
  if (storeFull) *storeFull = status == platform::registry::kStoreFull;
  // A refused copy leaves no destination of its own making behind.
  if (status != kSuccess && !existed) platform::registry::DeleteKey(hive, destination);
  return status == kSuccess;
}

}  // namespace broker::regops
