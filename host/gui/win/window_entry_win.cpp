// `verilune --gui` on Windows: the host window, the Win32 driver, the
// plug-ins, and the Verilune dialog opened at once.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/app/exit_status.h"
#include "host/app/host_application.h"
#include "host/app/install_layout.h"
#include "host/app/plugin_start.h"
#include "host/gui/win/host_window.h"
#include "host/gui/win/win32_driver.h"
#include "host/gui/window_entry.h"
#include "host/gui/window_host.h"

namespace host::gui {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "verilune: %s\n", message.c_str());
  return kExitFailure;
}

int RunWindow(const WindowRequest& request) {
  const RunRequest& options = request.options;
  HostWindow window;
  if (window.hwnd() == nullptr) return Fail("cannot create the host window");
  // Installed before the modules load and gone after they are unloaded.
  Win32Driver driver(window.hwnd());
  HostApplication app({request.pluginsFolder, false, BrokerFolder(request.programFolder)});
  std::vector<std::string> problems;
  if (std::string error; !StartPlugins(app, &problems, &error)) {
    std::fprintf(stderr, "verilune: %s\n", error.c_str());
    return kExitUsage;
  }
  WindowHost host(app);
  if (options.source == RunSource::kActive) {
    std::string error;
    if (!host.Open(options.path, &error)) return Fail(error);
    window.ShowDocument(options.path);
  }
  window.Attach(host);
  driver.Preselect(Preselection(options));
  window.Show(true);
  return window.Run();
}

}  // namespace

int RunWindowHost(const WindowRequest& request) {
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The item dialogs want a single-threaded apartment on the window thread.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int status = RunWindow(request);
  if (SUCCEEDED(apartment)) CoUninitialize();
  return status;
}

}  // namespace host::gui
