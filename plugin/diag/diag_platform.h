// The operating-system services the diagnostics log stands on.
#ifndef PLUGIN_DIAG_DIAG_PLATFORM_H_
#define PLUGIN_DIAG_DIAG_PLATFORM_H_

#include <cstddef>

namespace sandboxdiag::os {

// The folder the log lies in, ending with its separator, into `buffer`
// (zeroed first). Returns its length: 0 on failure, `capacity` or more when
// the buffer was too small, as GetTempPathA does.
size_t LogFolder(char* buffer, size_t capacity);

// The full path used when no folder can be had.
const char* FallbackLogPath();

// The file name of the module holding this code, cut to fit `capacity`
// (NUL included); false when it cannot be found.
bool ModuleFileName(char* buffer, size_t capacity);

struct LocalTime {
  unsigned hour, minute, second, millisecond;
};
LocalTime Now();
unsigned long ProcessId();

// Opens the log for appending (creating it), writes `data` in one call and
// closes it again. Failures are silent: a lost entry is all they cost.
void AppendToFile(const char* path, const char* data, size_t length);

// A process-local lock.
void InitLock();
void Lock();
void Unlock();

}  // namespace sandboxdiag::os

#endif  // PLUGIN_DIAG_DIAG_PLATFORM_H_
