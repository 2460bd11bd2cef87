// The Landlock rules the host confines itself with (POSIX): what the kernel
// offers, the ruleset granting the confinement's roots, and applying it.
#ifndef HOST_CONFINE_LANDLOCK_RULES_H_
#define HOST_CONFINE_LANDLOCK_RULES_H_

#include <string>

#include "host/confine/confinement.h"

namespace host {

// The Landlock interface version the kernel offers; 0 when none.
int LandlockAbi();

struct LandlockRuleset {
  int fd = -1;  // the caller closes it; -1 when none could be made
  // False when a rule could not be added: errno says why.
  bool complete = false;
  std::string error;  // why there is no ruleset
};

// A ruleset granting `roots` and what the process itself needs to go on
// running under `abi`; abstract sockets are closed only when the broker
// launcher runs outside.
LandlockRuleset BuildLandlockRuleset(const ConfinementRoots& roots, int abi, bool launcherRunning);

// Confines this process, for good, by `ruleset`.
bool RestrictSelf(int ruleset);

}  // namespace host

#endif  // HOST_CONFINE_LANDLOCK_RULES_H_
