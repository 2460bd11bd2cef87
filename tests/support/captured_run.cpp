#include "tests/support/captured_run.h"

#include "tests/support/file_contents.h"

namespace testing_support {

// The platform half: runs and waits, with standard output and error sent to
// the two files.
int RunToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outFile, const std::filesystem::path& errFile);

CapturedRun RunCaptured(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::filesystem::path& scratch) {
  const std::filesystem::path outFile = scratch / "captured.out";
  const std::filesystem::path errFile = scratch / "captured.err";
  CapturedRun run;
  run.exitCode = RunToFiles(program, args, outFile, errFile);
  run.out = ReadFile(outFile);
  run.err = ReadFile(errFile);
  std::error_code ignored;
  std::filesystem::remove(outFile, ignored);
  std::filesystem::remove(errFile, ignored);
  return run;
}

}  // namespace testing_support
