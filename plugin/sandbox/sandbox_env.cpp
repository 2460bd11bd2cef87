#include "plugin/sandbox/sandbox_env.h"

#include "platform/hostapi/host_calls.h"
#include "plugin/diag/sandbox_diag.h"
#include "plugin/sandbox/integrity_token.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"

// The call stubs reach the table through the module's table list, so the
// handle lives there.
HFT& gSandboxHFT = hostapi::Tables().tables[hostapi::Index(hostapi::TableId::kSandbox)];
ASUns32 gSandboxHFTVersion = 0;

namespace sandboxenv {
namespace {

// Plain values without a lock: every caller runs on the host's main thread,
// and a repeated first computation would store the same answer.
TokenState gTokenState = Unset;
int gTokenTestRuns = 0;
bool gHftImported = false;

// Asks for the one version there is; no fallback to others. A host error is
// taken as the table being absent.
void RequestSandboxHFT() {
  HFT table = nullptr;
  DURING
  table = ASExtensionMgrGetHFT(ASAtomFromString("SandboxHFT"), kSandboxHFTVersion);
  HANDLER
  table = nullptr;
  END_HANDLER
  gSandboxHFT = table;
  gSandboxHFTVersion = kSandboxHFTVersion;
  hostapi::Tables().versions[hostapi::Index(hostapi::TableId::kSandbox)] =
      table != nullptr ? table->version : 0;
}

bool IsValidTable(HFT table) {
  bool valid = false;
  DURING
  valid = (HFTIsValid(table) & 0xFFFF) != 0;
  HANDLER
  valid = false;
  END_HANDLER
  return valid;
}

}  // namespace

void Initialize() {
  RequestSandboxHFT();
  sandboxdiag::Install(IsLowIntegrity());
  if (gSandboxHFT == nullptr) {
    sandboxdiag::Note("SandboxHFT not exported by this Acrobat - persistence stays on the direct Win32 path");
    return;
  }
  bool sandboxed = false;
  DURING
  sandboxed = (SbxAppGetIsSandboxed() & 0xFFFF) != 0;
  HANDLER
  sandboxed = false;
  END_HANDLER
  const bool low = IsLowIntegrity();
  sandboxdiag::Note("SandboxHFT %u.%u imported; SbxAppGetIsSandboxed=%s, process token=%s",
                    static_cast<unsigned>(gSandboxHFTVersion >> 16),
                    static_cast<unsigned>(gSandboxHFTVersion & 0xFFFF), sandboxed ? "true" : "false",
                    low ? "LOW integrity" : "not low");
  gHftImported = true;
}

bool IsLowIntegrity() {
  if (gTokenState == Unset) {
    ++gTokenTestRuns;
    gTokenState = TokenIsLowIntegrity() ? Low : NotLow;
  }
  return gTokenState == Low;
}

bool HftImported() {
  return gHftImported;
}

bool EnsureSandboxHFT() {
  if (!IsValidTable(gSandboxHFT)) RequestSandboxHFT();
  return IsValidTable(gSandboxHFT);
}

namespace test_hooks {

void Reset() {
  gTokenState = Unset;
  gHftImported = false;
  gSandboxHFT = nullptr;
  gSandboxHFTVersion = 0;
  hostapi::Tables().versions[hostapi::Index(hostapi::TableId::kSandbox)] = 0;
}

void ResetTokenState() {
  gTokenState = Unset;
}
void SetTokenState(TokenState state) {
  gTokenState = state;
}
int TokenTestRuns() {
  return gTokenTestRuns;
}

}  // namespace test_hooks
}  // namespace sandboxenv
