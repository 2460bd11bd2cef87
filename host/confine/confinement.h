// Confining the host's own process before it loads plug-in modules that
// read untrusted files, and reaching the broker from inside the confinement.
#ifndef HOST_CONFINE_CONFINEMENT_H_
#define HOST_CONFINE_CONFINEMENT_H_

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
  // Read and write, but neither make nor remove: the chosen report file,
  // which must exist beforehand (see MakeReportFile).
  std::vector<std::filesystem::path> files;
};

struct ConfinementResult {
  bool confined = false;
  // The kernel's sandbox interface version in force; 0 when none.
  int abi = 0;
  // Why the process is not confined, for the user.
  std::string error;
};

// What the launcher knows for its whole life. It is forked with it and
// learns nothing more from the confined process than "start a broker".
struct LauncherSetup {
  // The only program it starts; empty when no broker was found.
  std::filesystem::path broker;
  // A report file MakeReportFile made; the launcher removes it when this
  // process has ended and left it empty.
  std::filesystem::path madeReport;
  // This process, which the launcher and its brokers live no longer than;
  // StartBrokerLauncher sets it.
  std::uint32_t host = 0;
};

// The most brokers one launcher starts: one per plug-in module that asks,
// with room for a few modules.
inline constexpr int kMostBrokersPerHost = 4;

// Makes `report` an empty file when nothing is there yet, so the confinement
// can grant that one file instead of its folder; true when it made one.
bool MakeReportFile(const std::filesystem::path& report);

// Starts the launcher that starts brokers with this process's full rights.
// Call before Confine and before any thread starts; false when it could not.
bool StartBrokerLauncher(const LauncherSetup& setup);

// Tells the launcher this process is done and waits for it to end, so a
// report left unwritten is gone when this returns. Nothing when none runs.
void EndBrokerLauncher();

// Asks the launcher (when started) or this process (otherwise) to start
// `program` as a broker; answers the connected client end, or -1.
int64_t LaunchBrokerOutside(const std::filesystem::path& program);

// Confines this process and every process it starts for good: only `roots`
// stay reachable, no program can be started, no privilege kept or gained, no
// new socket, no terminal input injected or terminal reconfigured, no mode,
// owner or extended attribute changed, no signal beyond its own domain, and
// standard input no longer the terminal. A kernel that cannot enforce all of
// it gives an error instead.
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

#endif  // HOST_CONFINE_CONFINEMENT_H_
