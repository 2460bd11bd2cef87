// A plug-in of the same maker, for tests: at initialisation it puts items
// titled as listed in VERILUNE_TEST_NEIGHBOUR_ITEMS (comma-separated) into
// the maker's submenu, creating the submenu when it is the first.
#include <cstdlib>
#include <string>

#include "platform/hostapi/export.h"
#include "platform/hostapi/host_calls.h"
#include "platform/hostapi/host_error.h"
#include "platform/hostapi/module_tables.h"

namespace {

AVMenu MakerSubmenu() {
  AVMenu extensions = AVMenubarAcquireMenuByName(AVAppGetMenubar(), "Extensions");
  if (extensions == nullptr) return nullptr;
  for (ASInt32 i = 0; i < AVMenuGetNumMenuItems(extensions); ++i) {
    AVMenuItem item = AVMenuAcquireMenuItemByIndex(extensions, i);
    if (AVMenuItemGetName(item) == ASAtomFromString("Vantrel")) return AVMenuItemAcquireSubmenu(item);
    AVMenuItemRelease(item);
  }
  const ExtensionID self = hostapi::Tables().extensionId;
  AVMenu submenu = AVMenuNew("Vantrel", "VantrelSubMenu", self);
  AVMenuAddMenuItem(extensions, AVMenuItemNew("Vantrel", "Vantrel", submenu, 0, 0, 0, nullptr, self),
                    APPEND_MENUITEM);
  return submenu;
}

ASBool Init() {
  return hostapi::ContainAtBoundary<ASBool>(0, []() -> ASBool {
    AVMenu submenu = MakerSubmenu();
    if (submenu == nullptr) return 0;
    const char* list = std::getenv("VERILUNE_TEST_NEIGHBOUR_ITEMS");
    std::string titles = list != nullptr ? list : "";
    size_t begin = 0;
    while (!titles.empty()) {
      const size_t comma = titles.find(',', begin);
      const std::string title =
          titles.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
      AVMenuAddMenuItem(submenu,
                        AVMenuItemNew(title.c_str(), ("NEIGHBOUR:" + title).c_str(), nullptr, 0, 0, 0,
                                      nullptr, hostapi::Tables().extensionId),
                        APPEND_MENUITEM);
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
    return 1;
  });
}

ASBool Handshake(ASUns32, void* data) {
  return hostapi::ContainAtBoundary<ASBool>(0, [&]() -> ASBool {
    auto* handshake = static_cast<PIHandshakeDataRec*>(data);
    handshake->extensionName = ASAtomFromString("VANT_Neighbour");
    handshake->initCallback =
        ASCallbackCreate(hostapi::Tables().extensionId, reinterpret_cast<ASProc>(&Init));
    return 1;
  });
}

ASBool Setup(ASUns32, void* data) {
  return hostapi::ContainAtBoundary<ASBool>(0, [&]() -> ASBool {
    auto* setup = static_cast<PISetupDataRec*>(data);
    hostapi::AdoptSetupData(*setup);
    if (!hostapi::ImportTable(hostapi::TableId::kAcroView, 0x60000)) return 0;
    setup->handshakeCallback = &Handshake;
    return 1;
  });
}

}  // namespace

extern "C" HOSTAPI_EXPORT ASBool PlugInMain(ASUns32 appVersion, ASUns32* version, PISetupSDKProcType* setup) {
  *version = appVersion;
  *setup = &Setup;
  return 1;
}
