#include "plugin/shell/plugin_entry.h"

#include <algorithm>

namespace plugin {

ASUns32 AcceptedHandshakeVersion(ASUns32 hostVersion) {
  return std::min<ASUns32>(hostVersion, HOST_HANDSHAKE_V0200);
}

ASBool SetupSdk(ASUns32 handshakeVersion, void* sdkData) {
  if (handshakeVersion != HOST_HANDSHAKE_V0200 || sdkData == nullptr) return 0;
  // The host function tables are not importable yet, so the module declines
  // to load rather than run without them.
  return 0;
}

}  // namespace plugin
