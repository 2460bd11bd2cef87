// What a message box of a given Win32 MB_ type shows: its icon, its buttons
// with the answer each gives, the default one and the one Escape presses.
#ifndef HOST_GUI_MESSAGE_BOX_STYLE_H_
#define HOST_GUI_MESSAGE_BOX_STYLE_H_

#include <cstdint>
#include <vector>

namespace host::gui {

enum class BoxIcon { kNone, kError, kQuestion, kWarning, kInformation };

// The answers a message box gives (IDOK, IDCANCEL, ...).
enum BoxAnswer : int32_t {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerAbort = 3,
  kAnswerRetry = 4,
  kAnswerIgnore = 5,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

struct BoxStyle {
  BoxIcon icon = BoxIcon::kNone;
  std::vector<BoxAnswer> buttons;  // left to right
  BoxAnswer defaultButton = kAnswerOk;
  // Escape and the close box give this; 0 when the box has no way out but
  // its buttons.
  int32_t escapeAnswer = 0;
};

BoxStyle StyleOf(uint32_t type);

}  // namespace host::gui

#endif  // HOST_GUI_MESSAGE_BOX_STYLE_H_
