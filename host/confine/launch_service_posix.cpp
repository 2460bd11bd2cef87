#include "host/confine/launch_service.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/confine/broker_launcher.h"

namespace host {
namespace {

// The report made empty before confinement, held by its folder so that what
// the confined process does to names cannot point the removal elsewhere.
struct MadeReport {
  int folder = -1;
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
};

MadeReport HoldMadeReport(const std::filesystem::path& report) {
  MadeReport made;
  if (report.empty()) return made;
  made.folder = open(report.parent_path().empty() ? "." : report.parent_path().c_str(),
                     O_PATH | O_DIRECTORY | O_CLOEXEC);
  made.name = report.filename().string();
  struct stat st {};
  if (made.folder >= 0 && fstatat(made.folder, made.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    made.device = st.st_dev;
    made.inode = st.st_ino;
  } else if (made.folder >= 0) {
    close(made.folder);
    made.folder = -1;
  }
  return made;
}

// A run that never wrote its report leaves no file, as without confinement.
void RemoveIfUnwritten(const MadeReport& made) {
  if (made.folder < 0) return;
  struct stat st {};
  if (fstatat(made.folder, made.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      st.st_size == 0 && st.st_dev == made.device && st.st_ino == made.inode) {
    unlinkat(made.folder, made.name.c_str(), 0);
  }
}

// The request as the user may see it: printable ASCII, bounded.
std::string Shown(std::string_view request) {
  constexpr size_t kMost = 200;
  std::string shown;
  for (const char c : request.substr(0, kMost)) shown.push_back(c >= 0x20 && c < 0x7f ? c : '?');
  if (request.size() > kMost) shown += "...";
  return shown;
}

void Refuse(std::string_view request, const char* why) {
  std::fprintf(stderr, "verilune: the broker launcher refused a request (%s): '%s'\n", why,
               Shown(request).c_str());
  std::fflush(stderr);
}

// Only interrupts the wait for a request: the host has ended.
void OnHostEnded(int) {}

// Told when the host ends by any means, even while the channel lives on.
bool WatchHost(pid_t host) {
  struct sigaction interrupt {};
  interrupt.sa_handler = &OnHostEnded;  // no SA_RESTART: the wait returns
  sigemptyset(&interrupt.sa_mask);
  return sigaction(SIGUSR1, &interrupt, nullptr) == 0 && prctl(PR_SET_PDEATHSIG, SIGUSR1) == 0 &&
         getppid() == host;
}

// A zero-length request reads as 0 bytes, as the end does; only the end
// leaves the channel hung up.
bool ChannelEnded(int channel) {
  pollfd hung{channel, POLLIN, 0};
  while (poll(&hung, 1, 0) < 0) {
    if (errno != EINTR) return true;
  }
  return (hung.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool Answer(int channel, int64_t broker) {
  char status = broker < 0 ? 'n' : 'y';
  iovec iov{&status, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  if (broker >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    const int fd = static_cast<int>(broker);
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  const bool sent = sendmsg(channel, &msg, MSG_NOSIGNAL) == 1;
  if (broker >= 0) close(static_cast<int>(broker));
  return sent;
}

}  // namespace

void ServeLaunches(int channel, const LauncherSetup& setup) {
  const MadeReport made = HoldMadeReport(setup.madeReport);
  // However the host ends (killed, hung up), the launcher ends with it, and
  // the brokers, which watch the host, with both.
  const auto host = static_cast<pid_t>(setup.host);
  const bool watching = WatchHost(host);
  const std::string broker = setup.broker.string();
  // Kept, not reaped from threads: at most kMostBrokersPerHost, and they go
  // with this process.
  std::vector<std::unique_ptr<BrokerProcess>> started;
  int attempts = 0;
  char request[4096];
  while (watching) {
    // MSG_TRUNC answers the full length, so a longer request never matches.
    const ssize_t n = recv(channel, request, sizeof request, MSG_TRUNC);
    if (n < 0 && errno == EINTR) {
      if (getppid() != host) break;
      continue;
    }
    if (n < 0 || (n == 0 && ChannelEnded(channel))) break;  // the host ended
    const std::string_view asked(request, std::min(static_cast<size_t>(n), sizeof request));
    int64_t client = -1;
    if (broker.empty() || static_cast<size_t>(n) != broker.size() || asked != broker) {
      Refuse(asked, "not the broker program");
    } else if (attempts >= kMostBrokersPerHost) {
      Refuse(asked, "too many brokers");
    } else {
      ++attempts;
      std::unique_ptr<BrokerProcess> process;
      client = LaunchBroker(setup.broker, &process, setup.host);
      if (process) started.push_back(std::move(process));
    }
    if (!Answer(channel, client)) break;
  }
  RemoveIfUnwritten(made);
  _exit(0);
}

}  // namespace host
