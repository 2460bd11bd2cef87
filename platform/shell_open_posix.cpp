#include <chrono>

#include "platform/posix/desktop_open.h"
#include "platform/shell_open.h"
#include "platform/utf.h"

namespace platform {
namespace {

constexpr int kShellOpened = 42;
constexpr int kShellFileNotFound = 2;    // SE_ERR_FNF: no opener program
constexpr int kShellNoAssociation = 31;  // SE_ERR_NOASSOC: the opener failed

}  // namespace

int ShellOpen(const std::u16string& target, ShellOpenWait wait) {
  const bool waits = wait == ShellOpenWait::kForTheAnswer;
  const DesktopOpenResult result = waits ? OpenWithDesktop(Utf16ToUtf8(target))
                                         : OpenWithDesktop(Utf16ToUtf8(target), std::chrono::milliseconds(0));
  switch (result) {
    case DesktopOpenResult::kOpened:
      return kShellOpened;
    case DesktopOpenResult::kTimedOut:
      // Not waiting, a started opener is still running by definition.
      return waits ? kShellNoAssociation : kShellOpened;
    case DesktopOpenResult::kNotStarted:
      return kShellFileNotFound;
    case DesktopOpenResult::kFailed:
      break;
  }
  return kShellNoAssociation;
}

}  // namespace platform
