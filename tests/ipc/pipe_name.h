// Pipe names private to one test run.
#ifndef TESTS_IPC_PIPE_NAME_H_
#define TESTS_IPC_PIPE_NAME_H_

#include <string>

namespace testing_support {

// "\\.\pipe\verilune test <process id> <tag>": a space in every name.
std::u16string UniquePipeName(const std::u16string& tag);

}  // namespace testing_support

#endif  // TESTS_IPC_PIPE_NAME_H_
