#include "plugin/shell/plugin_entry.h"

#include <algorithm>

#include "platform/hostapi/host_error.h"
#include "platform/hostapi/module_tables.h"
#include "plugin/shell/host_tables.h"

namespace plugin {

ASUns32 AcceptedHandshakeVersion(ASUns32 hostVersion) {
  return std::min<ASUns32>(hostVersion, HOST_HANDSHAKE_V0200);
}

ASBool SetupSdk(ASUns32 handshakeVersion, void* sdkData) {
  return hostapi::ContainAtBoundary<ASBool>(0, [&]() -> ASBool {
    if (handshakeVersion != HOST_HANDSHAKE_V0200 || sdkData == nullptr) return 0;
    auto* setup = static_cast<PISetupDataRec*>(sdkData);
    if (setup->handshakeVersion != HOST_HANDSHAKE_V0200 || setup->coreHFT == nullptr) return 0;
    hostapi::ResetTables();
    hostapi::AdoptSetupData(*setup);
    if (!ImportRequiredTables()) return 0;
    // The handshake (extension name, lifecycle callbacks, initialisation)
    // is not offered yet: the host loads the module with its tables only.
    setup->handshakeCallback = nullptr;
    return 1;
  });
}

}  // namespace plugin
