// Whether a pipe server is listening on a name, asked without connecting: a
// test that must not be the server's peer still needs to know it is up.
#ifndef TESTS_SUPPORT_PIPE_LISTENING_H_
#define TESTS_SUPPORT_PIPE_LISTENING_H_

#include <string>

namespace testing_support {

// `pipeName` as the transport takes it ("\\.\pipe\..." on every platform).
bool PipeServerListening(const std::u16string& pipeName);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_PIPE_LISTENING_H_
