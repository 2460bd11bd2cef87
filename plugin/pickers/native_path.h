// The host's device-independent path as this system's own file name.
#ifndef PLUGIN_PICKERS_NATIVE_PATH_H_
#define PLUGIN_PICKERS_NATIVE_PATH_H_

#include <string>

namespace sandboxpick {

// Windows: "/C/Users/me/a.pdf" -> "C:\Users\me\a.pdf". POSIX: unchanged, the
// device-independent form already is the file name.
std::string NativePathFromDIPath(const char* diPath);

}  // namespace sandboxpick

#endif  // PLUGIN_PICKERS_NATIVE_PATH_H_
