// `verilune --gui` on Windows: the host window, the Win32 driver, the
// plug-ins, and the Verilune dialog opened at once.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <optional>

#include "host/app/exit_status.h"
#include "host/gui/run_capture.h"
#include "host/gui/win/main_window.h"
#include "host/gui/win/win32_driver.h"
#include "host/gui/window_entry.h"
#include "host/gui/window_start.h"

namespace host::gui {
namespace {

int RunInApartment(const WindowRequest& request) {
  MainWindow window;
  if (window.hwnd() == nullptr) {
    std::fputs("verilune: cannot create the host window\n", stderr);
    return kExitFailure;
  }
  // Outlives the driver that passes it every call, and the plug-ins.
  RunCapture capture(ProductVersion());
  // Installed before the modules load and gone after they are unloaded.
  Win32Driver driver(window.hwnd(), &capture);
  WindowStart start(request);
  if (const std::optional<int> status = start.StartPlugins()) return *status;
  capture.Watch(start.opens());
  capture.FollowActiveDocument([&start] { return start.model().activePath(); });
  capture.OnRun([&window](const CapturedRun& run) { window.ShowRun(run); });
  if (const std::optional<int> status = start.OpenActiveDocument()) return *status;
  if (start.opensDocument()) window.ShowDocument(request.options.path);
  window.Attach(start.model());
  window.AcceptDrops(driver);
  driver.Preselect(Preselection(request.options));
  window.Show(true);
  return window.Run();
}

}  // namespace

int RunWindow(const WindowRequest& request) {
  INITCOMMONCONTROLSEX controls{
      sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The item dialogs want a single-threaded apartment on the window thread.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int status = RunInApartment(request);
  if (SUCCEEDED(apartment)) CoUninitialize();
  return status;
}

}  // namespace host::gui
