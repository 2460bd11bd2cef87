#include "platform/di_path.h"

namespace platform {

std::string DIPathFromNative(const std::string& path) {
  return DIPathFromWindowsPath(path);
}

std::string NativePathFromDIPath(const char* diPath) {
  return WindowsPathFromDIPath(diPath);
}

}  // namespace platform
