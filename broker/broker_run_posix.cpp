#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include "broker/broker_run.h"
#include "broker/command_line.h"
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

// The events the two threads share; `ended` stands in for the thread handle.
struct StartContext {
  Event connected;
  Event failed;
  Event ended;
};

struct ThreadParam {
  StartContext* context;
  PipeHandle pipe;
};

class EventSignals final : public StartSignals {
 public:
  explicit EventSignals(StartContext& context) : context_(context) {}
  void Connected() override { context_.connected.Set(); }
  void Failed() override { context_.failed.Set(); }

 private:
  StartContext& context_;
};

void ServiceThread(ThreadParam* param) {
  EventSignals signals(*param->context);
  ServePipe(param->pipe, signals);
  param->context->ended.Set();
}

int OpenProcessWatch(int32_t pid) {
  if (pid <= 0) return -1;
  return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
}

// The index of the first ready descriptor; -1 when the wait failed.
int WaitAny(pollfd* fds, nfds_t count) {
  for (;;) {
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
    const int ready = poll(fds, count, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents != 0) return static_cast<int>(i);
    }
  }
}

enum class ConnectOutcome { kConnected, kFailed, kWaitFailed, kWatchedEnded };

// Also wakes when the watched process ends, so a broker whose peer never
// comes does not outlive the process it serves.
ConnectOutcome WaitForPeer(StartContext& context, int watched) {
  pollfd fds[3] = {
      {context.connected.fd(), POLLIN, 0}, {context.failed.fd(), POLLIN, 0}, {watched, POLLIN, 0}};
  switch (WaitAny(fds, 3)) {
    case 0:
      context.connected.Reset();
      return ConnectOutcome::kConnected;
    case 1:
      return ConnectOutcome::kFailed;
    case 2:
      return ConnectOutcome::kWatchedEnded;
    default:
      return ConnectOutcome::kWaitFailed;
  }
}

bool WaitWhileServing(StartContext& context, int watched) {
  pollfd fds[2] = {{watched, POLLIN, 0}, {context.ended.fd(), POLLIN, 0}};
  return WaitAny(fds, 2) >= 0;
}

}  // namespace

int RunBroker(std::u16string_view commandLine) {
  auto* context = new (std::nothrow) StartContext;
  if (!context || !context->connected.ok() || !context->failed.ok() || !context->ended.ok()) {
    delete context;
    return 1;
  }
  const auto parsed = ParseCommandLine(commandLine);
  const int watched = parsed ? OpenProcessWatch(parsed->processId) : -1;
  if (watched < 0) {
    delete context;
    return 1;
  }
  const PipeHandle pipe = CreateServerPipe(parsed->pipeName);
  if (pipe == kInvalidPipe) {
    close(watched);
    delete context;
    return 1;
  }
  auto* param = new (std::nothrow) ThreadParam{context, pipe};
  if (!param) {
    ClosePipeHandle(pipe);
    close(watched);
    delete context;
    return 1;
  }
  context->connected.Reset();
  context->failed.Reset();
  std::thread service;
  try {
    service = std::thread(ServiceThread, param);
  } catch (const std::system_error&) {
    ClosePipeHandle(pipe);
    close(watched);
    delete param;
    delete context;
    return 1;
  }

  bool normalEnd = false;
  const ConnectOutcome outcome = WaitForPeer(*context, watched);
  switch (outcome) {
    case ConnectOutcome::kConnected:
      normalEnd = WaitWhileServing(*context, watched);
      break;
    case ConnectOutcome::kWatchedEnded:
      normalEnd = true;
      break;
    case ConnectOutcome::kFailed:
    case ConnectOutcome::kWaitFailed:
      break;
  }
  close(watched);
  pollfd ended = {context->ended.fd(), POLLIN, 0};
  // After a failed connect the thread is on its way out; wait for it then.
  if (outcome != ConnectOutcome::kFailed && poll(&ended, 1, 0) != 1) {
    // The service thread is still blocked on the pipe: the process ends
    // under it, with no further cleanup.
    std::_Exit(normalEnd ? 0 : 1);
  }
  service.join();
  delete param;
  delete context;
  return normalEnd ? 0 : 1;
}

}  // namespace broker
