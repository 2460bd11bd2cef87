// Whether the plug-in runs in the host's sandbox, and the host's sandbox table.
#ifndef PLUGIN_SANDBOX_SANDBOX_ENV_H_
#define PLUGIN_SANDBOX_SANDBOX_ENV_H_

#include <cstdint>

namespace sandboxenv {

enum TokenState : uint32_t { Unset = 0, Low = 1, NotLow = 2 };

// True when the process token's integrity is below medium. Computed by the
// first call and cached for the life of the process.
bool IsLowIntegrity();

}  // namespace sandboxenv

#endif  // PLUGIN_SANDBOX_SANDBOX_ENV_H_
