// `verilune --gui [PATH]`: the stand-in host as a windowed application. Its
// window shows the menu bar with the plug-ins' commands and opens the
// Verilune dialog at once, drawn by the platform's windowing driver; PATH
// (or --file, --folder, --active) preselects the source in it.
#ifndef HOST_GUI_RUN_GUI_H_
#define HOST_GUI_RUN_GUI_H_

#include "host/cli_options.h"

namespace host {

// Runs until the window is closed; answers the exit status.
int RunGui(const CliOptions& options);

}  // namespace host

#endif  // HOST_GUI_RUN_GUI_H_
