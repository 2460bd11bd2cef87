// Seams for tests only: the connection is otherwise never reset.
#ifndef PLUGIN_SANDBOX_BROKER_CLIENT_FOR_TESTING_H_
#define PLUGIN_SANDBOX_BROKER_CLIENT_FOR_TESTING_H_

#include <cstdint>

#include "plugin/sandbox/broker_client.h"

namespace sandboxbroker::test_hooks {

// Forgets the connection state and the channel (leaving its handle open, as
// the plug-in never closes it).
void Reset();

ConnectState State();
int64_t PublishedHandle();

}  // namespace sandboxbroker::test_hooks

#endif  // PLUGIN_SANDBOX_BROKER_CLIENT_FOR_TESTING_H_
