// A build without a windowing host.
#include <cstdio>

#include "host/app/exit_status.h"
#include "host/gui/window_entry.h"

namespace host::gui {

int RunWindow(const WindowRequest&) {
  std::fputs("verilune: this build has no desktop window: --gui is not available\n", stderr);
  return kExitUsage;
}

}  // namespace host::gui
