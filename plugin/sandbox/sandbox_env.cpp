#include "plugin/sandbox/sandbox_env.h"

#include "plugin/sandbox/integrity_token.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"

namespace sandboxenv {
namespace {

// Plain values without a lock: every caller runs on the host's main thread,
// and a repeated first computation would store the same answer.
TokenState gTokenState = Unset;
int gTokenTestRuns = 0;

}  // namespace

bool IsLowIntegrity() {
  if (gTokenState == Unset) {
    ++gTokenTestRuns;
    gTokenState = TokenIsLowIntegrity() ? Low : NotLow;
  }
  return gTokenState == Low;
}

namespace testing {

void ResetTokenState() {
  gTokenState = Unset;
}
void SetTokenState(TokenState state) {
  gTokenState = state;
}
int TokenTestRuns() {
  return gTokenTestRuns;
}

}  // namespace testing
}  // namespace sandboxenv
