// Reading the broker's command line: " --ipc=<pipe value> --proc=<process id>".
#ifndef BROKER_COMMAND_LINE_H_
#define BROKER_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace broker {

struct BrokerCommandLine {
  std::u16string pipeName;  // "\\.\pipe\" followed by the --ipc value
  int32_t processId = 0;    // the process whose end also ends the broker
};

// The whole command line as the platform gives it, program path included.
// Markers are literal and case-sensitive; the pipe value may hold spaces.
std::optional<BrokerCommandLine> ParseCommandLine(std::u16string_view commandLine);

// The C runtime's wide atoi: leading white space, one sign, digits up to the
// first non-digit, 0 when there are none; out-of-range values clamp to the
// 32-bit limits as the Windows runtime does.
int32_t WideAtoi(std::u16string_view text);

}  // namespace broker

#endif  // BROKER_COMMAND_LINE_H_
