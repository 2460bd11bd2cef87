// The module's dialog templates.
#ifndef PLUGIN_RESOURCES_DIALOG_TEMPLATES_H_
#define PLUGIN_RESOURCES_DIALOG_TEMPLATES_H_

#include "platform/ui/dialog_template.h"

namespace resources {

// Template 101: the main dialog.
const ui::DialogTemplate& VeriluneDialogTemplate();

}  // namespace resources

#endif  // PLUGIN_RESOURCES_DIALOG_TEMPLATES_H_
