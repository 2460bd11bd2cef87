// Copying a file the way CopyFileW with fail-if-exists off does.
#ifndef PLATFORM_POSIX_FILE_COPY_H_
#define PLATFORM_POSIX_FILE_COPY_H_

#include <string>

namespace platform {

// Copies the bytes of the regular file `from` to `to`, replacing what is
// there. A new target gets this user's default permissions; the source's
// own are never carried over. Neither end may be a FIFO or device.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Copies what is left of `in` to `out`; both open, neither closed here.
bool CopyOpenFile(int in, int out);

// Leaves the file writable by its owner, as FILE_ATTRIBUTE_NORMAL would.
void MakeOwnerWritable(const std::string& path);

}  // namespace platform

#endif  // PLATFORM_POSIX_FILE_COPY_H_
