// Seams for tests only: the log is otherwise never uninstalled.
#ifndef PLUGIN_DIAG_SANDBOX_DIAG_FOR_TESTING_H_
#define PLUGIN_DIAG_SANDBOX_DIAG_FOR_TESTING_H_

namespace sandboxdiag::test_hooks {

// Back to the state of a freshly loaded module (the lock stays initialised).
void Reset();

// The installed log's full path; empty when not installed.
const char* LogPath();

// The current checkpoint text.
const char* LastCheckpoint();

}  // namespace sandboxdiag::test_hooks

#endif  // PLUGIN_DIAG_SANDBOX_DIAG_FOR_TESTING_H_
