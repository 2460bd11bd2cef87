// The module's one application object, built into the module alone (a test
// program brings its own).
#include "plugin/shell/verilune_app.h"

VeriluneApp theApp;
