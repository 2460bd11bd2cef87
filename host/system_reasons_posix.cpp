#include "host/system_reasons.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace host {

std::string WhyFileCannotBeWritten(const std::string& path) {
  // Created only when it did not exist, and then removed again; an existing
  // file is opened without emptying it.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd >= 0) {
    close(fd);
    unlink(path.c_str());
    return {};
  }
  if (errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    close(fd);
    return {};
  }
  return std::strerror(errno);
}

bool OpenerAvailable(const std::string&) {
  const char* searchPath = std::getenv("PATH");
  if (searchPath == nullptr) return false;
  std::string_view rest(searchPath);
  for (;;) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry is the current folder.
    const std::string program =
        folder.empty() ? std::string("./xdg-open") : std::string(folder) + "/xdg-open";
    if (access(program.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace host
