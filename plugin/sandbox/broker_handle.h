// The process-wide pieces of the broker connection that belong to the OS:
// the published channel in the process environment, and handle duplication.
#ifndef PLUGIN_SANDBOX_BROKER_HANDLE_H_
#define PLUGIN_SANDBOX_BROKER_HANDLE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "ipc/pipe_transport.h"

namespace sandboxbroker {

// The environment variable's text when it holds 1 to 31 characters.
std::optional<std::u16string> ReadPublishedChannel();

// Replaces the variable's value.
void PublishChannel(const std::u16string& text);

// A duplicate, owned by this process, of the handle `value` names; the
// invalid handle when `value` is not an open pipe end of this process.
ipc::PipeHandle DuplicateChannelHandle(uint64_t value);

// Lets the program the broker starts come to the front.
void AllowAnyForegroundWindow();

}  // namespace sandboxbroker

#endif  // PLUGIN_SANDBOX_BROKER_HANDLE_H_
