// The host's word in the plug-in's diagnostics log (POSIX), so the log tells
// which confinement the plug-in ran under.
#ifndef HOST_CONFINE_CONFINEMENT_LOG_H_
#define HOST_CONFINE_CONFINEMENT_LOG_H_

namespace host {

// Adds the entry saying the process is confined by Landlock `abi` and the
// kernel-call filter; nothing when there is no private temporary folder.
void LogConfinement(int abi);

}  // namespace host

#endif  // HOST_CONFINE_CONFINEMENT_LOG_H_
