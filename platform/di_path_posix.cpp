#include "platform/di_path.h"

namespace platform {

std::string DIPathFromNative(const std::string& path) {
  return path;
}

std::string NativePathFromDIPath(const char* diPath) {
  return diPath == nullptr ? std::string() : diPath;
}

}  // namespace platform
