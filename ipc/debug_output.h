// Lines for the debugger's output.
#ifndef IPC_DEBUG_OUTPUT_H_
#define IPC_DEBUG_OUTPUT_H_

namespace ipc {

// Windows: OutputDebugStringA. POSIX: standard error, one line per call, and
// only when the environment variable VANTREL_DEBUG_OUTPUT is set.
void DebugOutput(const char* text);

}  // namespace ipc

#endif  // IPC_DEBUG_OUTPUT_H_
