// Reading a dialog's controls as a driver saw them: the hosts' drivers look
// up what a person chose without the plug-in's window classes.
#ifndef PLATFORM_UI_DIALOG_CONTROLS_H_
#define PLATFORM_UI_DIALOG_CONTROLS_H_

#include <cstdint>
#include <string>

#include "platform/ui/ui_driver.h"

namespace ui {

inline const VuiControl* FindControl(const VuiDialog& dialog, int32_t id) {
  for (int32_t i = 0; i < dialog.controlCount; ++i) {
    if (dialog.controls[i].id == id) return &dialog.controls[i];
  }
  return nullptr;
}

inline bool IsChecked(const VuiDialog& dialog, int32_t id) {
  const VuiControl* control = FindControl(dialog, id);
  return control != nullptr && control->checked != 0;
}

// The control's text; empty when it has none or there is no such control.
inline std::string ControlText(const VuiDialog& dialog, int32_t id) {
  const VuiControl* control = FindControl(dialog, id);
  return control != nullptr && control->text != nullptr ? std::string(control->text) : std::string();
}

}  // namespace ui

#endif  // PLATFORM_UI_DIALOG_CONTROLS_H_
