/*
 * Shows a plug-in's dialog as a real Win32 dialog built in memory from its template, and turns
 * what the person does into UserInput entries on a queue shared with the plug-in's loop. Open
 * creates it modeless and records each control's HWND, windowing-library id and kind in template
 * order. It then applies the plug-in's state, adds a tracking tooltip, centres the dialog and
 * disables the owner. The loop feeds each message to Route, which tracks hover and hides tips
 * before the dialog manager sees it; DialogProc turns clicks, check toggles, Enter, Escape and the
 * close box into inputs. Apply and ShowTip carry the plug-in's state onto the controls, and
 * Unsynced reports edits the plug-in has not seen yet.
 */
#include "host/gui/win/template_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "host/gui/win/dialog_template_memory.h"
#include "host/gui/win/wide_text.h"
#include "host/gui/window_geometry.h"

namespace host::gui {
namespace {

// Long tips wrap at this width, as the plug-in's tooltip control asks.
constexpr int kTipWidth = 300;

// Answers the first index whose control has `id`, skipping null entries, and -1 when none has it.
// The index is valid for controls_, kinds_ and controlWindows_ alike.
int IndexOfId(const std::vector<HWND>& controls, int32_t id) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] != nullptr && GetDlgCtrlID(controls[i]) == id) return static_cast<int>(i);
  }
  return -1;
}

// Example: {10, 20, 110, 70} becomes x 10, y 20, width 100, height 50.
WindowRect RectOf(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Centred over its owner and kept on the desktop's work area.
void CenterOver(HWND window, HWND over) {
  // With no owner, the dialog centres over the work area itself.
  RECT screen{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  RECT area = screen;
  if (over != nullptr) GetWindowRect(over, &area);
  RECT own{};
  GetWindowRect(window, &own);
  const WindowRect place =
      CentreOver(RectOf(area), own.right - own.left, own.bottom - own.top, RectOf(screen));
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The tool is named by the control's handle with the dialog as its owner, so adding, updating,
// activating and hiding all address the same tool. TTF_TRACK with TTF_ABSOLUTE shows the tip only
// when activated, at the position given.
TOOLINFOW ToolFor(HWND dialog, HWND control) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  return tool;
}

}  // namespace

TemplateDialog::TemplateDialog(uint64_t window, HWND owner, std::deque<UserInput>& inputs)
    : window_(window), owner_(owner), inputs_(inputs) {}

std::unique_ptr<TemplateDialog> TemplateDialog::Open(const VuiDialog& dialog, HWND owner,
                                                     std::deque<UserInput>& inputs) {
  std::unique_ptr<TemplateDialog> shown(new TemplateDialog(dialog.window, owner, inputs));
  // A vector of DWORDs keeps the template DWORD-aligned, as CreateDialogIndirectParamW requires.
  const std::vector<DWORD> memory = BuildDialogTemplate(dialog);
  const HWND hwnd =
      CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()),
                                 owner, &DialogProc, reinterpret_cast<LPARAM>(shown.get()));
  if (hwnd == nullptr) {
    // Without a window there is no input: the dialog ends as cancelled.
    std::fprintf(stderr, "verilune: the dialog '%s' cannot be created (error %lu)\n",
                 dialog.caption != nullptr ? dialog.caption : "", GetLastError());
    // `shown` is destroyed here, and its destructor returns at once because hwnd_ is still null.
    return nullptr;
  }
  // Messages reach it from here on, not while Windows creates it.
  shown->hwnd_ = hwnd;
  // The dialog manager creates the controls in template order, which is
  // their order among the dialog's children.
  HWND child = GetWindow(hwnd, GW_CHILD);
  for (int32_t i = 0; i < dialog.controlCount; ++i) {
    const VuiControl& c = dialog.controls[i];
    HWND control = child;
    // A control with id -1 takes the child at its template position. Any other takes that child
    // only when the ids match; otherwise GetDlgItem looks it up by id, and the entry may stay
    // null.
    if (c.id != -1 && (control == nullptr || GetDlgCtrlID(control) != c.id)) control = GetDlgItem(hwnd, c.id);
    shown->controlWindows_.push_back(c.window);
    shown->controls_.push_back(control);
    shown->kinds_.push_back(c.kind);
    if (child != nullptr) child = GetWindow(child, GW_HWNDNEXT);
  }
  // State is applied only once all three vectors are full and hwnd_ is set, since Apply may send
  // WM_NEXTDLGCTL to the dialog.
  for (int32_t i = 0; i < dialog.controlCount; ++i) shown->Apply(shown->controls_[i], dialog.controls[i]);
  shown->tooltip_ = CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (shown->tooltip_ != nullptr) SendMessageW(shown->tooltip_, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
  CenterOver(hwnd, owner);
  // Only an owner that was enabled is disabled and recorded, so a dialog over an owner that is
  // already disabled leaves it disabled when it closes.
  if (owner != nullptr && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    shown->ownerDisabled_ = true;
  }
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  UpdateWindow(hwnd);
  return shown;
}

TemplateDialog::~TemplateDialog() {
  if (hwnd_ == nullptr) return;
  if (tooltip_ != nullptr) DestroyWindow(tooltip_);
  if (ownerDisabled_) EnableWindow(owner_, TRUE);
  DestroyWindow(hwnd_);
}

INT_PTR CALLBACK TemplateDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stores the TemplateDialog that Open passed. Answering TRUE lets the dialog manager set the
    // first focus.
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    return TRUE;
  }
  auto* self = reinterpret_cast<TemplateDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  // Until Open stores hwnd_, messages sent during creation fall through to default handling.
  if (self == nullptr || self->hwnd_ != hwnd) return FALSE;
  switch (message) {
    case WM_COMMAND:
      self->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      // The close box; the plug-in decides what closing means.
      self->inputs_.push_back({VuiInputClose, -1, 0, {}});
      return TRUE;
    default:
      return FALSE;
  }
}

void TemplateDialog::OnCommand(int32_t id, UINT code) {
  // Only button clicks become inputs, and any click hides a showing tip.
  if (code != BN_CLICKED) return;
  HideTip();
  const int index = IndexOfId(controls_, id);
  if (index >= 0) {
    switch (kinds_[static_cast<size_t>(index)]) {
      case VuiKindCheckBox:
        // The automatic check box has toggled itself; the plug-in learns
        // the state it now shows.
        inputs_.push_back({VuiInputCheck, id, IsDlgButtonChecked(hwnd_, id) == BST_CHECKED ? 1 : 0, {}});
        return;
      case VuiKindPushButton:
      case VuiKindDefPushButton:
      case VuiKindRadioButton:
        inputs_.push_back({VuiInputClick, id, 0, {}});
        return;
      default:
        return;
    }
  }
  // The dialog manager's Enter and Escape when no button carries the id.
  if (id == IDOK) inputs_.push_back({VuiInputEnter, -1, 0, {}});
  if (id == IDCANCEL) inputs_.push_back({VuiInputEscape, -1, 0, {}});
}

// Maps the window under the mouse to a control id. The dialog's own background, windows outside
// it, and ids that are zero, negative or unknown all count as 0. An input is queued only when the
// hovered control changes, so moving within one control queues one hover; moving onto the
// background hides the tip and queues nothing.
void TemplateDialog::TrackHover(const MSG& msg) {
  int32_t id = 0;
  if (msg.hwnd != hwnd_ && IsChild(hwnd_, msg.hwnd)) id = GetDlgCtrlID(msg.hwnd);
  if (id <= 0 || IndexOfId(controls_, id) < 0) id = 0;
  if (id == hovered_) return;
  HideTip();
  hovered_ = id;
  if (id != 0) inputs_.push_back({VuiInputHover, id, 0, {}});
}

void TemplateDialog::HideTip() {
  if (tooltip_ == nullptr || tipped_ == nullptr) return;
  TOOLINFOW tool = ToolFor(hwnd_, tipped_);
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  tipped_ = nullptr;
}

void TemplateDialog::Route(MSG& msg) {
  // WM_MOUSEMOVE is posted to the child under the cursor, so msg.hwnd tells which control is
  // hovered.
  if (msg.message == WM_MOUSEMOVE) TrackHover(msg);
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_KEYDOWN) HideTip();
  // IsDialogMessageW handles Tab, arrows, Enter and Escape; any other message is translated and
  // dispatched as usual.
  if (!IsDialogMessageW(hwnd_, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Compares each real edit's text and each check box's state with what the plug-in holds, up to the
// shorter of the two control lists, and answers the first difference in template order. Example:
// an edit showing "abc" while the plug-in holds "ab" gives a Text input carrying "abc".
std::optional<UserInput> TemplateDialog::Unsynced(const VuiDialog& dialog,
                                                  const std::vector<int32_t>& synced) const {
  const size_t count = std::min(static_cast<size_t>(std::max(dialog.controlCount, 0)), controls_.size());
  for (size_t i = 0; i < count; ++i) {
    const VuiControl& c = dialog.controls[i];
    const HWND control = controls_[i];
    if (control == nullptr || std::find(synced.begin(), synced.end(), c.id) != synced.end()) continue;
    if (c.kind == VuiKindEdit) {
      const std::string shown = Narrow(WindowText(control));
      if (shown != (c.text != nullptr ? c.text : "")) return UserInput{VuiInputText, c.id, 0, shown};
    } else if (c.kind == VuiKindCheckBox) {
      const int32_t shown = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
      if (shown != (c.checked != 0 ? 1 : 0)) return UserInput{VuiInputCheck, c.id, shown, {}};
    }
  }
  return std::nullopt;
}

// Matches by windowing-library id rather than dialog id, so controls whose id is -1 are updated
// too, and every match is updated.
void TemplateDialog::Apply(const VuiControl& state) {
  for (size_t i = 0; i < controlWindows_.size(); ++i) {
    if (controlWindows_[i] == state.window) Apply(controls_[i], state);
  }
}

void TemplateDialog::Apply(HWND control, const VuiControl& state) {
  if (control == nullptr) return;
  switch (state.kind) {
    case VuiKindProgress:
      SendMessageW(control, PBM_SETRANGE32, static_cast<WPARAM>(state.rangeLow), state.rangeHigh);
      SendMessageW(control, PBM_SETPOS, static_cast<WPARAM>(state.position), 0);
      break;
    case VuiKindEtchedLine:
      break;
    default: {
      const std::wstring text = Wide(state.text != nullptr ? state.text : "");
      // Text is set only when it differs, which spares the control a redraw.
      if (WindowText(control) != text) SetWindowTextW(control, text.c_str());
      if (state.kind == VuiKindRadioButton || state.kind == VuiKindCheckBox) {
        SendMessageW(control, BM_SETCHECK, state.checked != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    }
  }
  // Reads the control's own WS_VISIBLE bit, which does not depend on whether the dialog itself is
  // shown. SW_SHOWNA shows it without activating anything.
  const bool visible = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible != (state.visible != 0)) ShowWindow(control, state.visible != 0 ? SW_SHOWNA : SW_HIDE);
  const bool enabled = IsWindowEnabled(control) != FALSE;
  if (enabled != (state.enabled != 0)) {
    // Focus on a control about to be disabled would leave the keyboard
    // nowhere: it moves on first.
    if (state.enabled == 0 && GetFocus() == control) SendMessageW(hwnd_, WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(control, state.enabled != 0);
  }
}

// Targets the last control whose windowing-library id matches and hides any other tip first. The
// tool is added the first time and only has its text updated afterwards. The tip sits 2 pixels
// below the control's bottom-left corner, in screen coordinates as TTF_ABSOLUTE expects. `text`
// outlives the sends, during which the tooltip copies it.
void TemplateDialog::ShowTip(const VuiControl& control, const char* tip) {
  if (tooltip_ == nullptr || tip == nullptr) return;
  HWND target = nullptr;
  for (size_t i = 0; i < controlWindows_.size(); ++i) {
    if (controlWindows_[i] == control.window) target = controls_[i];
  }
  if (target == nullptr) return;
  HideTip();
  std::wstring text = Wide(tip);
  TOOLINFOW tool = ToolFor(hwnd_, target);
  tool.lpszText = text.data();
  TOOLINFOW known = ToolFor(hwnd_, target);
  if (SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)) != 0) {
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  RECT below{};
  GetWindowRect(target, &below);
  SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(below.left, below.bottom + 2));
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  tipped_ = target;
}

}  // namespace host::gui
