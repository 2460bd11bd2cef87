#include <cstdio>

#include "host/cli_messages.h"
#include "host/gui/run_gui.h"

namespace host {

int RunGui(const CliOptions&) {
  // The Linux windowing driver lives apart from the Win32 one; a build
  // without it says so rather than fall back to the command line.
  std::fputs("verilune: --gui is not available in this build\nTry 'verilune --help'.\n", stderr);
  return kExitUsage;
}

}  // namespace host
