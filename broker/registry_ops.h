// The broker's registry primitives: each opens what it needs, does one thing
// and closes every key it opened. Hive 1 is HKEY_LOCAL_MACHINE, any other
// value HKEY_CURRENT_USER; key paths are used as received. Outputs are set
// only on success. Failures are the bool result alone.
#ifndef BROKER_REGISTRY_OPS_H_
#define BROKER_REGISTRY_OPS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace broker::regops {

// What the writes below may leave under the maker's keys (see
// broker/store_bound.h); a write that would pass it fails and changes
// nothing. Tests pass a smaller figure to reach it quickly.
inline constexpr uint64_t kStoreBound = platform::registry::kMaxStoreBytes;

// A value's name and, for REG_SZ and REG_EXPAND_SZ, its text (else empty).
struct NamedText {
  std::u16string name;
  std::u16string text;
  bool operator==(const NamedText&) const = default;
};

// The most UTF-16 units a listing may gather, each name and text counted
// with one terminator as the reply carries them. A listing that would pass
// it fails with `tooLarge` set, before it holds much more than the limit.
struct ListLimit {
  size_t maxUnits;
  bool tooLarge = false;
};

// Adds `units` to `used`; false (and `tooLarge`) once past the limit.
inline bool TakeUnits(ListLimit* limit, size_t& used, size_t units) {
  used += units;
  if (limit == nullptr || used <= limit->maxUnits) return true;
  limit->tooLarge = true;
  return false;
}

// REG_SZ or REG_EXPAND_SZ (unexpanded), up to the first U+0000.
bool ReadString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string& text);
// Stored as REG_SZ with its terminating U+0000; creates missing keys.
bool WriteString(int32_t hive, std::u16string_view key, std::u16string_view name, std::u16string_view text,
                 uint64_t storeBound = kStoreBound);
bool ReadDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t& value);
bool WriteDword(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t value,
                uint64_t storeBound = kStoreBound);
bool ReadQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t& value);
bool WriteQword(int32_t hive, std::u16string_view key, std::u16string_view name, uint64_t value,
                uint64_t storeBound = kStoreBound);
// True also when the value is absent, but not when the key is.
bool DeleteValue(int32_t hive, std::u16string_view key, std::u16string_view name);
// Only a key without subkeys; true also when it is absent.
bool DeleteKey(int32_t hive, std::u16string_view key);
// The key with everything below it; true also when it is absent. An empty
// path (or one of separators only) names the hive's root and always fails.
bool DeleteTree(int32_t hive, std::u16string_view key);

// A path that names no key below the root.
inline bool NamesRoot(std::u16string_view key) {
  return key.find_first_not_of(u'\\') == std::u16string_view::npos;
}
bool KeyExists(int32_t hive, std::u16string_view key);
// True when the key opens. Names of up to 255 units in the platform's
// order; the first longer name, or any error, ends the list early.
bool EnumKeys(int32_t hive, std::u16string_view key, std::vector<std::u16string>& names,
              ListLimit* limit = nullptr);
// True when the key opens. Values whose names fit 16,383 units, in the
// platform's order; the first longer name, or any error, ends the list early.
bool EnumValues(int32_t hive, std::u16string_view key, std::vector<NamedText>& values,
                ListLimit* limit = nullptr);
// Merges the source's values and subkeys into the destination, created as
// needed. A copy that would pass the bound, the broker's or the POSIX
// store's own, sets `storeFull` and leaves nothing of itself behind.
bool CopyTree(int32_t hive, std::u16string_view source, std::u16string_view destination,
              bool* storeFull = nullptr, uint64_t storeBound = kStoreBound);

}  // namespace broker::regops

#endif  // BROKER_REGISTRY_OPS_H_
