#include "platform/hostapi/host_error.h"
#include "plugin/shell/plugin_menu.h"
#include "plugin/shell/verilune_dialog.h"

namespace plugin {

// Each module links its own copy of the UI class library, so its module
// state is already the current one whenever its code runs; there is nothing
// to switch for the duration of the call.
void ExecuteCommand(void*) {
  // The host called in; nothing thrown may travel back to it.
  hostapi::ContainAtBoundary<int>(0, [] {
    CVeriluneDialog dialog;  // template 101, no parent, initial values
    dialog.DoModal();        // the result tells nothing the command acts on
    return 0;
  });
}

}  // namespace plugin
