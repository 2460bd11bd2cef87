#include "host/cli/report_opener.h"

#include "platform/shell_open.h"
#include "platform/utf.h"

namespace host {

bool OpenReport(const std::string& path) {
  // Above 32 is success, as ShellExecuteW answers.
  constexpr int kShellOpened = 32;
  return platform::ShellOpen(platform::Utf8ToUtf16(path), platform::ShellOpenWait::kForTheAnswer) >
         kShellOpened;
}

}  // namespace host
