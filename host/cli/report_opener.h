// Opening a report the host wrote with the program the desktop associates
// with it, as the plug-in opens the CSV report it writes.
#ifndef HOST_CLI_REPORT_OPENER_H_
#define HOST_CLI_REPORT_OPENER_H_

#include <string>

namespace host {

// Waits for the opener's answer: false when no program could be started or
// the one started failed.
bool OpenReport(const std::string& path);

}  // namespace host

#endif  // HOST_CLI_REPORT_OPENER_H_
