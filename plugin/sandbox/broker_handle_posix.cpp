#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/utf.h"
#include "plugin/sandbox/broker_handle.h"

namespace sandboxbroker {
namespace {

constexpr char kVariable[] = "VANTREL_BROKER_PIPE";

}  // namespace

// The process environment is shared by every module of the process, as on
// Windows, so another plug-in's published channel is found here too.
std::optional<std::u16string> ReadPublishedChannel() {
  const char* text = getenv(kVariable);
  if (text == nullptr) return std::nullopt;
  const std::u16string wide = platform::Utf8ToUtf16(text);
  if (wide.empty() || wide.size() > 31) return std::nullopt;
  return wide;
}

void PublishChannel(const std::u16string& text) {
  setenv(kVariable, platform::Utf16ToUtf8(text).c_str(), 1);
}

// Descriptors stand in for handles; only a socket can be the channel.
ipc::PipeHandle DuplicateChannelHandle(uint64_t value) {
  if (value > static_cast<uint64_t>(INT32_MAX)) return ipc::kInvalidPipe;
  const int fd = static_cast<int>(value);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return ipc::kInvalidPipe;
  const int duplicate = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  return duplicate < 0 ? ipc::kInvalidPipe : static_cast<ipc::PipeHandle>(duplicate);
}

void AllowAnyForegroundWindow() {}

}  // namespace sandboxbroker
