// The temporary folder and the names made in it.
#ifndef PLATFORM_TEMP_FILES_H_
#define PLATFORM_TEMP_FILES_H_

#include <string>

namespace platform {

// The user's temporary folder with its trailing separator, as GetTempPathA
// reports it; empty when the system cannot say or, on Windows, when it does
// not fit MAX_PATH. On POSIX the private per-user folder the broker accepts
// copies into.
std::string TempFolder();

unsigned long ProcessId();

// Deletes `path` directly (never through the broker); the result is ignored.
void DeleteFileQuietly(const std::string& path);

}  // namespace platform

#endif  // PLATFORM_TEMP_FILES_H_
