#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include "broker/run_waits.h"
#include "broker/service_thread.h"

namespace broker {
namespace {

// An auto-reset event: a signal is consumed by the wait that sees it.
class Event {
 public:
  Event() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~Event() {
    if (fd_ >= 0) close(fd_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void Set() {
    const std::uint64_t one = 1;
    while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
  void Reset() {
    std::uint64_t count = 0;
    while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }

 private:
  int fd_;
};

// The index of the first ready descriptor; -1 when the wait failed.
int WaitAny(pollfd* fds, nfds_t count, int timeoutMs) {
  for (;;) {
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
    const int ready = poll(fds, count, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents != 0) return static_cast<int>(i);
    }
  }
}

// `ended` stands in for the thread handle a wait could otherwise use.
class PosixRunWaits final : public RunWaits, private StartSignals {
 public:
  ~PosixRunWaits() override {
    StopWatching();
    if (service_.joinable()) service_.join();
  }

  bool ok() const { return connected_.ok() && failed_.ok() && ended_.ok(); }

  bool WatchProcess(std::int32_t processId) override {
    if (processId <= 0) return false;
    watched_ = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
    return watched_ >= 0;
  }

  bool StartService(ipc::PipeHandle pipe) override {
    connected_.Reset();
    failed_.Reset();
    try {
      service_ = std::thread([this, pipe] {
        ServePipe(pipe, *this);
        ended_.Set();
      });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  ConnectOutcome WaitForPeer() override {
    pollfd fds[3] = {{connected_.fd(), POLLIN, 0}, {failed_.fd(), POLLIN, 0}, {watched_, POLLIN, 0}};
    switch (WaitAny(fds, 3, -1)) {
      case 0:
        connected_.Reset();
        return ConnectOutcome::kConnected;
      case 1:
        return ConnectOutcome::kFailed;
      case 2:
        return ConnectOutcome::kWatchedEnded;
      default:
        return ConnectOutcome::kWaitFailed;
    }
  }

  bool WaitWhileServing() override {
    pollfd fds[2] = {{watched_, POLLIN, 0}, {ended_.fd(), POLLIN, 0}};
    return WaitAny(fds, 2, -1) >= 0;
  }

  void StopWatching() override {
    if (watched_ >= 0) close(watched_);
    watched_ = -1;
  }

  bool ServiceEnded(bool wait) override {
    pollfd ended = {ended_.fd(), POLLIN, 0};
    return WaitAny(&ended, 1, wait ? -1 : 0) == 0;
  }

  void JoinService() override { service_.join(); }

 private:
  void Connected() override { connected_.Set(); }
  void Failed() override { failed_.Set(); }

  Event connected_;
  Event failed_;
  Event ended_;
  int watched_ = -1;
  std::thread service_;
};

}  // namespace

std::unique_ptr<RunWaits> RunWaits::Create() {
  std::unique_ptr<PosixRunWaits> waits(new (std::nothrow) PosixRunWaits);
  if (!waits || !waits->ok()) return nullptr;
  return waits;
}

void EndProcessNow(int exitCode) {
  std::_Exit(exitCode);
}

}  // namespace broker
