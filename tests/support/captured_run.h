// Runs a program to its end with its standard output and error captured.
#ifndef TESTS_SUPPORT_CAPTURED_RUN_H_
#define TESTS_SUPPORT_CAPTURED_RUN_H_

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct CapturedRun {
  int exitCode = -1;  // -1 when it could not be started or did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` (UTF-8, no shell), its standard input empty.
// Captures go through files in `scratch`.
CapturedRun RunCaptured(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::filesystem::path& scratch);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_CAPTURED_RUN_H_
