// The process token's integrity level, the one signal of running sandboxed.
#ifndef PLUGIN_SANDBOX_INTEGRITY_TOKEN_H_
#define PLUGIN_SANDBOX_INTEGRITY_TOKEN_H_

#include <cstdint>

namespace sandboxenv {

// The medium-integrity RID; anything below it counts as sandboxed.
inline constexpr uint32_t kMediumIntegrityRid = 0x2000;

inline bool IsBelowMedium(uint32_t rid) {
  return rid < kMediumIntegrityRid;
}

// Queries the process token. False (not low) whenever it cannot be read.
bool TokenIsLowIntegrity();

}  // namespace sandboxenv

#endif  // PLUGIN_SANDBOX_INTEGRITY_TOKEN_H_
