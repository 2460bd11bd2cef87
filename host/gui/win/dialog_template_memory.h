// A dialog as the UI driver describes it, written as the extended in-memory
// dialog template the dialog functions read: Windows itself then creates the
// controls, applies the template's font and converts its dialog units.
#ifndef HOST_GUI_WIN_DIALOG_TEMPLATE_MEMORY_H_
#define HOST_GUI_WIN_DIALOG_TEMPLATE_MEMORY_H_

#include <windows.h>

#include <vector>

#include "platform/ui/ui_driver.h"

namespace host::gui {

// The template, starting on a DWORD boundary as the dialog functions need.
// The dialog itself is built invisible; the driver shows it once the
// controls carry the plug-in's state. Controls get their template texts.
std::vector<DWORD> BuildDialogTemplate(const VuiDialog& dialog);

}  // namespace host::gui

#endif  // HOST_GUI_WIN_DIALOG_TEMPLATE_MEMORY_H_
