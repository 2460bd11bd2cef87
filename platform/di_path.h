// The host's device-independent form of a file path, as its path objects
// report it to plug-ins, and this system's own file name for it.
#ifndef PLATFORM_DI_PATH_H_
#define PLATFORM_DI_PATH_H_

#include <string>

namespace platform {

// Windows: "C:\Docs\x.pdf" becomes "/C/Docs/x.pdf" and "\\server\share\x"
// becomes "//server/share/x". POSIX: the path as it is.
std::string DIPathFromNative(const std::string& path);

// Windows: "/C/Users/me/a.pdf" -> "C:\Users\me\a.pdf". POSIX: unchanged, the
// device-independent form already is the file name. Null gives empty.
std::string NativePathFromDIPath(const char* diPath);

// The Windows forms on any system, for what must speak Windows paths.
std::string DIPathFromWindowsPath(const std::string& path);
// "/C/Users/me/a.pdf" -> "C:\Users\me\a.pdf"; other texts get backslashes.
std::string WindowsPathFromDIPath(const char* diPath);

}  // namespace platform

#endif  // PLATFORM_DI_PATH_H_
