// Finding the built programs and running them as child processes.
#ifndef TESTS_SUPPORT_CHILD_PROCESS_H_
#define TESTS_SUPPORT_CHILD_PROCESS_H_

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The folder of the running test executable; every deliverable is built there.
std::filesystem::path ExecutableDir();

// `name` with the platform's program suffix, in ExecutableDir().
std::filesystem::path ProgramPath(const std::string& name);

// Runs `program` with `args` (no shell) and returns its exit code, or -1 when
// it could not be started or did not exit normally.
int RunChild(const std::filesystem::path& program, const std::vector<std::string>& args);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_CHILD_PROCESS_H_
