#include "broker/path_root.h"

namespace broker {

// A backslash is an ordinary character to the POSIX file functions, so it
// never roots a path here.
bool IsAbsolutePath(std::u16string_view text) {
  return !text.empty() && text.front() == u'/';
}

}  // namespace broker
