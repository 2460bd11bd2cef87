// The plug-in's folder walk as the host must follow it to plan runs that
// check the same files in the same order: the order of a folder's entries,
// what names a PDF file, and what tells folders apart. The plug-in's own
// walk is beyond the host's layers, so these restate it; the tests hold both
// to one order.
#ifndef HOST_CLI_WALK_ORDER_H_
#define HOST_CLI_WALK_ORDER_H_

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>

namespace host {

// ASCII letter case ignored first; then the names' own code units, unsigned.
template <typename Char>
bool NameBefore(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  using Unit = std::make_unsigned_t<Char>;
  auto folded = [](Char c) {
    const Unit u = static_cast<Unit>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<Unit>(u - 'A' + 'a') : u;
  };
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const Unit x = folded(a[i]);
    const Unit y = folded(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < common; ++i) {
    const Unit x = static_cast<Unit>(a[i]);
    const Unit y = static_cast<Unit>(b[i]);
    if (x != y) return x < y;
  }
  return false;
}

// The extension (from the last dot, a leading dot not counting) is ".pdf" in
// any letter case.
inline bool HasPdfExtension(const std::filesystem::path& path) {
  const std::filesystem::path ending = path.extension();
  const auto& extension = ending.native();
  if (extension.size() != 4) return false;
  const char* pdf = ".pdf";
  for (size_t i = 0; i < 4; ++i) {
    auto c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<std::filesystem::path::value_type>(c - 'A' + 'a');
    if (c != static_cast<std::filesystem::path::value_type>(pdf[i])) return false;
  }
  return true;
}

// Device and inode on POSIX; volume serial number and file index on Windows.
struct FolderId {
  uint64_t volume = 0;
  uint64_t index = 0;
  auto operator<=>(const FolderId&) const = default;
};

// The folder `path` leads to, links followed; none when it cannot be read.
std::optional<FolderId> IdentifyFolder(const std::filesystem::path& path);

// Whether `path` itself is a symbolic link or a junction.
bool IsLink(const std::filesystem::path& path);

}  // namespace host

#endif  // HOST_CLI_WALK_ORDER_H_
