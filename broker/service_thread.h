// The broker's service thread: connect the pipe's one peer, then serve it
// until the receive loop ends.
#ifndef BROKER_SERVICE_THREAD_H_
#define BROKER_SERVICE_THREAD_H_

#include "ipc/pipe_transport.h"

namespace broker {

// How the service thread tells the waiting main thread how connecting went.
class StartSignals {
 public:
  virtual void Connected() = 0;
  virtual void Failed() = 0;

 protected:
  ~StartSignals() = default;
};

enum ServiceEnd : int {
  ServiceEnded = 0,          // the receive loop ended
  ServiceConnectFailed = 1,  // no peer could be connected
  ServiceInvalidHandle = 2,  // there was no pipe to serve
};

// Owns `pipe` from the call on and closes it before returning.
int ServePipe(ipc::PipeHandle pipe, StartSignals& signals);

}  // namespace broker

#endif  // BROKER_SERVICE_THREAD_H_
