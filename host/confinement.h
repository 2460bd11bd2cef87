// Confining the host's own process before it loads plug-in modules that
// read untrusted files, and reaching the broker from inside the confinement.
#ifndef HOST_CONFINEMENT_H_
#define HOST_CONFINEMENT_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// What the confined process may still reach.
struct ConfinementRoots {
  // Read and execute: the install prefix, the plug-ins folder.
  std::vector<std::filesystem::path> program;
  // Read only: the chosen source (file or folder tree), the active document.
  std::vector<std::filesystem::path> read;
  // Read, write, create and delete, besides the private temporary folder.
  std::vector<std::filesystem::path> readWrite;
  // Create and write files in: the folder of the chosen report.
  std::vector<std::filesystem::path> create;
};

struct ConfinementResult {
  bool confined = false;
  // The kernel's sandbox interface version in force; 0 when none.
  int abi = 0;
  // Why the process is not confined, for the user.
  std::string error;
};

// Starts the launcher that starts brokers with this process's full rights.
// Call before Confine and before any thread starts; false when it could not.
bool StartBrokerLauncher();

// Asks the launcher (when started) or this process (otherwise) to start
// `program` as a broker; answers the connected client end, or -1.
int64_t LaunchBrokerOutside(const std::filesystem::path& program);

// Confines this process and every process it starts for good: only `roots`
// stay reachable, no privilege can be gained, no network connect or bind,
// no signal or abstract socket beyond its own domain.
//
// Windows: not confined here. A Windows host would relaunch itself with a
// low-integrity token (CreateRestrictedToken + SetTokenInformation with the
// low mandatory label) and let the broker, started at medium integrity by
// the original process, do what the low process may not. Wine cannot lower
// the integrity level, so that path stays unbuilt; the plug-in is told it
// is sandboxed as before.
ConfinementResult Confine(const ConfinementRoots& roots);

}  // namespace host

#endif  // HOST_CONFINEMENT_H_
