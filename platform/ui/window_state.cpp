/*
 * Turns headless windows into the records the UI driver reads, and driver inputs into window
 * messages. The records' text pointers point into window state, so they hold only while that state
 * is unchanged. A stack of modal dialogs, innermost last, decides which dialog PeekMessage polls;
 * each polled input goes through InputToMessage, then DispatchMessage into the target window's
 * WindowProc.
 */
#include "platform/ui/window_state.h"

#include <algorithm>

namespace ui {
namespace {

std::vector<CWnd*>& ModalStack() {
  static std::vector<CWnd*> stack;
  return stack;
}

// Text of the latest text input, alive while its message is handled.
std::string& InputText() {
  static std::string text;
  return text;
}

}  // namespace

VuiControl ControlRecord(const CWnd& control) {
  const WindowState& s = control.State();
  VuiControl record{};
  // The handle's number doubles as the driver's window identifier; NewWindow made it from
  // VuiNewWindow, so the value round-trips unchanged.
  record.window = reinterpret_cast<uint64_t>(control.m_hWnd);
  record.id = s.id;
  record.kind = s.kind;
  record.text = s.text.c_str();
  record.checked = s.checked;
  record.enabled = s.enabled ? 1 : 0;
  record.visible = s.visible ? 1 : 0;
  record.rangeLow = s.rangeLow;
  record.rangeHigh = s.rangeHigh;
  record.position = s.position;
  record.x = s.x;
  record.y = s.y;
  record.cx = s.cx;
  record.cy = s.cy;
  record.style = s.style;
  record.windowClass = s.windowClass;
  return record;
}

HWND NewWindow() {
  // Window numbers stay far below 2^32, so they fit a 32-bit handle too.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(VuiNewWindow()));
}

DialogView::DialogView(const CWnd& dialog) {
  const WindowState& s = dialog.State();
  controls_.reserve(s.children.size());
  for (const CWnd* child : s.children) controls_.push_back(ControlRecord(*child));
  dialog_.window = reinterpret_cast<uint64_t>(dialog.m_hWnd);
  dialog_.templateId = static_cast<int32_t>(s.templateId);
  dialog_.caption = s.text.c_str();
  dialog_.controlCount = static_cast<int32_t>(controls_.size());
  // Taken after the loop, so no later push_back can move it; the view must outlive any driver call
  // that reads it.
  dialog_.controls = controls_.data();
  dialog_.fontName = s.fontName;
  dialog_.fontPoints = s.fontPoints;
  dialog_.cx = s.cx;
  dialog_.cy = s.cy;
  dialog_.style = s.style;
}

void NotifyChanged(const CWnd& control) {
  const CWnd* dialog = control.State().parent;
  // A control not yet in a dialog, or without a handle, changes silently.
  if (dialog == nullptr || dialog->m_hWnd == nullptr || control.m_hWnd == nullptr) return;
  const DialogView view(*dialog);
  const VuiControl record = ControlRecord(control);
  VuiControlChanged(view.get(), &record);
}

void PushModal(CWnd* dialog) {
  ModalStack().push_back(dialog);
}

void PopModal(CWnd* dialog) {
  auto& stack = ModalStack();
  // Removes every occurrence, so a dialog popped out of order, or pushed twice, still leaves the
  // stack.
  stack.erase(std::remove(stack.begin(), stack.end(), dialog), stack.end());
}

CWnd* InnermostModal() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

bool InputToMessage(const CWnd& dialog, const VuiInput& input, MSG& msg) {
  msg = MSG{};
  msg.hwnd = dialog.m_hWnd;
  CWnd* control = nullptr;
  switch (input.kind) {
    case VuiInputEnter:
      msg.message = WM_KEYDOWN;
      msg.wParam = VK_RETURN;
      return true;
    case VuiInputEscape:
      msg.message = WM_KEYDOWN;
      msg.wParam = VK_ESCAPE;
      return true;
    case VuiInputClose:
      msg.message = WM_CLOSE;
      return true;
    case VuiInputClick:
    case VuiInputText:
    case VuiInputCheck:
    case VuiInputHover:
      // Inputs naming a control go to that control's handle; an id the dialog lacks yields false,
      // which PeekMessage answers by polling again.
      control = dialog.GetDlgItem(input.controlId);
      if (control == nullptr) return false;
      msg.hwnd = control->m_hWnd;
      break;
    default:
      return false;
  }
  switch (input.kind) {
    case VuiInputClick:
      msg.message = BM_CLICK;
      break;
    case VuiInputText:
      // Copied into a static because lParam must point at characters that outlive the driver's
      // input; the next text input overwrites it.
      InputText() = input.text != nullptr ? input.text : "";
      msg.message = WM_SETTEXT;
      msg.lParam = reinterpret_cast<LPARAM>(InputText().c_str());
      break;
    case VuiInputCheck:
      msg.message = BM_SETCHECK;
      msg.wParam = input.value != 0 ? BST_CHECKED : BST_UNCHECKED;
      break;
    default:
      // Only VuiInputHover reaches here, becoming the mouse move CToolTipCtrl::RelayEvent watches
      // for.
      msg.message = WM_MOUSEMOVE;
      break;
  }
  return true;
}

}  // namespace ui

BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT removeMessage) {
  // Only removal is served: the driver cannot hand an input back.
  CWnd* dialog = ui::InnermostModal();
  if (msg == nullptr || dialog == nullptr || removeMessage != PM_REMOVE) return FALSE;
  // Inputs that map to no message are dropped and the next one polled, until the driver reports an
  // empty queue.
  for (;;) {
    const ui::DialogView view(*dialog);
    VuiInput input{};
    if (VuiPollInput(view.get(), &input) == 0) return FALSE;
    if (ui::InputToMessage(*dialog, input, *msg)) return TRUE;
  }
}

BOOL TranslateMessage(const MSG*) {
  return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  CWnd* window = CWnd::FromHandle(msg->hwnd);
  return window != nullptr ? window->WindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}
