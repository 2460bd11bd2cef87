#include "platform/di_path.h"

namespace platform {

std::string DIPathFromWindowsPath(const std::string& path) {
  std::string di = path;
  // "C:rest" becomes "/Crest" in place: "/" + di.substr(...) trips GCC 12's
  // -Wrestrict with fortified builds (a known false positive).
  if (di.size() >= 2 && di[1] == ':') {
    di[1] = di[0];
    di[0] = '/';
  }
  for (char& c : di) {
    if (c == '\\') c = '/';
  }
  return di;
}

std::string WindowsPathFromDIPath(const char* diPath) {
  if (diPath == nullptr || diPath[0] == '\0') return std::string();
  std::string path = diPath;
  if (path.size() > 3 && path[0] == '/' && path[2] == '/')
    path = std::string(1, path[1]) + ":\\" + path.substr(3);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace platform
