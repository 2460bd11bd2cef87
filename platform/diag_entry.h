// One entry of the diagnostics log, in the one format every writer uses: the
// time, the process, a tag and the last checkpoint on one line, the message
// on the next, each ended by CR LF.
#ifndef PLATFORM_DIAG_ENTRY_H_
#define PLATFORM_DIAG_ENTRY_H_

#include <cstddef>
#include <cstdio>

namespace platform {

struct DiagStamp {
  unsigned hour, minute, second, millisecond;
  unsigned long processId;
};

// Writes the entry into `buffer`; answers its length, or 0 when it does not
// fit (NUL included).
inline std::size_t FormatDiagEntry(char* buffer, std::size_t capacity, const DiagStamp& stamp,
                                   const char* tag, const char* after, const char* message) {
  const int length = std::snprintf(
      buffer, capacity, "%02u:%02u:%02u.%03u  pid=%lu  %s  [after: %s]\r\n%s\r\n", stamp.hour, stamp.minute,
      stamp.second, stamp.millisecond, stamp.processId, tag, after, message != nullptr ? message : "(null)");
  if (length <= 0 || static_cast<std::size_t>(length) > capacity - 1) return 0;
  return static_cast<std::size_t>(length);
}

}  // namespace platform

#endif  // PLATFORM_DIAG_ENTRY_H_
