// The plug-in's one connection to the broker: obtained once per process, at
// the first brokered operation, by adopting a channel another of the maker's
// plug-ins published or by having the host launch the broker.
#ifndef PLUGIN_SANDBOX_BROKER_CLIENT_H_
#define PLUGIN_SANDBOX_BROKER_CLIENT_H_

#include <cstdint>
#include <string>

namespace sandboxbroker {

enum ConnectState : uint32_t { NotTried = 0, Connected = 1, Failed = 2 };

// Whether a brokered operation goes to the broker: sandboxed, SandboxHFT
// imported and connected. Connects at most once, and only when the first two hold.
bool UseBroker();

// Adopts the published channel, else launches the broker.
bool Connect();

// Has the host start `exeName` and keeps the channel it hands back.
bool OpenChannelViaHost(const std::u16string& exeName);

// One request and its reply. True only for status 0; whenever the broker
// answered, `result` receives its text.
bool Call(uint32_t op, const std::u16string& textA, const std::u16string& textB, const std::u16string& textC,
          std::u16string& result);

}  // namespace sandboxbroker

#endif  // PLUGIN_SANDBOX_BROKER_CLIENT_H_
