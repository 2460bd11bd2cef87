// How the command line passes on the plug-in's message boxes: where each
// goes and what it says about the run's exit status.
#ifndef HOST_CLI_CLI_MESSAGES_H_
#define HOST_CLI_CLI_MESSAGES_H_

#include <cstdint>
#include <string_view>

namespace host {

enum ExitStatus : int { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

struct MessageRoute {
  bool toStandardOutput;  // information; otherwise a warning or an error
  ExitStatus status;      // what the message means for the exit status
};

// `text` and `type` (the MB_ bits) of one message box shown by the plug-in.
MessageRoute RouteMessage(std::string_view text, uint32_t type);

// The exit status of a run whose messages called for `a` and `b`: usage
// outranks failure, failure outranks success.
inline ExitStatus Worse(ExitStatus a, ExitStatus b) {
  return a > b ? a : b;
}

}  // namespace host

#endif  // HOST_CLI_CLI_MESSAGES_H_
