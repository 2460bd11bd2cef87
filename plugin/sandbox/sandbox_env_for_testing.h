// Seams for tests only: the cached state is otherwise never reset.
#ifndef PLUGIN_SANDBOX_SANDBOX_ENV_FOR_TESTING_H_
#define PLUGIN_SANDBOX_SANDBOX_ENV_FOR_TESTING_H_

#include "plugin/sandbox/sandbox_env.h"

namespace sandboxenv::test_hooks {

// Back to a freshly loaded module: token state unset, no table imported.
void Reset();

// Forgets the cached token state so the next query runs the token test again.
void ResetTokenState();

// Fixes the token state as if the token test had answered; Wine reports every
// token as high integrity, so low-integrity paths are reached this way there.
void SetTokenState(TokenState state);

// How many times the token test has run in this process.
int TokenTestRuns();

}  // namespace sandboxenv::test_hooks

#endif  // PLUGIN_SANDBOX_SANDBOX_ENV_FOR_TESTING_H_
