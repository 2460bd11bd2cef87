// How this platform's file functions read a path, where that differs from
// the backslash-separated, case-folded text the checks compare.
#ifndef BROKER_PATH_ROOT_H_
#define BROKER_PATH_ROOT_H_

#include <string>
#include <string_view>

namespace broker {

// Windows: a drive letter, colon and separator, or two leading separators
// (UNC and device forms). POSIX: a leading '/'.
bool IsAbsolutePath(std::u16string_view text);

// POSIX: a backslash, which is an ordinary name character there, so a check
// that took it for a separator would compare other folders than the system
// opens. Windows: never.
bool HasForeignSeparator(std::u16string_view text);

// The form folder names compare in: Windows folds A-Z (its names are
// case-insensitive); POSIX keeps the text, as its names are case-sensitive.
std::u16string FolderForm(std::u16string_view normalized);

}  // namespace broker

#endif  // BROKER_PATH_ROOT_H_
