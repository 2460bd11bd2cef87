// The launcher (POSIX): the process forked before the host confines itself,
// which starts brokers for it with the user's full rights.
#ifndef HOST_CONFINE_LAUNCH_SERVICE_H_
#define HOST_CONFINE_LAUNCH_SERVICE_H_

#include "host/confine/confinement.h"

namespace host {

// Answers each request on `channel` with a connected broker or a refusal.
// Only a request naming `setup.broker` exactly starts it, with arguments made
// here, and at most kMostBrokersPerHost times; every other request is refused
// and said on standard error. When the host closes the channel, removes
// `setup.madeReport` if it is still the empty file that was made, and ends.
[[noreturn]] void ServeLaunches(int channel, const LauncherSetup& setup);

// Whether StartBrokerLauncher started the launcher and it has not ended.
bool BrokerLauncherRunning();

}  // namespace host

#endif  // HOST_CONFINE_LAUNCH_SERVICE_H_
