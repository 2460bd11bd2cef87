// How a run of the host ends, as its exit status says it, whichever front end
// ran it.
#ifndef HOST_APP_EXIT_STATUS_H_
#define HOST_APP_EXIT_STATUS_H_

namespace host {

// kExitUnmet: every file was checked, and one does not meet a requirement.
enum ExitStatus : int { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2, kExitUnmet = 3 };

// The exit status of a run whose messages called for `a` and `b`: usage
// outranks failure, failure outranks success.
inline ExitStatus Worse(ExitStatus a, ExitStatus b) {
  return a > b ? a : b;
}

}  // namespace host

#endif  // HOST_APP_EXIT_STATUS_H_
