// The Win32 UI driver: the plug-in's modal dialogs become real dialogs built
// from their templates, its message boxes MessageBoxW, its pickers the
// system's item dialogs. The dialog is created modeless and its owner
// disabled, as a modal dialog would; the modal loop stays the plug-in's,
// which pulls each user input from here while this pumps window messages.
#ifndef HOST_GUI_WIN_WIN32_DRIVER_H_
#define HOST_GUI_WIN_WIN32_DRIVER_H_

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "host/gui/window_host.h"
#include "platform/ui/ui_driver.h"

namespace host::gui {

// One user input, with its text owned.
struct UserInput {
  VuiInputKind kind = VuiInputClick;
  int32_t controlId = -1;
  int32_t value = 0;
  std::string text;
};

class Win32Driver {
 public:
  // Installs itself as the process's UI driver until destroyed. Dialogs,
  // message boxes and pickers without an owner of their own are owned by
  // `frame` (may be null).
  explicit Win32Driver(HWND frame);
  ~Win32Driver();
  Win32Driver(const Win32Driver&) = delete;
  Win32Driver& operator=(const Win32Driver&) = delete;

  // Inputs the next dialog takes before the user's own, as if the user had
  // made them at once (the source a command line preselects).
  void Preselect(const std::vector<DialogStep>& steps);

  // The real window of the innermost open dialog; null when none is open.
  HWND ActiveDialog() const;

 private:
  struct Modal {
    uint64_t window = 0;  // the dialog's identifier in the windowing library
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    bool ownerDisabled = false;            // by this dialog, so it re-enables it
    std::vector<uint64_t> controlWindows;  // template order
    std::vector<HWND> controls;            // template order
    std::vector<int32_t> kinds;            // VuiControlKind, template order
    HWND tooltip = nullptr;
    int32_t hovered = 0;
    HWND tipped = nullptr;  // the control whose tip shows
  };

  static void BeginModal(void* context, const VuiDialog* dialog);
  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static int32_t PollInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static void EndModal(void* context, const VuiDialog* dialog, int32_t result);
  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control);
  static void ShowTip(void* context, const VuiDialog* dialog, const VuiControl* control, const char* tip);
  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box);
  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result);
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  Modal* Find(uint64_t window);
  Modal* FindByHandle(HWND hwnd);
  HWND OwnerFor(uint64_t window);
  // One window message through the dialog manager; the inputs it stands
  // for join the queue.
  void Route(Modal& modal, MSG& msg);
  void OnCommand(Modal& modal, int32_t id, UINT code);
  void TrackHover(Modal& modal, const MSG& msg);
  void HideTip(Modal& modal);
  // The next input for `dialog`: first what the user changed in the real
  // edits and check boxes that the plug-in has not yet seen, then the
  // queued action.
  int32_t Deliver(Modal& modal, const VuiDialog& dialog, VuiInput* input);
  int32_t Hand(const UserInput& next, VuiInput* input);
  // Gives the real control the plug-in's state.
  void Apply(Modal& modal, HWND control, const VuiControl& state);

  HWND frame_;
  std::deque<Modal> modals_;  // innermost last
  std::deque<UserInput> queue_;
  std::deque<UserInput> preselected_;
  std::vector<int32_t> synced_;  // controls synced since the last action
  bool quitting_ = false;
  WPARAM quitCode_ = 0;
  UserInput handed_;  // the input handed out last; its text lives here
  std::vector<std::string> pickedPaths_;
  std::vector<const char*> pickedPointers_;
};

}  // namespace host::gui

#endif  // HOST_GUI_WIN_WIN32_DRIVER_H_
