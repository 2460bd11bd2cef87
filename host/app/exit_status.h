// How a run of the host ends, as its exit status says it, whichever front end
// ran it.
#ifndef HOST_APP_EXIT_STATUS_H_
#define HOST_APP_EXIT_STATUS_H_

namespace host {

// kExitUnmet: every file was checked, and one does not meet a requirement the
// run was given; 130 and 143 end the process at once and never meet another.
enum ExitStatus : int {
  kExitSuccess = 0,
  kExitFailure = 1,
  kExitUsage = 2,
  kExitUnmet = 3,
  kExitNoFiles = 4
};

namespace exit_status_detail {

// Usage outranks a failed file, a failed file a requirement not met, that a
// folder with nothing to check, and each of them success.
constexpr int Rank(int status) {
  switch (status) {
    case kExitUsage:
      return 4;
    case kExitFailure:
      return 3;
    case kExitUnmet:
      return 2;
    case kExitNoFiles:
      return 1;
    default:
      return 0;
  }
}

}  // namespace exit_status_detail

// The exit status of a run whose messages called for `a` and `b`.
inline ExitStatus Worse(ExitStatus a, ExitStatus b) {
  return exit_status_detail::Rank(b) > exit_status_detail::Rank(a) ? b : a;
}

}  // namespace host

#endif  // HOST_APP_EXIT_STATUS_H_
