// Whether the plug-in runs in the host's sandbox, and the host's sandbox table.
#ifndef PLUGIN_SANDBOX_SANDBOX_ENV_H_
#define PLUGIN_SANDBOX_SANDBOX_ENV_H_

#include <cstdint>

#include "platform/hostapi/hft.h"

// The SandboxHFT as the host handed it over (null when it has none), and the
// version asked for: 2.0, major in the high 16 bits.
extern HFT& gSandboxHFT;
extern ASUns32 gSandboxHFTVersion;

namespace sandboxenv {

inline constexpr ASUns32 kSandboxHFTVersion = 0x20000;

enum TokenState : uint32_t { Unset = 0, Low = 1, NotLow = 2 };

// Imports the SandboxHFT, installs the diagnostics log and notes the sandbox
// state. Run once, first thing in the plug-in's initialisation.
void Initialize();

// True when the process token's integrity is below medium. Computed by the
// first call and cached for the life of the process.
bool IsLowIntegrity();

// Whether the SandboxHFT was there at initialisation; decides whether the
// brokered path exists at all.
bool HftImported();

// True when gSandboxHFT is a valid table, asking the host for it again first
// when the held handle is no longer valid.
bool EnsureSandboxHFT();

}  // namespace sandboxenv

#endif  // PLUGIN_SANDBOX_SANDBOX_ENV_H_
