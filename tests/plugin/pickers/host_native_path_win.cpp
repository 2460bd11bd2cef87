#include "tests/plugin/pickers/host_native_path.h"

namespace testing_support {

// "/C/Docs/x.pdf" is what the host reports for C:\Docs\x.pdf.
std::string HostNativePath(const std::string& diPath) {
  std::string path = diPath;
  if (path.size() > 2 && path[0] == '/' && path[2] == '/') path = path.substr(1, 1) + ":" + path.substr(2);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace testing_support
