#include "tests/support/captured_run.h"

#include <fstream>
#include <sstream>

namespace testing_support {

// The platform half: runs and waits, with standard output and error sent to
// the two files.
int RunToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outFile, const std::filesystem::path& errFile);

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

CapturedRun RunCaptured(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::filesystem::path& scratch) {
  const std::filesystem::path outFile = scratch / "captured.out";
  const std::filesystem::path errFile = scratch / "captured.err";
  CapturedRun run;
  run.exitCode = RunToFiles(program, args, outFile, errFile);
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  std::error_code ignored;
  std::filesystem::remove(outFile, ignored);
  std::filesystem::remove(errFile, ignored);
  return run;
}

}  // namespace testing_support
