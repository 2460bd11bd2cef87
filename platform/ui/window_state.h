// Inside the UI library: what a headless window is, and how it is shown to
// the UI driver.
#ifndef PLATFORM_UI_WINDOW_STATE_H_
#define PLATFORM_UI_WINDOW_STATE_H_

#include <string>
#include <vector>

#include "platform/ui/cwnd.h"
#include "platform/ui/ui_driver.h"

namespace ui {

struct WindowState {
  CWnd* parent = nullptr;  // the dialog a control belongs to
  int id = -1;
  VuiControlKind kind = VuiKindStatic;
  bool isDialog = false;
  UINT templateId = 0;
  std::string text;
  int checked = 0;
  bool enabled = true;
  bool visible = true;
  int rangeLow = 0;
  int rangeHigh = 100;
  int position = 0;
  // The template's placement (dialog units), style and class; for a dialog
  // also its font.
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  const char* windowClass = "";
  const char* fontName = "";
  int fontPoints = 0;
  std::vector<CWnd*> children;  // a dialog's controls, in template order
};

// A dialog as the driver sees it; the driver's records point into this.
class DialogView {
 public:
  explicit DialogView(const CWnd& dialog);
  const VuiDialog* get() const { return &dialog_; }

 private:
  std::vector<VuiControl> controls_;
  VuiDialog dialog_{};
};

VuiControl ControlRecord(const CWnd& control);

// A fresh window handle from the windowing library's numbering.
HWND NewWindow();

// Tells the driver that `control` changed, when its dialog is up.
void NotifyChanged(const CWnd& control);

// This module's modal dialogs, innermost last.
void PushModal(CWnd* dialog);
void PopModal(CWnd* dialog);
CWnd* InnermostModal();

// Turns one driver input for `dialog` into the window message the system
// would queue; false when it names no control of the dialog.
bool InputToMessage(const CWnd& dialog, const VuiInput& input, MSG& msg);

}  // namespace ui

#endif  // PLATFORM_UI_WINDOW_STATE_H_
