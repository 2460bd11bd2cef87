// The Win32 UI driver: the plug-in's modal dialogs become template dialogs,
// its message boxes MessageBoxW, its pickers the system's item dialogs. The
// modal loop stays the plug-in's, which pulls each user input from here
// while this pumps window messages.
#ifndef HOST_GUI_WIN_WIN32_DRIVER_H_
#define HOST_GUI_WIN_WIN32_DRIVER_H_

#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/gui/main_window_model.h"
#include "host/gui/run_capture.h"
#include "host/gui/win/template_dialog.h"
#include "platform/ui/driver_installation.h"
#include "platform/ui/ui_driver.h"

namespace host::gui {

class Win32Driver {
 public:
  // Installs itself as the process's UI driver until destroyed. Dialogs,
  // message boxes and pickers without an owner of their own are owned by
  // `frame` (may be null). With `capture`, which must outlive the driver,
  // every call passes through it on the way, so it records the dialog's runs.
  explicit Win32Driver(HWND frame, RunCapture* capture = nullptr);
  Win32Driver(const Win32Driver&) = delete;
  Win32Driver& operator=(const Win32Driver&) = delete;

  // Inputs the next dialog takes before the user's own, as if the user had
  // made them at once (the source a command line preselects).
  void Preselect(const std::vector<DialogStep>& steps);

  // The real window of the innermost open dialog; null when none is open.
  HWND ActiveDialog() const;

 private:
  struct Calls;  // the driver's callbacks

  TemplateDialog* Find(uint64_t window) const;
  HWND OwnerFor(uint64_t window) const;
  // The next input for `dialog`: first what the user changed in the real
  // edits and check boxes that the plug-in has not yet seen, then the
  // queued action.
  int32_t Deliver(const TemplateDialog& shown, const VuiDialog& dialog, VuiInput* input);
  int32_t Hand(const UserInput& next, VuiInput* input);

  HWND frame_;
  std::deque<UserInput> queue_;  // every open dialog's inputs
  // Innermost last; torn down once the driver is uninstalled.
  std::vector<std::unique_ptr<TemplateDialog>> dialogs_;
  std::deque<UserInput> preselected_;
  std::vector<int32_t> synced_;  // controls synced since the last action
  bool quitting_ = false;
  WPARAM quitCode_ = 0;
  UserInput handed_;  // the input handed out last; its text lives here
  std::vector<std::string> pickedPaths_;
  std::vector<const char*> pickedPointers_;
  ui::DriverInstallation installation_;  // last: gone first
};

}  // namespace host::gui

#endif  // HOST_GUI_WIN_WIN32_DRIVER_H_
