// A broker-form server for transport tests, kept in its own translation unit
// so the plug-in-form client can share a test with it.
#ifndef TESTS_IPC_PING_SERVER_H_
#define TESTS_IPC_PING_SERVER_H_

#include <cstdint>

#include "ipc/pipe_transport.h"

namespace testing_support {

// Serves message 6 (ping answers "pong", every other operation status 4
// with the operation's text A echoed) until the loop ends; its result.
int ServePings(ipc::PipeTransportWithMessagePump& transport);

}  // namespace testing_support

#endif  // TESTS_IPC_PING_SERVER_H_
