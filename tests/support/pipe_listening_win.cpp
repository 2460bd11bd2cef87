#include <windows.h>

#include <string>

#include "tests/support/pipe_listening.h"

namespace testing_support {

// An instance waiting for a client satisfies the wait at once; a name nobody
// serves fails at once.
bool PipeServerListening(const std::u16string& pipeName) {
  const std::wstring name(pipeName.begin(), pipeName.end());
  return WaitNamedPipeW(name.c_str(), 1) != 0;
}

}  // namespace testing_support
