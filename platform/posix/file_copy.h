// Copying a file the way CopyFileW with fail-if-exists off does.
#ifndef PLATFORM_POSIX_FILE_COPY_H_
#define PLATFORM_POSIX_FILE_COPY_H_

#include <sys/types.h>

#include <string>

namespace platform {

// Copies the bytes of the regular file `from` to `to`, replacing what is
// there. A new target gets this user's default permissions; the source's
// own are never carried over. Neither end may be a FIFO or device; no more
// than the source's size at opening is copied.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Copies what is left of `in` to `out`, at most `maxBytes` of it; both open,
// neither closed here. Callers pass the size the source had when opened, so a
// file that grows meanwhile, or claims less than it yields, cannot fill the
// disk.
bool CopyOpenFile(int in, int out, off_t maxBytes);

// Leaves the file writable by its owner, as FILE_ATTRIBUTE_NORMAL would.
void MakeOwnerWritable(const std::string& path);

}  // namespace platform

#endif  // PLATFORM_POSIX_FILE_COPY_H_
