#include "broker/broker_run.h"

#include "broker/command_line.h"
#include "broker/run_waits.h"

namespace broker {

int RunBroker(std::u16string_view commandLine) {
  const auto waits = RunWaits::Create();
  if (!waits) return 1;
  const auto parsed = ParseCommandLine(commandLine);
  if (!parsed || !waits->WatchProcess(parsed->processId)) return 1;
  const ipc::PipeHandle pipe = ipc::CreateServerPipe(parsed->pipeName);
  if (pipe == ipc::kInvalidPipe) return 1;
  if (!waits->StartService(pipe)) {
    ipc::ClosePipeHandle(pipe);
    return 1;
  }

  bool normalEnd = false;
  const ConnectOutcome outcome = waits->WaitForPeer();
  switch (outcome) {
    case ConnectOutcome::kConnected:
      normalEnd = waits->WaitWhileServing();
      break;
    case ConnectOutcome::kWatchedEnded:
      normalEnd = true;
      break;
    case ConnectOutcome::kFailed:
    case ConnectOutcome::kWaitFailed:
      break;
  }
  waits->StopWatching();
  // After a failed connect the service thread is on its way out; wait for it.
  if (!waits->ServiceEnded(outcome == ConnectOutcome::kFailed)) {
    // The service thread is still blocked on the pipe: the process ends
    // under it, with no further cleanup.
    EndProcessNow(normalEnd ? 0 : 1);
  }
  waits->JoinService();
  return normalEnd ? 0 : 1;
}

}  // namespace broker
