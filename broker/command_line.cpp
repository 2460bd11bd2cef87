#include "broker/command_line.h"

#include <algorithm>
#include <limits>

#include "broker/request_text.h"

namespace broker {
namespace {

constexpr std::u16string_view kIpcMarker = u" --ipc=";
constexpr std::u16string_view kProcMarker = u" --proc=";
constexpr std::u16string_view kPipePrefix = u"\\\\.\\pipe\\";

}  // namespace

int32_t WideAtoi(std::u16string_view text) {
  return static_cast<int32_t>(std::clamp<int64_t>(ParseSigned64(text), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::optional<BrokerCommandLine> ParseCommandLine(std::u16string_view commandLine) {
  if (commandLine.size() < 7) return std::nullopt;
  const size_t ipc = commandLine.find(kIpcMarker);
  if (ipc == std::u16string_view::npos) return std::nullopt;
  const size_t valueStart = ipc + kIpcMarker.size();
  if (commandLine.size() - valueStart < kProcMarker.size()) return std::nullopt;
  const size_t proc = commandLine.find(kProcMarker, valueStart);
  if (proc == std::u16string_view::npos) return std::nullopt;

  BrokerCommandLine result;
  result.pipeName.reserve(kPipePrefix.size() + (proc - valueStart));
  result.pipeName.append(kPipePrefix);
  result.pipeName.append(commandLine.substr(valueStart, proc - valueStart));
  result.processId = WideAtoi(commandLine.substr(proc + kProcMarker.size()));
  return result;
}

}  // namespace broker
