/*
 * Appends one diagnostics entry to the log in the private temporary folder. The entry carries the
 * local time to the millisecond and this process id, and says which Landlock ABI and syscall
 * filter confine the process.
 */
#include "host/confine/confinement_log.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <string>

#include "platform/diag_entry.h"
#include "platform/posix/folders.h"

namespace host {

void LogConfinement(int abi) {
  const std::string folder = platform::PrivateTempFolder();
  if (folder.empty()) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Dividing tv_nsec by 1000000 turns nanoseconds into milliseconds: 123456789 gives 123.
  const platform::DiagStamp stamp{static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                                  static_cast<unsigned>(local.tm_sec),
                                  static_cast<unsigned>(now.tv_nsec / 1000000),
                                  static_cast<unsigned long>(getpid())};
  const std::string message =
      "host: confined by Landlock ABI " + std::to_string(abi) + " and a seccomp filter";
  char entry[512];
  const std::size_t length =
      platform::FormatDiagEntry(entry, sizeof entry, stamp, "HOST", "(none)", message.c_str());
  // A zero length means no entry was formatted, so nothing is written.
  if (length == 0) return;
  // Opening in binary append mode puts the entry after any earlier ones, with its bytes unchanged.
  std::ofstream(folder + "/VantrelSandboxDiag.log", std::ios::binary | std::ios::app).write(entry, length);
}

}  // namespace host
