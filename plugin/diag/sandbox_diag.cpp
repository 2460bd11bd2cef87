/*
 * Keeps the diagnostics log in fixed static buffers. Install picks the log path once, and
 * afterwards Note, Trace and WriteEntry append timestamped entries that carry the latest
 * checkpoint. Before Install, Note and Trace return at once, and WriteEntry returns while the path
 * is empty. Note and Trace use the process-local lock for their shared state, while WriteEntry
 * takes none itself.
 */
#include "plugin/diag/sandbox_diag.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/diag_entry.h"
#include "plugin/diag/diag_platform.h"
#include "plugin/diag/sandbox_diag_for_testing.h"

namespace sandboxdiag {
namespace {

constexpr size_t kPathCapacity = 260;
constexpr size_t kCheckpointCapacity = 256;
constexpr size_t kNoteCapacity = 1024;
constexpr size_t kEntryCapacity = 2048;
constexpr char kFileName[] = "VantrelSandboxDiag.log";
constexpr char kNoCheckpoint[] = "(none)";

// Fixed-size static storage: the log allocates nothing.
char gLogPath[kPathCapacity] = "";
bool gInstalled = false;
bool gLockReady = false;
char gLastCheckpoint[kCheckpointCapacity] = "(none)";

// Copies at most capacity - 1 characters and always terminates the result: with capacity 4,
// "abcdef" gives "abc".
void CopyCut(char* target, size_t capacity, const char* text) {
  const size_t length = strnlen(text, capacity - 1);
  std::memcpy(target, text, length);
  target[length] = '\0';
}

// Locks only once Install has initialised the lock, so calls made before that run unlocked.
class ScopedLock {
 public:
  ScopedLock() {
    if (gLockReady) os::Lock();
  }
  ~ScopedLock() {
    if (gLockReady) os::Unlock();
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
};

}  // namespace

void Install(bool lowIntegrity) {
  // Repeated calls, and processes not at low integrity, change nothing.
  if (gInstalled || !lowIntegrity) return;
  if (!gLockReady) {
    os::InitLock();
    gLockReady = true;
  }

  char folder[kPathCapacity] = {};
  const size_t folderLength = os::LogFolder(folder, sizeof(folder));
  // Only a length that fits is accepted. Zero means failure, and 260 or more means the folder was
  // too long; both send the log to the fallback path.
  if (folderLength >= 1 && folderLength <= kPathCapacity - 1) {
    // The folder followed by the file name, cut to fit the path buffer.
    CopyCut(gLogPath, sizeof(gLogPath), folder);
    const size_t used = std::strlen(gLogPath);
    // The file name is cut to the room left: after a 250-character folder only 9 of its characters
    // fit.
    CopyCut(gLogPath + used, sizeof(gLogPath) - used, kFileName);
  } else {
    // An empty fallback leaves the path empty, so every later WriteEntry writes nothing.
    CopyCut(gLogPath, sizeof(gLogPath), os::FallbackLogPath());
  }
  gInstalled = true;

  // "?" appears in the start message when the module name cannot be found.
  char moduleName[kPathCapacity] = "?";
  char found[kPathCapacity] = {};
  if (os::ModuleFileName(found, sizeof(found))) CopyCut(moduleName, sizeof(moduleName), found);
  char message[kPathCapacity + 64];
  std::snprintf(message, sizeof(message), "sandboxdiag installed - Protected Mode is ON [%s]", moduleName);
  WriteEntry("START", message);
}

void WriteEntry(const char* tag, const char* message) {
  // With no path there is no log; this covers the time before Install and after a test Reset.
  if (gLogPath[0] == '\0') return;
  const os::LocalTime now = os::Now();
  char entry[kEntryCapacity];
  const size_t length = ::platform::FormatDiagEntry(
      entry, sizeof(entry), {now.hour, now.minute, now.second, now.millisecond, os::ProcessId()}, tag,
      gLastCheckpoint, message);
  // A zero length from the formatter drops the entry.
  if (length == 0) return;
  os::AppendToFile(gLogPath, entry, length);
}

void Note(const char* format, ...) {
  if (!gInstalled || format == nullptr) return;
  char text[kNoteCapacity];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the text at 1023 characters plus the NUL, and only a negative result (an
  // encoding error) drops the note.
  const int length = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (length < 0) return;
  ScopedLock lock;
  WriteEntry("NOTE", text);
}

void Trace(const char* text) {
  if (!gInstalled) return;
  {
    ScopedLock lock;
    // A null text is kept as "(null)" in the checkpoint, while the entry itself receives the null
    // message.
    CopyCut(gLastCheckpoint, sizeof(gLastCheckpoint), text != nullptr ? text : "(null)");
  }
  // Written outside the lock, so another thread may replace the checkpoint before this entry is
  // formatted.
  WriteEntry("TRACE", text);
}

namespace test_hooks {

void Reset() {
  // Clearing the path silences WriteEntry; gLockReady stays set, so the lock is never initialised
  // twice.
  gLogPath[0] = '\0';
  gInstalled = false;
  CopyCut(gLastCheckpoint, sizeof(gLastCheckpoint), kNoCheckpoint);
}

const char* LogPath() {
  return gLogPath;
}
const char* LastCheckpoint() {
  return gLastCheckpoint;
}

}  // namespace test_hooks
}  // namespace sandboxdiag
