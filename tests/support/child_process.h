// Finding the built programs and running them as child processes.
#ifndef TESTS_SUPPORT_CHILD_PROCESS_H_
#define TESTS_SUPPORT_CHILD_PROCESS_H_

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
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

// What ChildProcess::Wait answers while the child is still running.
inline constexpr int kStillRunning = -1000;

// A child program started without waiting for it. One still running when the
// object goes is killed and reaped.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` so that its command line reads exactly the program path
  // followed by `tail` (UTF-8): on POSIX the text is cut into arguments at
  // every single space, so joining them back gives the same text. Standard
  // error goes to `errorFile` when one is named.
  bool Start(const std::filesystem::path& program, const std::string& tail,
             const std::filesystem::path& errorFile = {});

  // Starts as Start does, with the child's debugger output captured: on POSIX
  // VANTREL_DEBUG_OUTPUT is set for it and its standard error taken; on
  // Windows this process is its debugger.
  bool StartCapturingDebugOutput(const std::filesystem::path& program, const std::string& tail);
  // What the child wrote to its debugger output, each record ending in a
  // line feed; complete once Wait has seen it end.
  std::string DebugText();

  // The exit code; kStillRunning when the child has not ended within
  // `timeout`; -1 when it ended abnormally or was never started.
  int Wait(std::chrono::milliseconds timeout);
  void Kill();
  std::uint32_t pid() const { return pid_; }

 private:
  std::uint32_t pid_ = 0;
  std::intptr_t handle_ = -1;  // the process handle (Windows) or a pidfd (POSIX)
  bool reaped_ = false;
  int exitCode_ = -1;
  std::filesystem::path debugFile_;                // POSIX
  std::shared_ptr<struct DebugSession> debugger_;  // Windows
};

}  // namespace testing_support

#endif  // TESTS_SUPPORT_CHILD_PROCESS_H_
