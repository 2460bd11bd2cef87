#include "host/di_path.h"

namespace host {

std::string DIPathFromNative(const std::string& path) {
  return path;
}

}  // namespace host
