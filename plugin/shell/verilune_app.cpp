#include "plugin/shell/verilune_app.h"

// No application name is given: the title and the profile name then come
// from the module's file name, so the shipped module keeps its settings under
// Software\Vantrel\VANTVerilune.INI.
VeriluneApp::VeriluneApp() {
  SetRegistryKey("Vantrel");
}

VeriluneApp::~VeriluneApp() = default;

BEGIN_MESSAGE_MAP(VeriluneApp, CWinApp)
END_MESSAGE_MAP()
