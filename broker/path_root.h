// Whether a path is rooted the way this platform's file functions see it.
#ifndef BROKER_PATH_ROOT_H_
#define BROKER_PATH_ROOT_H_

#include <string_view>

namespace broker {

// Windows: a drive letter, colon and separator, or two leading separators
// (UNC and device forms). POSIX: a leading '/'.
bool IsAbsolutePath(std::u16string_view text);

}  // namespace broker

#endif  // BROKER_PATH_ROOT_H_
