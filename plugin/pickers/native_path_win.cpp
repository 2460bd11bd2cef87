#include "plugin/pickers/native_path.h"

#include "plugin/pickers/sandbox_pick.h"

namespace sandboxpick {

std::string PathToNativeString(ASFileSys fileSys, ASPathName path) {
  return PathToWindowsString(fileSys, path);
}

}  // namespace sandboxpick
