#include "plugin/shell/plugin_menu.h"

namespace plugin {

void ExecuteCommand(void*) {}

}  // namespace plugin
