#include "host/gui/message_box_style.h"

#include <cstddef>

namespace host::gui {

BoxStyle StyleOf(uint32_t type) {
  BoxStyle style;
  switch (type & 0xFu) {
    case 1:  // MB_OKCANCEL
      style.buttons = {kAnswerOk, kAnswerCancel};
      style.escapeAnswer = kAnswerCancel;
      break;
    case 2:  // MB_ABORTRETRYIGNORE: Windows lets no key dismiss it
      style.buttons = {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
      break;
    case 3:  // MB_YESNOCANCEL
      style.buttons = {kAnswerYes, kAnswerNo, kAnswerCancel};
      style.escapeAnswer = kAnswerCancel;
      break;
    case 4:  // MB_YESNO: no Cancel, so no Escape either
      style.buttons = {kAnswerYes, kAnswerNo};
      break;
    case 5:  // MB_RETRYCANCEL
      style.buttons = {kAnswerRetry, kAnswerCancel};
      style.escapeAnswer = kAnswerCancel;
      break;
    default:  // MB_OK, and any type Windows does not know, shows OK alone
      style.buttons = {kAnswerOk};
      style.escapeAnswer = kAnswerOk;
      break;
  }
  // MB_DEFBUTTON2..4 pick a later button when the box has one.
  const size_t defaultIndex = (type >> 8) & 0xFu;
  style.defaultButton = style.buttons[defaultIndex < style.buttons.size() ? defaultIndex : 0];
  switch (type & 0xF0u) {
    case 0x10:
      style.icon = BoxIcon::kError;
      break;
    case 0x20:
      style.icon = BoxIcon::kQuestion;
      break;
    case 0x30:
      style.icon = BoxIcon::kWarning;
      break;
    case 0x40:
      style.icon = BoxIcon::kInformation;
      break;
    default:
      break;
  }
  return style;
}

}  // namespace host::gui
