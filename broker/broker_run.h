// The broker's life from its command line to its exit code.
#ifndef BROKER_BROKER_RUN_H_
#define BROKER_BROKER_RUN_H_

#include <string_view>

namespace broker {

// Exit code 0 after serving a peer, 1 when the broker could not start.
int RunBroker(std::u16string_view commandLine);

}  // namespace broker

#endif  // BROKER_BROKER_RUN_H_
