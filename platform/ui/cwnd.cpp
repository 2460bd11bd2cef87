/*
 * Implements window objects as plain state in a ui::WindowState, plus a handle-to-object map for
 * FromHandle. SendMessage calls the virtual WindowProc directly. WindowProc answers button, text
 * and progress messages from that state, and turns WM_COMMAND into a lookup along the message-map
 * chain in OnCmdMsg. Setters tell the UI driver through ui::NotifyChanged only when a value
 * actually changes, though the progress range and position always notify. Dialog data exchange
 * reads or writes child controls found by id.
 */
#include "platform/ui/cwnd.h"

#include <string>
#include <unordered_map>

#include "platform/ui/app.h"
#include "platform/ui/window_state.h"

namespace {

// A function-local static, so the map exists before any window attaches, whatever the order of
// static initialisation.
std::unordered_map<HWND, CWnd*>& Windows() {
  static std::unordered_map<HWND, CWnd*> windows;
  return windows;
}

}  // namespace

// CCmdTarget

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root map has no entries and a null base, so the walk in OnCmdMsg stops here.
  static const AFX_MSGMAP_ENTRY kEntries[] = {{0, 0, 0, nullptr}};
  static const AFX_MSGMAP kMap = {nullptr, &kEntries[0]};
  return &kMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT message, UINT code, UINT id) {
  // Walks from the most derived map towards the base, and the first matching entry wins. A derived
  // class's handler therefore hides its base's handler for the same message, code and id.
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (entry->nMessage == message && entry->nCode == code && entry->nID == id) {
        (this->*entry->pfn)();
        return TRUE;
      }
    }
  }
  return FALSE;
}

// CWnd

CWnd::CWnd() : state_(std::make_unique<ui::WindowState>()) {}

CWnd::~CWnd() {
  // Removes the handle from the map, so FromHandle cannot hand out this object once it is gone.
  Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
  auto it = Windows().find(window);
  return it != Windows().end() ? it->second : nullptr;
}

void CWnd::Attach(HWND window) {
  // Detaching first keeps at most one handle per object in the map.
  Detach();
  m_hWnd = window;
  if (window != nullptr) Windows()[window] = this;
}

void CWnd::Detach() {
  if (m_hWnd != nullptr) Windows().erase(m_hWnd);
  m_hWnd = nullptr;
}

int CWnd::GetDlgCtrlID() const {
  return state_->id;
}

CWnd* CWnd::GetDlgItem(int id) const {
  for (CWnd* child : state_->children) {
    if (child->state_->id == id) return child;
  }
  return nullptr;
}

CWnd* CWnd::GetParent() const {
  return state_->parent;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  // Answers the previous state: enabling a disabled window returns TRUE, enabling an enabled one
  // returns FALSE.
  const bool wasDisabled = !state_->enabled;
  if (state_->enabled != (enable != FALSE)) {
    state_->enabled = enable != FALSE;
    ui::NotifyChanged(*this);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
  return state_->enabled ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int cmdShow) {
  const bool wasVisible = state_->visible;
  // Any show command other than SW_HIDE makes the window visible.
  const bool visible = cmdShow != SW_HIDE;
  if (wasVisible != visible) {
    state_->visible = visible;
    ui::NotifyChanged(*this);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
  return state_->visible ? TRUE : FALSE;
}

void CWnd::SetWindowText(const char* text) {
  // A null text is stored as empty.
  const std::string value = text != nullptr ? text : "";
  if (state_->text == value) return;
  state_->text = value;
  ui::NotifyChanged(*this);
}

void CWnd::GetWindowText(std::string& text) const {
  text = state_->text;
}

int CWnd::GetWindowTextLength() const {
  return static_cast<int>(state_->text.size());
}

void CWnd::SetDlgItemText(int id, const char* text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, std::string& text) const {
  const CWnd* item = GetDlgItem(id);
  // A missing control reads as empty text, length 0.
  text = item != nullptr ? item->state_->text : std::string();
  return static_cast<int>(text.size());
}

void CWnd::CheckDlgButton(int id, UINT check) {
  // Goes through SendMessage, so the check passes through WindowProc and its change notification.
  if (CWnd* item = GetDlgItem(id)) item->SendMessage(BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  const CWnd* item = GetDlgItem(id);
  return item != nullptr ? static_cast<UINT>(item->state_->checked) : 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ui::WindowState& s = *state_;
  switch (message) {
    case WM_SETTEXT:
      SetWindowText(reinterpret_cast<const char*>(lParam));
      return TRUE;
    case BM_GETCHECK:
      return s.checked;
    case BM_SETCHECK:
      if (s.checked != static_cast<int>(wParam)) {
        s.checked = static_cast<int>(wParam);
        ui::NotifyChanged(*this);
      }
      return 0;
    case BM_CLICK:
      // A click reaches only a visible, enabled button; an automatic check
      // box toggles, and the parent hears of it.
      if (!s.enabled || !s.visible) return 0;
      // A check box in any nonzero state, checked or indeterminate, becomes unchecked; an
      // unchecked one becomes checked.
      if (s.kind == VuiKindCheckBox) SendMessage(BM_SETCHECK, s.checked != 0 ? BST_UNCHECKED : BST_CHECKED);
      if (s.parent != nullptr) {
        // The parent sees WM_COMMAND with the id in the low word and BN_CLICKED in the high word.
        // A dialog's OnCommand then finds the handler, so clicking IDOK runs CDialog::OnOK.
        s.parent->SendMessage(WM_COMMAND, MAKEWPARAM(s.id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
      }
      return 0;
    case PBM_SETRANGE32: {
      // The old range comes back packed as low word and high word: a range of 0..100 answers 100
      // << 16 = 6553600.
      const int previous = (s.rangeLow & 0xffff) | (s.rangeHigh << 16);
      s.rangeLow = static_cast<int>(wParam);
      s.rangeHigh = static_cast<int>(lParam);
      ui::NotifyChanged(*this);
      return previous;
    }
    case PBM_SETPOS: {
      const int previous = s.position;
      // The control keeps its position inside its range.
      int position = static_cast<int>(wParam);
      // With a range of 0..100, a position of 150 becomes 100 and -5 becomes 0; the previous
      // position is answered.
      if (position < s.rangeLow) position = s.rangeLow;
      if (position > s.rangeHigh) position = s.rangeHigh;
      s.position = position;
      ui::NotifyChanged(*this);
      return previous;
    }
    case PBM_GETPOS:
      return s.position;
    case PBM_GETRANGE:
      // A nonzero wParam asks for the low end of the range, zero for the high end.
      return wParam != 0 ? s.rangeLow : s.rangeHigh;
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    default:
      return 0;
  }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  // Splits the command: the notification code comes from the high word, the control id from the
  // low word.
  return OnCmdMsg(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  if (caption == nullptr) {
    CWinApp* app = AfxGetApp();
    // AfxGetApp completes the application's names first; with no application or no name, the
    // caption is empty.
    caption = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "";
  }
  VuiMessageBox box{};
  box.owner = reinterpret_cast<uint64_t>(m_hWnd);
  box.text = text != nullptr ? text : "";
  box.caption = caption;
  box.type = type;
  return VuiShowMessageBox(&box);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  // Always answers TRUE; the exchange itself happens in a subclass's DoDataExchange.
  return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  // Saving reads the control into `value`; otherwise `value` is written into the control. A
  // missing control reads as empty and ignores writes.
  if (dx->m_bSaveAndValidate) {
    dx->m_pDlgWnd->GetDlgItemText(id, value);
  } else {
    dx->m_pDlgWnd->SetDlgItemText(id, value.c_str());
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx->m_bSaveAndValidate) {
    // Reads 0 when there is no such control.
    value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
  } else {
    dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
  }
}
