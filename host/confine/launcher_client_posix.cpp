// The host's end of the broker launcher: starting it before the confinement,
// asking it for brokers, and ending it.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "host/confine/broker_launcher.h"
#include "host/confine/confinement.h"
#include "host/confine/launch_service.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The launcher's end of the pair, in the host, and the launcher; -1 when
// none runs.
int g_launcher = -1;
pid_t g_launcherPid = -1;
std::mutex g_launcherMutex;

}  // namespace

bool StartBrokerLauncher(const LauncherSetup& given) {
  LauncherSetup setup = given;
  setup.host = static_cast<std::uint32_t>(getpid());
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(pair[0]);
    close(pair[1]);
    return false;
  }
  if (pid == 0) {
    close(pair[0]);
    ServeLaunches(pair[1], setup);
  }
  close(pair[1]);
  std::lock_guard lock(g_launcherMutex);
  g_launcher = pair[0];
  g_launcherPid = pid;
  return true;
}

void EndBrokerLauncher() {
  std::lock_guard lock(g_launcherMutex);
  if (g_launcher < 0) return;
  // A shutdown reaches the launcher even while a copy of the descriptor
  // lives on in some child of this process.
  shutdown(g_launcher, SHUT_RDWR);
  close(g_launcher);
  g_launcher = -1;
  int status = 0;
  while (waitpid(g_launcherPid, &status, 0) < 0 && errno == EINTR) {
  }
  g_launcherPid = -1;
}

int64_t LaunchBrokerOutside(const fs::path& program) {
  std::lock_guard lock(g_launcherMutex);
  if (g_launcher < 0) return LaunchBroker(program);
  const std::string path = program.string();
  if (send(g_launcher, path.data(), path.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(path.size()))
    return -1;
  char status = 0;
  iovec iov{&status, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  if (recvmsg(g_launcher, &msg, MSG_CMSG_CLOEXEC) != 1 || status != 'y') return -1;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
      return fd;
    }
  }
  return -1;
}

bool BrokerLauncherRunning() {
  std::lock_guard lock(g_launcherMutex);
  return g_launcher >= 0;
}

}  // namespace host
