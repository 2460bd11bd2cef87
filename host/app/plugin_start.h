// Starting the plug-ins as every front end of the host does.
#ifndef HOST_APP_PLUGIN_START_H_
#define HOST_APP_PLUGIN_START_H_

#include <string>
#include <vector>

#include "host/app/host_application.h"

namespace host {

// Sets the host's tables as VERILUNE_HOST_TABLES asks, then loads each module
// of the plug-ins folder. False with `error` (naming the setting) when the
// setting is malformed: nothing is loaded then. Each module that did not
// load is said on standard error and added to `problems`.
bool StartPlugins(HostApplication& app, std::vector<std::string>* problems, std::string* error);

}  // namespace host

#endif  // HOST_APP_PLUGIN_START_H_
