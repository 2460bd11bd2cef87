// The order a folder's entries are visited in and which of them name a PDF
// file: by name as file managers list them, the same on every file system, so
// one tree always gives the same rows. The plug-in walks by these and the
// host plans its runs by them, so both must read them from here.
#ifndef PLATFORM_FOLDER_ORDER_H_
#define PLATFORM_FOLDER_ORDER_H_

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace platform {

// ASCII letter case ignored first; then the names' own code units (bytes on
// POSIX, UTF-16 units on Windows), unsigned, break the tie, so that names
// differing only in case still have one fixed order.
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

// Whether the file name's extension (the standard library's: from the last
// dot, a leading dot not counting) is ".pdf" in any letter case.
inline bool HasPdfExtension(const std::filesystem::path& path) {
  using Char = std::filesystem::path::value_type;
  const std::filesystem::path ending = path.extension();
  const std::basic_string_view<Char> extension = ending.native();
  constexpr std::string_view kPdf = ".pdf";
  if (extension.size() != kPdf.size()) return false;
  for (size_t i = 0; i < kPdf.size(); ++i) {
    Char c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<Char>(c - 'A' + 'a');
    if (c != static_cast<Char>(kPdf[i])) return false;
  }
  return true;
}

// The names of `folder`'s entries, in the order they are visited. An error
// opening the folder leaves none; one while listing keeps what was listed
// before it. Either way `error` says so.
inline std::vector<std::filesystem::path::string_type> NamesInWalkOrder(const std::filesystem::path& folder,
                                                                        std::error_code& error) {
  std::vector<std::filesystem::path::string_type> names;
  std::filesystem::directory_iterator entries(folder, error);
  for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error))
    names.push_back(entries->path().filename().native());
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return NameBefore<std::filesystem::path::value_type>(a, b); });
  return names;
}

}  // namespace platform

#endif  // PLATFORM_FOLDER_ORDER_H_
