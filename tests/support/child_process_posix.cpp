#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "tests/support/child_process.h"

extern char** environ;

namespace testing_support {

std::filesystem::path ExecutableDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path ProgramPath(const std::string& name) {
  return ExecutableDir() / name;
}

int RunChild(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> storage{program.string()};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, storage[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildProcess::~ChildProcess() {
  if (pid_ != 0 && !reaped_) {
    Kill();
    Wait(std::chrono::seconds(30));
  }
  if (handle_ >= 0) close(static_cast<int>(handle_));
  std::error_code ignored;
  if (!debugFile_.empty()) std::filesystem::remove(debugFile_, ignored);
}

bool ChildProcess::Start(const std::filesystem::path& program, const std::string& tail,
                         const std::filesystem::path& errorFile) {
  const std::string line = program.string() + tail;
  std::vector<std::string> storage;
  size_t begin = 0;
  for (;;) {
    const size_t space = line.find(' ', begin);
    storage.push_back(line.substr(begin, space == std::string::npos ? std::string::npos : space - begin));
    if (space == std::string::npos) break;
    begin = space + 1;
  }
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  std::string debugSetting = "VANTREL_DEBUG_OUTPUT=1";
  if (!debugFile_.empty()) envp.push_back(debugSetting.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  pid_ = static_cast<std::uint32_t>(pid);
  handle_ = syscall(SYS_pidfd_open, pid, 0);
  return handle_ >= 0;
}

bool ChildProcess::StartCapturingDebugOutput(const std::filesystem::path& program, const std::string& tail) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-debug-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  close(fd);
  debugFile_ = pattern;
  return Start(program, tail, debugFile_);
}

std::string ChildProcess::DebugText() {
  std::ifstream in(debugFile_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ == 0) return -1;
  if (reaped_) return exitCode_;
  pollfd ready{static_cast<int>(handle_), POLLIN, 0};
  int polled = 0;
  while ((polled = poll(&ready, 1, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
  }
  if (polled == 0) return kStillRunning;
  int status = 0;
  while (waitpid(static_cast<pid_t>(pid_), &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  reaped_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exitCode_;
}

void ChildProcess::Kill() {
  if (pid_ != 0 && !reaped_) kill(static_cast<pid_t>(pid_), SIGKILL);
}

}  // namespace testing_support
