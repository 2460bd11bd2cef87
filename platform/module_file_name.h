// The files of the modules this code runs in: the one (program or library)
// it is linked into, and the running program's.
#ifndef PLATFORM_MODULE_FILE_NAME_H_
#define PLATFORM_MODULE_FILE_NAME_H_

#include <filesystem>
#include <string>

namespace platform {

// The full path of this module's file in 8-bit text; empty when unknown, and
// on Windows also when the path does not fit MAX_PATH, rather than cut.
std::string ModuleFilePath();

// The last component of ModuleFilePath(); empty when that is.
std::string ModuleFileName();

// The running program's file, whichever module asks, in the system's own path
// form: resolved from /proc/self/exe on POSIX, the wide path of any length on
// Windows. Empty when it cannot be told.
std::filesystem::path ProgramFilePath();

}  // namespace platform

#endif  // PLATFORM_MODULE_FILE_NAME_H_
