// The real broker program started beside this program, in a private
// registry, application-data and temporary folder, with one client connected.
#ifndef BENCH_BROKER_SESSION_H_
#define BENCH_BROKER_SESSION_H_

#include <sys/types.h>

#include <string>

#include "ipc/pipe_transport.h"

namespace bench {

class BrokerSession {
 public:
  BrokerSession() = default;
  ~BrokerSession();
  BrokerSession(const BrokerSession&) = delete;
  BrokerSession& operator=(const BrokerSession&) = delete;

  // False when the broker could not be started or connected to.
  bool Start(const std::string& tag);
  // Closes the client and returns the broker's exit code (-1 when abnormal).
  int Finish();

  ipc::PipeTransportWithMessagePump& client() { return client_; }
  // The broker's application-data folder ($XDG_DATA_HOME).
  std::string appData() const { return folder_ + "/data"; }
  pid_t pid() const { return pid_; }

 private:
  ipc::PipeTransportWithMessagePump client_;
  pid_t pid_ = 0;
  std::string folder_;
};

// The process's peak resident set (VmHWM) in KiB; -1 when unknown.
long PeakResidentKiB(pid_t pid);

}  // namespace bench

#endif  // BENCH_BROKER_SESSION_H_
