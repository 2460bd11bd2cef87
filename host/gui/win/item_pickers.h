// The system's file and folder pickers (the common item dialogs) for the UI
// driver's picker requests.
#ifndef HOST_GUI_WIN_ITEM_PICKERS_H_
#define HOST_GUI_WIN_ITEM_PICKERS_H_

#include <windows.h>

#include <string>
#include <vector>

#include "platform/ui/ui_driver.h"

namespace host::gui {

struct PickerOutcome {
  int32_t answer = VuiPickCancel;  // VuiPickAnswer
  std::vector<std::string> paths;  // UTF-8, for VuiPickOk
  // The file type chosen last, counted from 0 in the filter's order.
  int fileType = 0;
};

// Runs the picker modally over `owner`: the save dialog, the open dialog, or
// the open dialog picking folders.
PickerOutcome RunItemPicker(const VuiPicker& picker, HWND owner);

// One "description|patterns" pair of a filter "d|p|d|p||"; pairs with an
// empty description are left out, as the class library's dialogs do.
struct FilterPair {
  std::wstring description;
  std::wstring patterns;
};
std::vector<FilterPair> SplitFilter(const std::string& filter);

}  // namespace host::gui

#endif  // HOST_GUI_WIN_ITEM_PICKERS_H_
