/*
 * Starts the broker executable found beside this program, with TMPDIR, XDG_DATA_HOME and
 * VANTREL_REGISTRY_DIR set in this process's environment to point into a fresh temporary folder,
 * and passes that environment to the child. It then connects the client to the pipe named after
 * the --ipc value. Start comes first. Finish closes the client and reaps the broker, and the
 * destructor kills a broker that is still running and deletes the folder.
 */
#include "bench/broker_session.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

BrokerSession::~BrokerSession() {
  if (pid_ != 0) {
    // A broker still running is killed and then reaped through Finish, so no child is left behind.
    kill(pid_, SIGKILL);
    Finish();
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool BrokerSession::Start(const std::string& tag) {
  // Taken once: each session points TMPDIR at its own folder, gone after it.
  static const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::string pattern = (base / "vantrel-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  folder_ = pattern;
  for (const char* below : {"/data", "/tmp"}) std::filesystem::create_directory(folder_ + below);
  setenv("VANTREL_REGISTRY_DIR", (folder_ + "/registry").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  setenv("TMPDIR", (folder_ + "/tmp").c_str(), 1);

  const std::string value = "verilune bench " + std::to_string(getpid()) + " " + tag;
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "VantrelBroker");
  // The broker joins its arguments with single spaces: "--ipc=verilune",
  // "bench", ... read back as the pipe value with its spaces.
  std::vector<std::string> args{program};
  // The line is split at each space; with value "verilune bench 123 ping" the arguments are
  // "--ipc=verilune", "bench", "123", "ping", "--proc=123".
  std::string line = "--ipc=" + value + " --proc=" + std::to_string(getpid());
  for (size_t begin = 0;;) {
    const size_t space = line.find(' ', begin);
    args.push_back(line.substr(begin, space == std::string::npos ? std::string::npos : space - begin));
    if (space == std::string::npos) break;
    begin = space + 1;
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    // Resetting pid_ keeps the destructor and Finish from acting on a process that was never
    // started.
    pid_ = 0;
    return false;
  }

  const std::u16string name = u"\\\\.\\pipe\\" + std::u16string(value.begin(), value.end());
  // Up to 1,000 tries, 5 ms apart, while the broker creates its pipe; if every try fails, pid_
  // stays set so the destructor kills the broker.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const ipc::PipeHandle handle = ipc::ConnectClientPipe(name);
    if (handle != ipc::kInvalidPipe) return client_.Attach(handle);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

int BrokerSession::Finish() {
  client_.Close();
  if (pid_ == 0) return -1;
  int status = 0;
  // Waiting is retried when a signal interrupts it; any other error gives -1 with pid_ left set.
  while (waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  pid_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // strtol skips the spaces after "VmHWM:" and stops at " kB"; -1 means the file or the line was
    // not found.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace bench
