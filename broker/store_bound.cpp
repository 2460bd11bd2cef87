#include "broker/store_bound.h"

#include <string>
#include <utility>
#include <vector>

#include "broker/allowlist.h"
#include "platform/registry.h"

namespace broker::store {
namespace {

using platform::registry::Access;
using platform::registry::Key;
using platform::registry::kSuccess;

// Subkey names up to 255 units plus the terminator; value names up to 16,383.
constexpr uint32_t kKeyNameUnits = 256;
constexpr uint32_t kValueNameUnits = 0x4000;

int64_t KeyBytes(size_t nameUnits) {
  return static_cast<int64_t>(2 * nameUnits + kEntryBytes);
}

int64_t ValueBytes(size_t nameUnits, uint32_t dataBytes) {
  return static_cast<int64_t>(2 * nameUnits + dataBytes + kEntryBytes);
}

struct SizedValue {
  std::u16string name;
  uint32_t bytes;
};

std::u16string Below(const std::u16string& path, const std::u16string& name) {
  return path + u"\\" + name;
}

// One hive's keys, walked with an explicit list rather than recursion: the
// POSIX store sets no depth limit, and a deep tree must not end the broker.
class Counter {
 public:
  explicit Counter(int32_t hive) : hive_(hive), valueName_(kValueNameUnits) {}

  bool Exists(const std::u16string& path) const {
    Key key;
    return key.Open(hive_, path, Access::kRead) == kSuccess;
  }

  // The values of the key at `path` and the trees of its subkeys, not the
  // key itself.
  int64_t Content(const std::u16string& path) {
    int64_t bytes = 0;
    std::vector<std::u16string> pending = {path};
    while (!pending.empty()) {
      const std::u16string at = std::move(pending.back());
      pending.pop_back();
      Key key;
      if (key.Open(hive_, at, Access::kRead) != kSuccess) continue;
      for (const SizedValue& value : Values(key)) bytes += ValueBytes(value.name.size(), value.bytes);
      for (const std::u16string& subkey : Subkeys(key)) {
        bytes += KeyBytes(subkey.size());
        pending.push_back(Below(at, subkey));
      }
    }
    return bytes;
  }

  // What merging the tree at `from` into the existing key `to` adds: a value
  // of the same name is replaced, a subkey of the same name merged into.
  int64_t Merge(const std::u16string& from, const std::u16string& to) {
    int64_t bytes = 0;
    std::vector<std::pair<std::u16string, std::u16string>> pending = {{from, to}};
    while (!pending.empty()) {
      const auto [source, destination] = std::move(pending.back());
      pending.pop_back();
      Key in, out;
      if (in.Open(hive_, source, Access::kRead) != kSuccess ||
          out.Open(hive_, destination, Access::kRead) != kSuccess) {
        continue;
      }
      for (const SizedValue& value : Values(in)) {
        bytes += ValueBytes(value.name.size(), value.bytes);
        uint32_t type = 0;
        uint32_t replaced = 0;
        if (out.Query(value.name, &type, nullptr, &replaced) == kSuccess)
          bytes -= ValueBytes(value.name.size(), replaced);
      }
      for (const std::u16string& subkey : Subkeys(in)) {
        if (Exists(Below(destination, subkey))) {
          pending.emplace_back(Below(source, subkey), Below(destination, subkey));
        } else {
          bytes += KeyBytes(subkey.size()) + Content(Below(source, subkey));
        }
      }
    }
    return bytes;
  }

  // The keys a write to `path` creates that lie in the maker subtrees.
  int64_t MissingKeys(std::u16string_view path) const {
    std::vector<std::u16string_view> parts;
    for (size_t start = 0; start <= path.size();) {
      size_t end = path.find(u'\\', start);
      if (end == std::u16string_view::npos) end = path.size();
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    std::vector<std::u16string> prefixes;
    for (const std::u16string_view part : parts)
      prefixes.push_back(prefixes.empty() ? std::u16string(part)
                                          : Below(prefixes.back(), std::u16string(part)));
    size_t existing = prefixes.size();
    while (existing > 0 && !Exists(prefixes[existing - 1])) --existing;
    int64_t bytes = 0;
    for (size_t i = existing; i < parts.size(); ++i) {
      if (IsInMakerSubtree(hive_, prefixes[i])) bytes += KeyBytes(parts[i].size());
    }
    return bytes;
  }

 private:
  std::vector<std::u16string> Subkeys(const Key& key) const {
    std::vector<std::u16string> names;
    char16_t name[kKeyNameUnits];
    for (uint32_t index = 0;; ++index) {
      uint32_t length = kKeyNameUnits;
      if (key.EnumKey(index, name, &length) != kSuccess) break;
      names.emplace_back(name, length);
    }
    return names;
  }

  std::vector<SizedValue> Values(const Key& key) {
    std::vector<SizedValue> values;
    for (uint32_t index = 0;; ++index) {
      uint32_t length = kValueNameUnits;
      uint32_t bytes = 0;
      if (key.EnumValue(index, valueName_.data(), &length, &bytes) != kSuccess) break;
      values.push_back({std::u16string(valueName_.data(), length), bytes});
    }
    return values;
  }

  int32_t hive_;
  std::vector<char16_t> valueName_;
};

}  // namespace

uint64_t Usage(int32_t hive) {
  Counter counter(hive);
  int64_t bytes = 0;
  for (const std::u16string_view subtree : MakerSubtrees(hive)) {
    const std::u16string path(subtree);
    if (!counter.Exists(path)) continue;
    bytes += KeyBytes(path.size() - (path.rfind(u'\\') + 1)) + counter.Content(path);
  }
  return static_cast<uint64_t>(bytes);
}

int64_t ValueGrowth(int32_t hive, std::u16string_view key, std::u16string_view name, uint32_t size) {
  if (!IsInMakerSubtree(hive, key)) return 0;
  Counter counter(hive);
  int64_t bytes = counter.MissingKeys(key) + ValueBytes(name.size(), size);
  Key opened;
  uint32_t type = 0;
  uint32_t replaced = 0;
  if (opened.Open(hive, key, Access::kRead) == kSuccess &&
      opened.Query(name, &type, nullptr, &replaced) == kSuccess) {
    bytes -= ValueBytes(name.size(), replaced);
  }
  return bytes;
}

int64_t CopyGrowth(int32_t hive, std::u16string_view source, std::u16string_view destination) {
  if (!IsInMakerSubtree(hive, destination)) return 0;
  Counter counter(hive);
  const std::u16string from(source);
  const std::u16string to(destination);
  const int64_t created = counter.MissingKeys(to);
  return created + (counter.Exists(to) ? counter.Merge(from, to) : counter.Content(from));
}

bool Fits(int32_t hive, int64_t growth, uint64_t maxBytes) {
  if (growth <= 0) return true;
  const uint64_t used = Usage(hive);
  return used <= maxBytes && static_cast<uint64_t>(growth) <= maxBytes - used;
}

}  // namespace broker::store
