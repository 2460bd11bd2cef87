// The module's application object. Constructed when the module is loaded,
// it fixes the registry key word the settings are stored under.
#ifndef PLUGIN_SHELL_VERILUNE_APP_H_
#define PLUGIN_SHELL_VERILUNE_APP_H_

#include "platform/ui/afx.h"

class VeriluneApp : public CWinApp {
 public:
  VeriluneApp();
  ~VeriluneApp() override;

  DECLARE_MESSAGE_MAP()
};

#endif  // PLUGIN_SHELL_VERILUNE_APP_H_
