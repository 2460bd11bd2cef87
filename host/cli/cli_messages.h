// How the command line passes on the plug-in's message boxes: where each
// goes and what it says about the run's exit status.
#ifndef HOST_CLI_CLI_MESSAGES_H_
#define HOST_CLI_CLI_MESSAGES_H_

#include <cstdint>
#include <string_view>

#include "host/app/exit_status.h"

namespace host {

struct MessageRoute {
  bool toStandardOutput;  // information; otherwise a warning or an error
  ExitStatus status;      // what the message means for the exit status
};

// `text` and `type` (the MB_ bits) of one message box shown by the plug-in.
MessageRoute RouteMessage(std::string_view text, uint32_t type);
}  // namespace host

#endif  // HOST_CLI_CLI_MESSAGES_H_
