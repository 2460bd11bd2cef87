// `verilune --gui`: the host as a desktop window. Each windowing host
// (Qt on Linux, Win32 on Windows) provides this; a build without one says so.
#ifndef HOST_GUI_WINDOW_ENTRY_H_
#define HOST_GUI_WINDOW_ENTRY_H_

#include <filesystem>

#include "host/app/run_request.h"

namespace host::gui {

struct WindowRequest {
  RunRequest options;
  std::filesystem::path pluginsFolder;
  std::filesystem::path programFolder;
};

// Runs the window until the person quits; answers the exit status (2 when
// there is no display, or the request cannot be served).
int RunWindow(const WindowRequest& request);

}  // namespace host::gui

#endif  // HOST_GUI_WINDOW_ENTRY_H_
