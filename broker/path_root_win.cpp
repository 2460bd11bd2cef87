#include "broker/path_root.h"

namespace broker {
namespace {

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

bool IsAbsolutePath(std::u16string_view text) {
  if (text.size() < 3) return false;
  if (text[1] == u':' && IsSeparator(text[2])) return IsAsciiLetter(text[0]);
  return IsSeparator(text[0]) && IsSeparator(text[1]);
}

bool HasForeignSeparator(std::u16string_view) {
  return false;
}

bool FolderNamesFoldCase() {
  return true;
}

}  // namespace broker
