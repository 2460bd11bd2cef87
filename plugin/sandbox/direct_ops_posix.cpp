#include "platform/posix/file_copy.h"
#include "platform/utf.h"
#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {

// Like FILE_ATTRIBUTE_NORMAL: nothing read-only or special is carried over
// from the source, and the copy stays writable by its owner.
bool CopyFile(const std::u16string& existing, const std::u16string& target) {
  const std::string to = platform::Utf16ToUtf8(target);
  if (!platform::CopyFileReplacing(platform::Utf16ToUtf8(existing), to)) return false;
  platform::MakeOwnerWritable(to);
  return true;
}

}  // namespace sandboxbroker::direct
