#include "broker/command_line.h"

#include <limits>

namespace broker {
namespace {

constexpr std::u16string_view kIpcMarker = u" --ipc=";
constexpr std::u16string_view kProcMarker = u" --proc=";
constexpr std::u16string_view kPipePrefix = u"\\\\.\\pipe\\";

bool IsCSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

int32_t WideAtoi(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Accumulate as a magnitude and stop growing once past the limit.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(magnitude >= kLimit ? kLimit - 1 : magnitude);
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
