// How the host and the module meet: the handshake version and setup.
#ifndef PLUGIN_SHELL_PLUGIN_ENTRY_H_
#define PLUGIN_SHELL_PLUGIN_ENTRY_H_

#include "platform/hostapi/host_types.h"

namespace plugin {

// The accepted handshake version for a host offering `hostVersion`.
ASUns32 AcceptedHandshakeVersion(ASUns32 hostVersion);

// The setup procedure handed to the host by PlugInMain.
ASBool SetupSdk(ASUns32 handshakeVersion, void* sdkData);

}  // namespace plugin

#endif  // PLUGIN_SHELL_PLUGIN_ENTRY_H_
