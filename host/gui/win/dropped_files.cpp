/*
 * Copies each path of a shell drop out of the HDROP, converts it to UTF-8, and skips entries that
 * report a length of zero.
 */
#include "host/gui/win/dropped_files.h"

#include "host/gui/win/wide_text.h"

namespace host::gui {

std::vector<std::string> DroppedPaths(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    // The buffer has room for the terminator; the resize then trims the string to the count
    // actually copied.
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
    paths.push_back(Narrow(path));
  }
  return paths;
}

}  // namespace host::gui
