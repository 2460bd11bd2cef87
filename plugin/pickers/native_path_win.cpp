#include "plugin/pickers/native_path.h"
#include "plugin/pickers/sandbox_pick.h"

namespace sandboxpick {

std::string NativePathFromDIPath(const char* diPath) {
  return DIPathToWindowsPath(diPath);
}

}  // namespace sandboxpick
