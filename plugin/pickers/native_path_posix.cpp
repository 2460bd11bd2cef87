#include "plugin/pickers/native_path.h"

#include "platform/di_path.h"
#include "plugin/pickers/sandbox_pick.h"

namespace sandboxpick {

// The host's device-independent form already is the file name here.
std::string PathToNativeString(ASFileSys fileSys, ASPathName path) {
  return platform::NativePathFromDIPath(DIPathOf(fileSys, path).c_str());
}

}  // namespace sandboxpick
