// The system calls behind the temporary copies of document access.
#ifndef PLUGIN_CHECKER_TEMP_FILES_H_
#define PLUGIN_CHECKER_TEMP_FILES_H_

#include <string>

namespace docaccess {

// The user's temporary folder with its trailing separator, as GetTempPathA
// reports it; empty when the system cannot say. On POSIX the private
// per-user folder the broker accepts copies into.
std::string TempFolder();

unsigned long CurrentProcessId();

// Deletes `path` directly (never through the broker); the result is ignored.
void DeleteFileQuietly(const std::string& path);

}  // namespace docaccess

#endif  // PLUGIN_CHECKER_TEMP_FILES_H_
