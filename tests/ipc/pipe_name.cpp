#include "tests/ipc/pipe_name.h"

#include "ipc/pipe_handoff.h"

namespace testing_support {

std::u16string UniquePipeName(const std::u16string& tag) {
  const std::string prefix = "\\\\.\\pipe\\verilune test " + std::to_string(ipc::CurrentProcessId()) + " ";
  return std::u16string(prefix.begin(), prefix.end()) + tag;
}

}  // namespace testing_support
