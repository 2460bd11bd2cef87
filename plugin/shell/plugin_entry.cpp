#include "plugin/shell/plugin_entry.h"

#include <algorithm>

#include "platform/hostapi/host_calls.h"
#include "platform/hostapi/host_error.h"
#include "platform/hostapi/module_tables.h"
#include "plugin/sandbox/sandbox_env.h"
#include "plugin/shell/host_tables.h"
#include "plugin/shell/plugin_menu.h"

namespace plugin {
namespace {

// Every import happens in setup, and the module exports no table of its own;
// unloading leaves the menu item and everything else in place.
ASBool ExportHFTs() {
  return 1;
}
ASBool ImportReplaceAndRegister() {
  return 1;
}
ASBool Unload() {
  return 1;
}

template <typename Proc>
ASCallback MakeCallback(Proc proc) {
  return ASCallbackCreate(hostapi::Tables().extensionId, reinterpret_cast<ASProc>(proc));
}

}  // namespace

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
    setup->handshakeCallback = &Handshake;
    return 1;
  });
}

ASBool Handshake(ASUns32 handshakeVersion, void* handshakeData) {
  return hostapi::ContainAtBoundary<ASBool>(0, [&]() -> ASBool {
    if (handshakeVersion != HOST_HANDSHAKE_V0200 || handshakeData == nullptr) return 0;
    auto* data = static_cast<PIHandshakeDataRec*>(handshakeData);
    data->extensionName = ASAtomFromString(kExtensionName);
    data->exportHFTsCallback = MakeCallback<PIExportHFTsProcType>(&ExportHFTs);
    data->importReplaceAndRegisterCallback =
        MakeCallback<PIImportReplaceAndRegisterProcType>(&ImportReplaceAndRegister);
    data->initCallback = MakeCallback<PIInitProcType>(&Init);
    data->unloadCallback = MakeCallback<PIUnloadProcType>(&Unload);
    return 1;
  });
}

ASBool Init() {
  return hostapi::ContainAtBoundary<ASBool>(0, []() -> ASBool {
    sandboxenv::Initialize();
    return InstallMenu() ? 1 : 0;
  });
}

}  // namespace plugin
