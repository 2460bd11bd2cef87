// The host's open, save and folder dialogs, run by the installed UI driver.
#ifndef HOST_TABLES_HOST_DIALOGS_H_
#define HOST_TABLES_HOST_DIALOGS_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/hostapi/hft.h"
#include "platform/ui/ui_driver.h"

namespace host {

// What the plug-in's dialog parameters say, as texts the driver can show.
struct DialogRequest {
  int32_t kind = VuiPickOpen;
  ASUns32 flags = 0;
  bool hasTitle = false;
  std::string title;
  bool hasInitialFolder = false;
  std::string initialFolder;
  bool hasInitialName = false;
  std::string initialName;
  std::string filter;  // "desc|*.a;*.b|desc|*.*||"; empty when none
};

// Reads `params`; texts and paths go through the given lookups, which throw
// a HostFailure for objects the host does not know.
DialogRequest ReadDialogParams(int32_t kind, const AVOpenSaveDialogParamsRec* params,
                               const std::function<std::string(ASText)>& textOf,
                               const std::function<std::string(ASPathName)>& pathOf);

struct DialogAnswer {
  bool ok = false;  // false: cancelled
  std::vector<std::string> paths;
};

// Shows the request to the UI driver. A failed dialog throws a HostFailure,
// so the plug-in sees a raise.
DialogAnswer RunDialog(const DialogRequest& request);

}  // namespace host

#endif  // HOST_TABLES_HOST_DIALOGS_H_
