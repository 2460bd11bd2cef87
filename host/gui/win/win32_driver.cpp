#include "host/gui/win/win32_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "host/gui/win/dialog_template_memory.h"
#include "host/gui/win/item_pickers.h"
#include "host/gui/win/wide_text.h"

namespace host::gui {
namespace {

// Long tips wrap at this width, as the plug-in's tooltip control asks.
constexpr int kTipWidth = 300;

int IndexOfId(const std::vector<HWND>& controls, int32_t id) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] != nullptr && GetDlgCtrlID(controls[i]) == id) return static_cast<int>(i);
  }
  return -1;
}

void CenterOver(HWND window, HWND over) {
  RECT area{};
  if (over == nullptr || !GetWindowRect(over, &area)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT own{};
  GetWindowRect(window, &own);
  const LONG x = std::max(0L, area.left + ((area.right - area.left) - (own.right - own.left)) / 2);
  const LONG y = std::max(0L, area.top + ((area.bottom - area.top) - (own.bottom - own.top)) / 2);
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TOOLINFOW ToolFor(HWND dialog, HWND control) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  return tool;
}

}  // namespace

Win32Driver::Win32Driver(HWND frame) : frame_(frame) {
  VuiDriver driver{};
  driver.size = sizeof(driver);
  driver.context = this;
  driver.BeginModal = &BeginModal;
  driver.NextInput = &NextInput;
  driver.PollInput = &PollInput;
  driver.EndModal = &EndModal;
  driver.ControlChanged = &ControlChanged;
  driver.ShowTip = &ShowTip;
  driver.ShowMessageBox = &ShowMessageBox;
  driver.Pick = &Pick;
  VuiInstallDriver(&driver);
}

Win32Driver::~Win32Driver() {
  VuiInstallDriver(nullptr);
  for (Modal& modal : modals_) {
    if (modal.ownerDisabled) EnableWindow(modal.owner, TRUE);
    if (modal.tooltip != nullptr) DestroyWindow(modal.tooltip);
    DestroyWindow(modal.hwnd);
  }
}

void Win32Driver::Preselect(const std::vector<DialogStep>& steps) {
  preselected_.clear();
  for (const DialogStep& step : steps)
    preselected_.push_back({static_cast<VuiInputKind>(step.kind), step.controlId, step.value, step.text});
}

HWND Win32Driver::ActiveDialog() const {
  return modals_.empty() ? nullptr : modals_.back().hwnd;
}

Win32Driver::Modal* Win32Driver::Find(uint64_t window) {
  for (Modal& modal : modals_) {
    if (modal.window == window) return &modal;
  }
  return nullptr;
}

Win32Driver::Modal* Win32Driver::FindByHandle(HWND hwnd) {
  for (Modal& modal : modals_) {
    if (modal.hwnd == hwnd) return &modal;
  }
  return nullptr;
}

HWND Win32Driver::OwnerFor(uint64_t window) {
  if (const Modal* modal = Find(window)) return modal->hwnd;
  return modals_.empty() ? frame_ : modals_.back().hwnd;
}

void Win32Driver::BeginModal(void* context, const VuiDialog* dialog) {
  auto* self = static_cast<Win32Driver*>(context);
  if (dialog == nullptr || self->quitting_) return;
  const std::vector<DWORD> memory = BuildDialogTemplate(*dialog);
  const HWND owner = self->OwnerFor(0);
  const HWND hwnd =
      CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()),
                                 owner, &DialogProc, reinterpret_cast<LPARAM>(self));
  if (hwnd == nullptr) {
    // Without a window there is no input: the dialog ends as cancelled.
    std::fprintf(stderr, "verilune: the dialog '%s' cannot be created (error %lu)\n",
                 dialog->caption != nullptr ? dialog->caption : "", GetLastError());
    return;
  }
  Modal& modal = self->modals_.emplace_back();
  modal.window = dialog->window;
  modal.hwnd = hwnd;
  modal.owner = owner;
  // The dialog manager creates the controls in template order, which is
  // their order among the dialog's children.
  HWND child = GetWindow(hwnd, GW_CHILD);
  for (int32_t i = 0; i < dialog->controlCount; ++i) {
    const VuiControl& c = dialog->controls[i];
    HWND control = child;
    if (c.id != -1 && (control == nullptr || GetDlgCtrlID(control) != c.id)) control = GetDlgItem(hwnd, c.id);
    modal.controlWindows.push_back(c.window);
    modal.controls.push_back(control);
    modal.kinds.push_back(c.kind);
    if (child != nullptr) child = GetWindow(child, GW_HWNDNEXT);
  }
  for (int32_t i = 0; i < dialog->controlCount; ++i)
    self->Apply(modal, modal.controls[i], dialog->controls[i]);
  modal.tooltip = CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (modal.tooltip != nullptr) SendMessageW(modal.tooltip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
  CenterOver(hwnd, owner);
  if (owner != nullptr && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    modal.ownerDisabled = true;
  }
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  UpdateWindow(hwnd);
}

INT_PTR CALLBACK Win32Driver::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    return TRUE;
  }
  auto* self = reinterpret_cast<Win32Driver*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  Modal* modal = self != nullptr ? self->FindByHandle(hwnd) : nullptr;
  if (modal == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      self->OnCommand(*modal, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      // The close box; the plug-in decides what closing means.
      self->queue_.push_back({VuiInputClose, -1, 0, {}});
      return TRUE;
    default:
      return FALSE;
  }
}

void Win32Driver::OnCommand(Modal& modal, int32_t id, UINT code) {
  if (code != BN_CLICKED) return;
  HideTip(modal);
  const int index = IndexOfId(modal.controls, id);
  if (index >= 0) {
    switch (modal.kinds[static_cast<size_t>(index)]) {
      case VuiKindCheckBox:
        // The automatic check box has toggled itself; the plug-in learns
        // the state it now shows.
        queue_.push_back({VuiInputCheck, id, IsDlgButtonChecked(modal.hwnd, id) == BST_CHECKED ? 1 : 0, {}});
        return;
      case VuiKindPushButton:
      case VuiKindDefPushButton:
      case VuiKindRadioButton:
        queue_.push_back({VuiInputClick, id, 0, {}});
        return;
      default:
        return;
    }
  }
  // The dialog manager's Enter and Escape when no button carries the id.
  if (id == IDOK) queue_.push_back({VuiInputEnter, -1, 0, {}});
  if (id == IDCANCEL) queue_.push_back({VuiInputEscape, -1, 0, {}});
}

void Win32Driver::TrackHover(Modal& modal, const MSG& msg) {
  int32_t id = 0;
  if (msg.hwnd != modal.hwnd && IsChild(modal.hwnd, msg.hwnd)) id = GetDlgCtrlID(msg.hwnd);
  if (id <= 0 || IndexOfId(modal.controls, id) < 0) id = 0;
  if (id == modal.hovered) return;
  HideTip(modal);
  modal.hovered = id;
  if (id != 0) queue_.push_back({VuiInputHover, id, 0, {}});
}

void Win32Driver::HideTip(Modal& modal) {
  if (modal.tooltip == nullptr || modal.tipped == nullptr) return;
  TOOLINFOW tool = ToolFor(modal.hwnd, modal.tipped);
  SendMessageW(modal.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  modal.tipped = nullptr;
}

void Win32Driver::Route(Modal& modal, MSG& msg) {
  if (msg.message == WM_MOUSEMOVE) TrackHover(modal, msg);
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_KEYDOWN) HideTip(modal);
  if (!IsDialogMessageW(modal.hwnd, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

int32_t Win32Driver::Hand(const UserInput& next, VuiInput* input) {
  handed_ = next;
  *input = VuiInput{handed_.kind, handed_.controlId, handed_.value,
                    handed_.kind == VuiInputText ? handed_.text.c_str() : nullptr};
  return 1;
}

int32_t Win32Driver::Deliver(Modal& modal, const VuiDialog& dialog, VuiInput* input) {
  // What the user typed or toggled reaches the plug-in before the action
  // that may read it; each control once, so a text the plug-in keeps in
  // another form cannot hold the action back.
  const size_t count = std::min(static_cast<size_t>(std::max(dialog.controlCount, 0)), modal.controls.size());
  for (size_t i = 0; i < count; ++i) {
    const VuiControl& c = dialog.controls[i];
    const HWND control = modal.controls[i];
    if (control == nullptr || std::find(synced_.begin(), synced_.end(), c.id) != synced_.end()) continue;
    if (c.kind == VuiKindEdit) {
      const std::string shown = Narrow(WindowText(control));
      if (shown != (c.text != nullptr ? c.text : "")) {
        synced_.push_back(c.id);
        return Hand({VuiInputText, c.id, 0, shown}, input);
      }
    } else if (c.kind == VuiKindCheckBox) {
      const int32_t shown = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
      if (shown != (c.checked != 0 ? 1 : 0)) {
        synced_.push_back(c.id);
        return Hand({VuiInputCheck, c.id, shown, {}}, input);
      }
    }
  }
  synced_.clear();
  const UserInput next = queue_.front();
  queue_.pop_front();
  return Hand(next, input);
}

int32_t Win32Driver::NextInput(void* context, const VuiDialog* dialog, VuiInput* input) {
  auto* self = static_cast<Win32Driver*>(context);
  if (dialog == nullptr || self->quitting_ || self->Find(dialog->window) == nullptr) return 0;
  if (!self->preselected_.empty()) {
    const UserInput next = self->preselected_.front();
    self->preselected_.pop_front();
    return self->Hand(next, input);
  }
  for (;;) {
    Modal* modal = self->Find(dialog->window);
    if (modal == nullptr) return 0;
    if (!self->queue_.empty()) return self->Deliver(*modal, *dialog, input);
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) return 0;
    if (got == 0) {
      // The application is quitting: the dialog ends as cancelled, and the
      // quit goes on to the outer loop once it is gone.
      self->quitting_ = true;
      self->quitCode_ = msg.wParam;
      return 0;
    }
    self->Route(*modal, msg);
  }
}

int32_t Win32Driver::PollInput(void* context, const VuiDialog* dialog, VuiInput* input) {
  auto* self = static_cast<Win32Driver*>(context);
  Modal* modal = dialog != nullptr ? self->Find(dialog->window) : nullptr;
  if (modal == nullptr || self->quitting_) return 0;
  if (!self->queue_.empty()) return self->Deliver(*modal, *dialog, input);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      self->quitting_ = true;
      self->quitCode_ = msg.wParam;
      return 0;
    }
    self->Route(*modal, msg);
    modal = self->Find(dialog->window);
    if (modal == nullptr) return 0;
    if (!self->queue_.empty()) return self->Deliver(*modal, *dialog, input);
  }
  return 0;
}

void Win32Driver::EndModal(void* context, const VuiDialog* dialog, int32_t) {
  auto* self = static_cast<Win32Driver*>(context);
  Modal* modal = dialog != nullptr ? self->Find(dialog->window) : nullptr;
  if (modal == nullptr) return;
  self->HideTip(*modal);
  if (modal->tooltip != nullptr) DestroyWindow(modal->tooltip);
  // The owner comes back before the dialog goes, so activation returns to it.
  if (modal->ownerDisabled) EnableWindow(modal->owner, TRUE);
  DestroyWindow(modal->hwnd);
  const HWND gone = modal->hwnd;
  self->modals_.erase(std::remove_if(self->modals_.begin(), self->modals_.end(),
                                     [gone](const Modal& m) { return m.hwnd == gone; }),
                      self->modals_.end());
  self->queue_.clear();
  self->synced_.clear();
  if (self->modals_.empty() && self->quitting_) {
    self->quitting_ = false;
    PostQuitMessage(static_cast<int>(self->quitCode_));
  }
}

void Win32Driver::Apply(Modal& modal, HWND control, const VuiControl& state) {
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
      if (WindowText(control) != text) SetWindowTextW(control, text.c_str());
      if (state.kind == VuiKindRadioButton || state.kind == VuiKindCheckBox) {
        SendMessageW(control, BM_SETCHECK, state.checked != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    }
  }
  const bool visible = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible != (state.visible != 0)) ShowWindow(control, state.visible != 0 ? SW_SHOWNA : SW_HIDE);
  const bool enabled = IsWindowEnabled(control) != FALSE;
  if (enabled != (state.enabled != 0)) {
    // Focus on a control about to be disabled would leave the keyboard
    // nowhere: it moves on first.
    if (state.enabled == 0 && GetFocus() == control) SendMessageW(modal.hwnd, WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(control, state.enabled != 0);
  }
}

void Win32Driver::ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control) {
  auto* self = static_cast<Win32Driver*>(context);
  // Changes made before the dialog is up arrive whole with BeginModal.
  Modal* modal = dialog != nullptr && control != nullptr ? self->Find(dialog->window) : nullptr;
  if (modal == nullptr) return;
  for (size_t i = 0; i < modal->controlWindows.size(); ++i) {
    if (modal->controlWindows[i] == control->window) self->Apply(*modal, modal->controls[i], *control);
  }
}

void Win32Driver::ShowTip(void* context, const VuiDialog* dialog, const VuiControl* control,
                          const char* tip) {
  auto* self = static_cast<Win32Driver*>(context);
  Modal* modal = dialog != nullptr && control != nullptr ? self->Find(dialog->window) : nullptr;
  if (modal == nullptr || modal->tooltip == nullptr || tip == nullptr) return;
  HWND target = nullptr;
  for (size_t i = 0; i < modal->controlWindows.size(); ++i) {
    if (modal->controlWindows[i] == control->window) target = modal->controls[i];
  }
  if (target == nullptr) return;
  self->HideTip(*modal);
  std::wstring text = Wide(tip);
  TOOLINFOW tool = ToolFor(modal->hwnd, target);
  tool.lpszText = text.data();
  TOOLINFOW known = ToolFor(modal->hwnd, target);
  if (SendMessageW(modal->tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)) != 0) {
    SendMessageW(modal->tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(modal->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  RECT below{};
  GetWindowRect(target, &below);
  SendMessageW(modal->tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(below.left, below.bottom + 2));
  SendMessageW(modal->tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  modal->tipped = target;
}

int32_t Win32Driver::ShowMessageBox(void* context, const VuiMessageBox* box) {
  auto* self = static_cast<Win32Driver*>(context);
  const std::wstring text = Wide(box->text != nullptr ? box->text : "");
  const std::wstring caption = Wide(box->caption != nullptr ? box->caption : "");
  return MessageBoxW(self->OwnerFor(box->owner), text.c_str(),
                     box->caption != nullptr ? caption.c_str() : nullptr, box->type);
}

int32_t Win32Driver::Pick(void* context, const VuiPicker* picker, VuiPickResult* result) {
  auto* self = static_cast<Win32Driver*>(context);
  PickerOutcome outcome = RunItemPicker(*picker, self->OwnerFor(picker->owner));
  if (outcome.answer != VuiPickOk) return outcome.answer;
  self->pickedPaths_ = std::move(outcome.paths);
  self->pickedPointers_.clear();
  for (const std::string& path : self->pickedPaths_) self->pickedPointers_.push_back(path.c_str());
  result->count = static_cast<int32_t>(self->pickedPointers_.size());
  result->paths = self->pickedPointers_.empty() ? nullptr : self->pickedPointers_.data();
  return VuiPickOk;
}

}  // namespace host::gui
