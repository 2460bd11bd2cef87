// The host's device-independent form of a file path, as its path objects
// report it to plug-ins.
#ifndef HOST_DI_PATH_H_
#define HOST_DI_PATH_H_

#include <string>

namespace host {

// Windows: "C:\Docs\x.pdf" becomes "/C/Docs/x.pdf" and "\\server\share\x"
// becomes "//server/share/x". POSIX: the path as it is.
std::string DIPathFromNative(const std::string& path);

}  // namespace host

#endif  // HOST_DI_PATH_H_
