// The order a folder's entries are visited in: by name as file managers list
// them, the same on every file system, so one tree always gives the same rows.
#ifndef PLUGIN_FOLDERSCAN_NAME_ORDER_H_
#define PLUGIN_FOLDERSCAN_NAME_ORDER_H_

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace folderscan {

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

}  // namespace folderscan

#endif  // PLUGIN_FOLDERSCAN_NAME_ORDER_H_
