// Hearing whether the program the plug-in starts to open its own report
// failed. The plug-in waits for the opener's answer but keeps it to itself;
// the system tells the host when a program it started ends, and how.
#ifndef HOST_CLI_OPENER_WATCH_H_
#define HOST_CLI_OPENER_WATCH_H_

namespace host {

class OpenerWatch {
 public:
  // Listens from now until destroyed.
  OpenerWatch();
  ~OpenerWatch();
  OpenerWatch(const OpenerWatch&) = delete;
  OpenerWatch& operator=(const OpenerWatch&) = delete;

  // Whether a program the process started meanwhile ended in failure (a
  // status other than 0, or a signal). Windows tells only the plug-in: false.
  bool SawFailure() const;
};

}  // namespace host

#endif  // HOST_CLI_OPENER_WATCH_H_
