#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "host/broker_launcher.h"
#include "ipc/pipe_transport.h"
#include "platform/posix/utf.h"

extern char** environ;

namespace host {
namespace {

constexpr auto kServeWait = std::chrono::seconds(10);

}  // namespace

int64_t LaunchBroker(const std::filesystem::path& program) {
  const std::u16string value = FreshPipeValue();
  std::string path = program.string();
  std::string ipc = "--ipc=" + platform::Utf16ToUtf8(value);
  std::string proc = "--proc=" + std::to_string(getpid());
  std::vector<char*> argv{path.data(), ipc.data(), proc.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;

  const std::u16string name = u"\\\\.\\pipe\\" + value;
  const auto deadline = std::chrono::steady_clock::now() + kServeWait;
  PipeHandle client = kInvalidPipe;
  bool exited = false;
  while (client == kInvalidPipe && !exited && std::chrono::steady_clock::now() < deadline) {
    client = ConnectClientPipe(name);
    // Only the broker started here may answer; a squatter counts as no connect.
    if (client != kInvalidPipe && PipeServerIs(client, static_cast<std::uint32_t>(pid))) break;
    ClosePipeHandle(client);
    client = kInvalidPipe;
    int status = 0;
    exited = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!exited) {
    // The broker ends with this process or its pipe; reap it then.
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  return client == kInvalidPipe ? -1 : static_cast<int64_t>(client);
}

}  // namespace host
