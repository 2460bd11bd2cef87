// A plug-in's modal dialog as a real dialog built from its template. It is
// created modeless with its owner disabled, as a modal dialog would be; the
// modal loop stays the plug-in's. The plug-in owns every control's state: a
// click, a key or the mouse resting on a control only queues an input for
// that loop, and the real controls show what the plug-in sets.
#ifndef HOST_GUI_WIN_TEMPLATE_DIALOG_H_
#define HOST_GUI_WIN_TEMPLATE_DIALOG_H_

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui_driver.h"

namespace host::gui {

// One user input, with its text owned.
struct UserInput {
  VuiInputKind kind = VuiInputClick;
  int32_t controlId = -1;
  int32_t value = 0;
  std::string text;
};

class TemplateDialog {
 public:
  // Creates and shows `dialog` over `owner` (may be null), its controls
  // carrying the plug-in's state; null, with the reason printed, when Windows
  // cannot create it. Its inputs join `inputs`, which every open dialog shares.
  static std::unique_ptr<TemplateDialog> Open(const VuiDialog& dialog, HWND owner,
                                              std::deque<UserInput>& inputs);
  // The owner comes back before the dialog goes, so activation returns to it.
  ~TemplateDialog();
  TemplateDialog(const TemplateDialog&) = delete;
  TemplateDialog& operator=(const TemplateDialog&) = delete;

  uint64_t window() const { return window_; }  // the dialog's identifier in the windowing library
  HWND hwnd() const { return hwnd_; }

  // One window message through the dialog manager; the inputs it stands
  // for join the queue.
  void Route(MSG& msg);
  // A change the user made in a real edit or check box that the plug-in's
  // `dialog` does not show yet, skipping the controls in `synced`.
  std::optional<UserInput> Unsynced(const VuiDialog& dialog, const std::vector<int32_t>& synced) const;
  // Gives the real control the plug-in's state.
  void Apply(const VuiControl& state);
  void ShowTip(const VuiControl& control, const char* tip);
  void HideTip();

 private:
  TemplateDialog(uint64_t window, HWND owner, std::deque<UserInput>& inputs);

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int32_t id, UINT code);
  void TrackHover(const MSG& msg);
  void Apply(HWND control, const VuiControl& state);

  uint64_t window_;
  HWND owner_;
  std::deque<UserInput>& inputs_;
  HWND hwnd_ = nullptr;
  bool ownerDisabled_ = false;            // by this dialog, so it re-enables it
  std::vector<uint64_t> controlWindows_;  // template order
  std::vector<HWND> controls_;            // template order
  std::vector<int32_t> kinds_;            // VuiControlKind, template order
  HWND tooltip_ = nullptr;
  int32_t hovered_ = 0;
  HWND tipped_ = nullptr;  // the control whose tip shows
};

}  // namespace host::gui

#endif  // HOST_GUI_WIN_TEMPLATE_DIALOG_H_
