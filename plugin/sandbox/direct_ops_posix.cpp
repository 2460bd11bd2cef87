#include "platform/posix/desktop_open.h"
#include "platform/posix/file_copy.h"
#include "platform/utf.h"
#include "plugin/sandbox/direct_ops.h"

namespace sandboxbroker::direct {
namespace {

// Matches the failure codes ShellExecuteW would give.
constexpr int kShellOpened = 42;
constexpr int kShellFileNotFound = 2;    // SE_ERR_FNF: no opener program
constexpr int kShellNoAssociation = 31;  // SE_ERR_NOASSOC: the opener failed

}  // namespace

int ShellOpen(const std::u16string& target) {
  switch (platform::OpenWithDesktop(platform::Utf16ToUtf8(target))) {
    case platform::DesktopOpenResult::kOpened:
      return kShellOpened;
    case platform::DesktopOpenResult::kNotStarted:
      return kShellFileNotFound;
    case platform::DesktopOpenResult::kFailed:
    case platform::DesktopOpenResult::kTimedOut:
      break;
  }
  return kShellNoAssociation;
}

// Like FILE_ATTRIBUTE_NORMAL: nothing read-only or special is carried over
// from the source, and the copy stays writable by its owner.
bool CopyFile(const std::u16string& existing, const std::u16string& target) {
  const std::string to = platform::Utf16ToUtf8(target);
  if (!platform::CopyFileReplacing(platform::Utf16ToUtf8(existing), to)) return false;
  platform::MakeOwnerWritable(to);
  return true;
}

}  // namespace sandboxbroker::direct
