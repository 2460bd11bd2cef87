// The file name of the module (program or library) this code is linked into.
#ifndef PLATFORM_MODULE_FILE_NAME_H_
#define PLATFORM_MODULE_FILE_NAME_H_

#include <string>

namespace platform {

// The full path of this module's file in 8-bit text; empty when unknown, and
// on Windows also when the path does not fit MAX_PATH, rather than cut.
std::string ModuleFilePath();

// The last component of ModuleFilePath(); empty when that is.
std::string ModuleFileName();

}  // namespace platform

#endif  // PLATFORM_MODULE_FILE_NAME_H_
