#include "host/confine/broker_launcher.h"
#include "host/confine/confinement.h"

namespace host {

bool MakeReportFile(const std::filesystem::path&) {
  // Nothing is confined here, so no single file needs a grant.
  return false;
}

bool StartBrokerLauncher(const LauncherSetup&) {
  return true;
}

void EndBrokerLauncher() {}

int64_t LaunchBrokerOutside(const std::filesystem::path& program) {
  return LaunchBroker(program);
}

ConfinementResult Confine(const ConfinementRoots&) {
  // See the header: the low-integrity relaunch is where confinement would go.
  return {false, 0, ""};
}

}  // namespace host
