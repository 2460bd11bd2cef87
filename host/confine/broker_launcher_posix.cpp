/*
 * Starts the broker with posix_spawn and the current environment, and tracks it by pid. EndsWithin
 * polls waitpid without blocking and sleeps while the child still runs. If the child was never
 * reaped, the destructor leaves a detached thread blocked in waitpid, so the child is reaped
 * whenever it ends.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <thread>
#include <vector>

#include "host/confine/broker_launcher.h"
#include "platform/utf.h"

extern char** environ;

namespace host {
namespace {

class PosixBrokerProcess final : public BrokerProcess {
 public:
  explicit PosixBrokerProcess(pid_t pid) : pid_(pid) {}
  ~PosixBrokerProcess() override {
    if (ended_) return;
    // The broker ends with this process or its pipe; reap it then.
    std::thread([pid = pid_] {
      int status = 0;
      // The wait is retried only after a signal interrupts it; any other failure ends the thread.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }

  std::uint32_t Id() const override { return static_cast<std::uint32_t>(pid_); }

  bool EndsWithin(std::chrono::milliseconds wait) override {
    int status = 0;
    // Once reaped, the pid may be reused by another process, so ended_ stops the destructor from
    // waiting on it again.
    ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
    if (!ended_) std::this_thread::sleep_for(wait);
    return ended_;
  }

 private:
  pid_t pid_;
  bool ended_ = false;
};

}  // namespace

std::uint32_t CurrentProcessId() {
  return static_cast<std::uint32_t>(getpid());
}

std::unique_ptr<BrokerProcess> BrokerProcess::Start(const std::filesystem::path& program,
                                                    const std::u16string& pipeValue, std::uint32_t watched) {
  std::string path = program.string();
  std::string ipc = "--ipc=" + platform::Utf16ToUtf8(pipeValue);
  std::string proc = "--proc=" + std::to_string(watched);
  // argv[0] is the program path, and posix_spawn needs the list to end with a null pointer.
  std::vector<char*> argv{path.data(), ipc.data(), proc.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
  return std::make_unique<PosixBrokerProcess>(pid);
}

}  // namespace host
