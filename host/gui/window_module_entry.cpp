// The window module's entry: the windowing host this build chose, behind the
// C call the program makes. Whatever the window throws stops here.
#include <cstdio>
#include <exception>
#include <optional>

#include "host/app/exit_status.h"
#include "host/gui/window_entry.h"
#include "host/gui/window_module.h"
#include "platform/hostapi/export.h"

extern "C" HOSTAPI_EXPORT int VeriluneWindowMain(const VeriluneWindowRequest* request) {
  try {
    const std::optional<host::gui::WindowRequest> window = host::gui::FromModuleRequest(request);
    if (!window) {
      std::fputs("verilune: the desktop window does not match this program: reinstall both\n", stderr);
      return host::kExitUsage;
    }
    return host::gui::RunWindow(*window);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "verilune: the desktop window stopped: %s\n", failure.what());
  } catch (...) {
    std::fputs("verilune: the desktop window stopped\n", stderr);
  }
  return host::kExitFailure;
}
