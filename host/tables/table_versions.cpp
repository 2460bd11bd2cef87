/*
 * Parses a comma-separated list of Name=hexversion items and applies it to a TableServer all or
 * nothing. Every item is checked first, and only then are versions set in list order. At the first
 * bad item it writes a message to error and returns false, leaving the server unchanged.
 */
#include "host/tables/table_versions.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace host {

bool ApplyTableVersions(const std::string& spec, TableServer& server, std::string* error) {
  std::vector<std::pair<hostapi::TableId, ASUns32>> changes;
  size_t begin = 0;
  // An empty spec changes nothing and returns true.
  while (begin <= spec.size() && !spec.empty()) {
    const size_t comma = spec.find(',', begin);
    const std::string item =
        spec.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    const size_t eq = item.find('=');
    const std::string name = item.substr(0, eq);
    size_t index = hostapi::kTableCount;
    for (size_t i = 0; i < hostapi::kTableCount; ++i) {
      // An unknown name leaves index at kTableCount, which is then refused.
      if (name == hostapi::kTableNames[i]) index = i;
    }
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    char* end = nullptr;
    errno = 0;
    // The value is read as base 16, so "PDMetadata=50000" gives 0x50000. A trailing comma yields
    // an empty item, and that item fails this check.
    const unsigned long long version = std::strtoull(value.c_str(), &end, 16);
    if (index == hostapi::kTableCount || value.empty() || *end != '\0' || errno != 0 ||
        version > 0xFFFFFFFFull) {
      *error = "'" + item + "' is not a table name with a hexadecimal version (such as PDMetadata=50000)";
      return false;
    }
    changes.emplace_back(static_cast<hostapi::TableId>(index), static_cast<ASUns32>(version));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  for (const auto& [id, version] : changes) server.SetTableVersion(id, version);
  return true;
}

}  // namespace host
