// What the broker's main thread waits on while it runs: the service thread's
// start signals, the service thread's end, and the process it watches.
#ifndef BROKER_RUN_WAITS_H_
#define BROKER_RUN_WAITS_H_

#include <cstdint>
#include <memory>

#include "ipc/pipe_transport.h"

namespace broker {

enum class ConnectOutcome { kConnected, kFailed, kWaitFailed, kWatchedEnded };

// Owns every handle of one run: the events, the watch on the served process
// and the service thread. Whatever is still open closes with it.
class RunWaits {
 public:
  // Null when the events could not be made.
  static std::unique_ptr<RunWaits> Create();
  virtual ~RunWaits() = default;

  // False when the process cannot be watched (gone, or not ours to see).
  virtual bool WatchProcess(std::int32_t processId) = 0;
  // Runs ServePipe on `pipe` in the service thread. The pipe belongs to
  // the thread once this returns true; on false the caller still owns it.
  virtual bool StartService(ipc::PipeHandle pipe) = 0;

  // Also wakes when the watched process ends, so a broker whose peer never
  // comes does not outlive the process it serves.
  virtual ConnectOutcome WaitForPeer() = 0;
  // True when the watched process or the service thread ended; false when
  // the wait itself failed.
  virtual bool WaitWhileServing() = 0;
  virtual void StopWatching() = 0;
  // Whether the service thread has ended; with `wait`, until it has.
  virtual bool ServiceEnded(bool wait) = 0;
  // After ServiceEnded returned true.
  virtual void JoinService() = 0;
};

// Ends the process at once: no destructors, no waiting for other threads.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace broker

#endif  // BROKER_RUN_WAITS_H_
