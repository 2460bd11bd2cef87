// The bound on what the broker writes under the maker's keys. A confined
// module reaches the settings only through the broker, so the broker counts
// what is there before each write that would add to it. The count is taken
// through the registry's own calls, so it is the same for the Win32 registry
// and the POSIX store.
#ifndef BROKER_STORE_BOUND_H_
#define BROKER_STORE_BOUND_H_

#include <cstdint>
#include <string_view>

namespace broker::store {

// Besides its name (two bytes a unit) and, for a value, its data, each key
// and value counts this much, about what a hive spends to record one: a
// flood of empty keys or values is bounded as a few large values are.
inline constexpr uint64_t kEntryBytes = 64;

// What the hive's maker subtrees hold now, their own keys included.
uint64_t Usage(int32_t hive);

// What storing `size` bytes as the value `name` of `key` would add to Usage,
// the keys it creates included; negative when it replaces a larger value.
// Nothing outside the maker subtrees counts.
int64_t ValueGrowth(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t size);

// What merging the values and subkeys of `source` into `destination`,
// created as needed, would add to Usage. Exact for two disjoint trees; a copy
// into a key that holds its source reads what it writes and is refused before
// it gets here.
int64_t CopyGrowth(int32_t hive, std::u16string_view source, std::u16string_view destination);

// Whether a write that adds `growth` keeps the maker subtrees within
// `maxBytes`. One that adds nothing always does, so full settings can still
// be rewritten in place or trimmed.
bool Fits(int32_t hive, int64_t growth, uint64_t maxBytes);

}  // namespace broker::store

#endif  // BROKER_STORE_BOUND_H_
