// Dialog templates as data: what a resource script would hold, read by the
// stand-in's CDialog to build its controls.
#ifndef PLATFORM_UI_DIALOG_TEMPLATE_H_
#define PLATFORM_UI_DIALOG_TEMPLATE_H_

#include <cstddef>

#include "platform/ui/ui_driver.h"
#include "platform/ui/win_types.h"

namespace ui {

// Positions and sizes are in dialog units.
struct ControlTemplate {
  int id;  // -1 for controls without one (IDC_STATIC)
  VuiControlKind kind;
  const char* text;
  int x, y, cx, cy;
  DWORD style;
  const char* windowClass;  // "Button", "Edit", "Static", "msctls_progress32"
};

struct DialogTemplate {
  UINT id;
  const char* caption;
  const char* fontName;
  int fontPoints;
  int cx, cy;
  DWORD style;
  const ControlTemplate* controls;
  std::size_t controlCount;
};

// The module's dialog templates, as its resources would hold them: its code
// registers each before the first dialog on it opens. Registering the same
// id again replaces the earlier one.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// Null when the module has no template `id`.
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace ui

#endif  // PLATFORM_UI_DIALOG_TEMPLATE_H_
