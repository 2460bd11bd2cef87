#include <fstream>
#include <string>

#include "tests/support/pipe_listening.h"

namespace testing_support {

// The transport binds the UTF-8 name in the abstract namespace, which the
// kernel lists with a leading '@'.
bool PipeServerListening(const std::u16string& pipeName) {
  std::string wanted = "@";
  for (const char16_t c : pipeName) wanted.push_back(static_cast<char>(c));  // test names are ASCII
  std::ifstream sockets("/proc/net/unix");
  std::string line;
  while (std::getline(sockets, line)) {
    if (line.size() >= wanted.size() &&
        line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0 &&
        line[line.size() - wanted.size() - 1] == ' ') {
      return true;
    }
  }
  return false;
}

}  // namespace testing_support
