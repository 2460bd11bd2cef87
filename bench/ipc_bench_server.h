// The broker's side of the ping benchmark, in its own translation unit
// (broker form) beside the plug-in-form client.
#ifndef BENCH_IPC_BENCH_SERVER_H_
#define BENCH_IPC_BENCH_SERVER_H_

#include "ipc/pipe_transport.h"

namespace bench {

// Answers ping with "pong" until the peer closes.
int ServePings(PipeTransportWithMessagePump& transport);

}  // namespace bench

#endif  // BENCH_IPC_BENCH_SERVER_H_
