// Basic C-ABI types shared by the host and its plug-in modules.
#ifndef PLATFORM_HOSTAPI_HOST_TYPES_H_
#define PLATFORM_HOSTAPI_HOST_TYPES_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Host booleans are 16 bits wide; only those 16 bits are ever tested.
typedef uint16_t ASBool;
typedef int32_t ASInt32;
typedef uint32_t ASUns32;

// The only handshake version either side speaks (2.0).
#define HOST_HANDSHAKE_V0200 0x00020000u

// Called by the host after PlugInMain with the handshake version and the
// host's setup data; answers whether the module can be loaded.
typedef ASBool (*PISetupSDKProcType)(ASUns32 handshakeVersion, void* sdkData);

// The one symbol a plug-in module exports.
typedef ASBool (*PlugInMainProcType)(ASUns32 appHandshakeVersion, ASUns32* handshakeVersion,
                                     PISetupSDKProcType* setupProc);

#define PLUGIN_MAIN_SYMBOL "PlugInMain"

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_HOSTAPI_HOST_TYPES_H_
