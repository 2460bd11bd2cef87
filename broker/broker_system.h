// The operating-system work behind the broker's file and shell requests.
// Paths are used exactly as received; the allowlists have already passed them.
#ifndef BROKER_BROKER_SYSTEM_H_
#define BROKER_BROKER_SYSTEM_H_

#include <cstddef>
#include <string>

#include "broker/temp_end.h"

namespace broker::sys {

// The user's roaming application-data folder; empty when unknown.
std::u16string AppDataFolder();

// The folder copies may go into: on Windows the local application-data folder
// followed by "\Temp"; on POSIX the user's private temporary folder. Empty
// when unknown.
std::u16string TempFolder();

// The whole file when it is at most `maxBytes` long.
bool ReadSmallFile(const std::u16string& path, size_t maxBytes, std::string& bytes);

// Writes through "<path>.tmp" beside the file, flushed, then moved over it.
// The one folder level above `path` is created first when missing.
bool WriteFileReplacing(const std::u16string& path, const std::string& bytes);

// Files and folders both count.
bool PathExists(const std::u16string& path);

// True also when there was nothing to delete.
bool DeleteFileIfPresent(const std::u16string& path);

enum class CopyResult {
  kDone,
  kRefused,  // the destination is not a place this copy may write to
  kFailed,
};

// Copies `from` to `to`. The `inside` end must be in the temporary folder as
// opened, not only as named. A copy in replaces an existing destination. An
// export only makes a new file: nothing may be at `to`, not even a link, and
// it must land, as opened, in the user's home folder (Windows: the profile
// folder, not its application-data folders) or the temporary folder, with no
// hidden folder or file below the one it is in. POSIX also holds both ends to regular files, keeps the
// extension the request named on what is opened, and copies no more than the
// source's size at opening; a copy in on Windows is CopyFileW's. A missing
// source or folder, or any other failure, is kFailed.
CopyResult CopyWithTemp(const std::u16string& from, const std::u16string& to, TempEnd inside);
void SetNormalAttributes(const std::u16string& path);

struct ShellOpenResult {
  int rc;         // as ShellExecuteW returns it: above 32 is success
  long hrCoInit;  // the COM initialisation's result
};
ShellOpenResult ShellOpen(const std::u16string& target);

}  // namespace broker::sys

#endif  // BROKER_BROKER_SYSTEM_H_
