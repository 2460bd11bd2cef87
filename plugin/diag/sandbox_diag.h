// The diagnostics log: an append-only text file written only while the
// plug-in runs sandboxed, telling after the fact why something failed there.
#ifndef PLUGIN_DIAG_SANDBOX_DIAG_H_
#define PLUGIN_DIAG_SANDBOX_DIAG_H_

#include "platform/printf_format.h"

namespace sandboxdiag {

// Switches the log on, once, when the caller found the process running at low
// integrity; otherwise the log stays off and every call below returns at once.
void Install(bool lowIntegrity);

// One NOTE entry with printf-style text (cut at 1023 characters).
void Note(const char* format, ...) VERILUNE_PRINTF(1, 2);

// Makes `text` the current checkpoint and writes it as a TRACE entry.
void Trace(const char* text);

// Appends one entry; `message` may be null. Takes no lock.
void WriteEntry(const char* tag, const char* message);

}  // namespace sandboxdiag

#endif  // PLUGIN_DIAG_SANDBOX_DIAG_H_
