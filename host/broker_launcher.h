// How the host starts the broker program for a sandboxed plug-in.
#ifndef HOST_BROKER_LAUNCHER_H_
#define HOST_BROKER_LAUNCHER_H_

#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

// Starts `program` with " --ipc=<fresh pipe value> --proc=<this process>",
// waits (bounded) until it serves that pipe, connects to it and answers the
// connected client end: a handle (Windows) or descriptor (POSIX) of this
// process. -1 when the program cannot be started or never serves the pipe.
int64_t LaunchBroker(const std::filesystem::path& program);

// A pipe value not used before by this process.
std::u16string FreshPipeValue();

}  // namespace host

#endif  // HOST_BROKER_LAUNCHER_H_
