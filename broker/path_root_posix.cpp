#include "broker/path_root.h"

namespace broker {

// A backslash is an ordinary character to the POSIX file functions, so it
// never roots a path here.
bool IsAbsolutePath(std::u16string_view text) {
  return !text.empty() && text.front() == u'/';
}

bool HasForeignSeparator(std::u16string_view text) {
  return text.find(u'\\') != std::u16string_view::npos;
}

bool FolderNamesFoldCase() {
  return false;
}

}  // namespace broker
