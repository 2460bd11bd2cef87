#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/confine/capabilities.h"
#include "host/confine/confinement.h"
#include "host/confine/confinement_log.h"
#include "host/confine/landlock_rules.h"
#include "host/confine/launch_service.h"
#include "host/confine/syscall_filter.h"
#include "platform/posix/folders.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The program does not read its standard input; a terminal left there could
// be written to or read from by whatever runs confined.
bool DetachStandardInput() {
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0) return false;
  const bool ok = dup2(null, STDIN_FILENO) == STDIN_FILENO;
  close(null);
  return ok;
}

}  // namespace

bool MakeReportFile(const fs::path& report) {
  // The mode a report made by the plug-in would get.
  const int fd = open(report.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}

ConfinementResult Confine(const ConfinementRoots& roots) {
  ConfinementResult result;
  result.abi = LandlockAbi();
  if (result.abi == 0) {
    result.error = "this system's kernel offers no Landlock, so --protected-mode cannot confine the plug-in";
    return result;
  }
  result.error = SyscallFilterUnavailable();
  if (!result.error.empty()) return result;
  // Without the launcher the confined process could start no broker at all.
  if (!BrokerLauncherRunning()) {
    result.error = "--protected-mode needs the broker launcher, which is not running";
    return result;
  }
  const LandlockRuleset ruleset = BuildLandlockRuleset(roots, result.abi, BrokerLauncherRunning());
  if (ruleset.fd < 0) {
    result.error = ruleset.error;
    return result;
  }
  bool ok = ruleset.complete;
  if (ok) ok = DetachStandardInput();
  if (ok) ok = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
  // As root: nothing of root's privilege may outlast this point.
  std::string dropped;
  if (ok) {
    dropped = DropCapabilities();
    ok = dropped.empty();
  }
  if (ok) ok = RestrictSelf(ruleset.fd);
  const int saved = errno;
  close(ruleset.fd);
  if (!ok) {
    result.error = !dropped.empty()
                       ? dropped
                       : std::string("cannot apply the Landlock ruleset: ") + std::strerror(saved);
    return result;
  }
  result.error = InstallSyscallFilter();
  if (!result.error.empty()) return result;
  result.confined = true;
  LogConfinement(result.abi);
  return result;
}

}  // namespace host
