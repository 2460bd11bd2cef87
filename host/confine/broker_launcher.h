// How the host starts the broker program for a sandboxed plug-in.
#ifndef HOST_CONFINE_BROKER_LAUNCHER_H_
#define HOST_CONFINE_BROKER_LAUNCHER_H_

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace host {

// Starts `program` with " --ipc=<fresh pipe value> --proc=<this process>",
// waits (bounded) until it serves that pipe, connects to it and answers the
// connected client end: a handle (Windows) or descriptor (POSIX) of this
// process. -1 when the program cannot be started or never serves the pipe.
int64_t LaunchBroker(const std::filesystem::path& program);

class BrokerProcess;

// As above, with " --proc=<watched>", and hands the started program (if any)
// to `started` instead of reaping it from a thread of its own. A launcher
// starting brokers for another process names that process: its brokers then
// end with it, however it ends.
int64_t LaunchBroker(const std::filesystem::path& program, std::unique_ptr<BrokerProcess>* started,
                     std::uint32_t watched);

// This process's id, as a broker's " --proc=" names it.
std::uint32_t CurrentProcessId();

// A pipe value not used before by this process.
std::u16string FreshPipeValue();

// The started broker program, one per operating system. Letting go of it
// never ends the program: the broker ends with this process or its pipe.
class BrokerProcess {
 public:
  // Null when `program` cannot be started. It watches `watched`.
  static std::unique_ptr<BrokerProcess> Start(const std::filesystem::path& program,
                                              const std::u16string& pipeValue, std::uint32_t watched);
  virtual ~BrokerProcess() = default;

  virtual std::uint32_t Id() const = 0;
  // Waits up to `wait` for the program to end; true once it has.
  virtual bool EndsWithin(std::chrono::milliseconds wait) = 0;
};

}  // namespace host

#endif  // HOST_CONFINE_BROKER_LAUNCHER_H_
