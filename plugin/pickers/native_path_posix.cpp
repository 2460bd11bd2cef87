#include "plugin/pickers/native_path.h"

namespace sandboxpick {

std::string NativePathFromDIPath(const char* diPath) {
  return diPath == nullptr ? std::string() : diPath;
}

}  // namespace sandboxpick
