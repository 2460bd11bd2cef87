// How the host and the module meet: the handshake version, setup, the
// handshake and the lifecycle callbacks it registers.
#ifndef PLUGIN_SHELL_PLUGIN_ENTRY_H_
#define PLUGIN_SHELL_PLUGIN_ENTRY_H_

#include "platform/hostapi/host_types.h"

namespace plugin {

// The name the module registers with the host.
inline constexpr char kExtensionName[] = "VANT_Verilune";

// The accepted handshake version for a host offering `hostVersion`.
ASUns32 AcceptedHandshakeVersion(ASUns32 hostVersion);

// The setup procedure handed to the host by PlugInMain: imports the required
// tables and offers the handshake.
ASBool SetupSdk(ASUns32 handshakeVersion, void* sdkData);

// Names the extension and registers the four lifecycle callbacks.
ASBool Handshake(ASUns32 handshakeVersion, void* handshakeData);

// The initialisation callback: sandbox state and diagnostics log, then the
// menu command. False when the command could not be installed.
ASBool Init();

}  // namespace plugin

#endif  // PLUGIN_SHELL_PLUGIN_ENTRY_H_
