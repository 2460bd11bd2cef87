// The host's device-independent form of a file path, as its path objects
// report it to plug-ins.
#ifndef HOST_DI_PATH_H_
#define HOST_DI_PATH_H_

#include "platform/di_path.h"

namespace host {

using platform::DIPathFromNative;

}  // namespace host

#endif  // HOST_DI_PATH_H_
