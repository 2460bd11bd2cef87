// Message boxes and file pickers as Qt dialogs (the desktop's own file
// dialog where the platform offers one).
#ifndef HOST_GUI_QT_QT_PICKERS_H_
#define HOST_GUI_QT_QT_PICKERS_H_

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui_driver.h"

namespace host::gui {

// Answers IDOK, IDCANCEL, ... for the button pressed.
int32_t RunMessageBox(const VuiMessageBox& box, QWidget* owner);

// Opens `picker` at least kPickerMinWidth x kPickerMinHeight, or the size
// of the screen when that is smaller.
void GiveUsableSize(QWidget& picker);

// Answers a VuiPickAnswer; on VuiPickOk `paths` holds what was picked.
int32_t RunPicker(const VuiPicker& picker, QWidget* owner, std::vector<std::string>* paths);

}  // namespace host::gui

#endif  // HOST_GUI_QT_QT_PICKERS_H_
