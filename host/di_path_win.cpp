#include "host/di_path.h"

namespace host {

std::string DIPathFromNative(const std::string& path) {
  std::string di = path;
  if (di.size() >= 2 && di[1] == ':') di = "/" + di.substr(0, 1) + di.substr(2);
  for (char& c : di) {
    if (c == '\\') c = '/';
  }
  return di;
}

}  // namespace host
