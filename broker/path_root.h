// How this platform's file functions read a path, where that differs from
// the backslash-separated, case-folded text the checks compare.
#ifndef BROKER_PATH_ROOT_H_
#define BROKER_PATH_ROOT_H_

#include <string_view>

namespace broker {

// Windows: a drive letter, colon and separator, or two leading separators
// (UNC and device forms). POSIX: a leading '/'.
bool IsAbsolutePath(std::u16string_view text);

// POSIX: a backslash, which is an ordinary name character there, so a check
// that took it for a separator would compare other folders than the system
// opens. Windows: never.
bool HasForeignSeparator(std::u16string_view text);

// Whether folder names compare with A-Z folded: on Windows (its names are
// case-insensitive), not on POSIX (its names are case-sensitive).
bool FolderNamesFoldCase();

}  // namespace broker

#endif  // BROKER_PATH_ROOT_H_
