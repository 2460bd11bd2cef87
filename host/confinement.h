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
  // Read only: the install prefix and the plug-ins folder (modules are
  // mapped, never executed), the chosen source (file or folder tree), the
  // active document.
  std::vector<std::filesystem::path> read;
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
// stay reachable, no program can be started, no privilege gained, no network
// connect or bind, no signal or abstract socket beyond its own domain.
//
// Windows: not confined here; the plug-in is only told it is sandboxed.
// A Windows host would confine by integrity level instead, at the same
// place in `verilune`'s start (before any module is loaded):
//  - the process started by the user stays at medium integrity and becomes
//    the launcher: it duplicates its token (DuplicateTokenEx), sets the low
//    mandatory label S-1-16-4096 on the copy (SetTokenInformation with
//    TokenIntegrityLevel), and starts itself again with that token
//    (CreateProcessAsUserW, same arguments plus a marker that it is the
//    confined copy), in a job object that ends the copy with it;
//  - the low copy loads the modules; its broker launch asks the launcher
//    over an inherited pipe, and the launcher starts VantrelBroker.exe at
//    medium integrity and duplicates the connected pipe handle into the copy
//    (DuplicateHandle), as the Linux launcher passes the socket;
//  - writes are refused by the label (registry, application-data folder,
//    home folder) without any list of grants; the report's folder would
//    need the low label on the chosen CSV file, set by the launcher.
// Wine runs every process at high integrity and cannot lower it, so none of
// this could be tested here and it is left unbuilt.
ConfinementResult Confine(const ConfinementRoots& roots);

}  // namespace host

#endif  // HOST_CONFINEMENT_H_
