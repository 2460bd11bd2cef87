// The module's only export.
#include "platform/hostapi/export.h"
#include "platform/hostapi/host_types.h"
#include "plugin/shell/plugin_entry.h"

extern "C" HOSTAPI_EXPORT ASBool PlugInMain(ASUns32 appHandshakeVersion, ASUns32* handshakeVersion,
                                            PISetupSDKProcType* setupProc) {
  if (handshakeVersion == nullptr || setupProc == nullptr) return 0;
  *handshakeVersion = plugin::AcceptedHandshakeVersion(appHandshakeVersion);
  *setupProc = &plugin::SetupSdk;
  return 1;
}
