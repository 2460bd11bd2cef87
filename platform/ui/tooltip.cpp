/*
 * Keeps one tip text per control handle and, while active, reports a mouse move over a registered
 * control to the UI driver as a shown tip. Create must come first: it sets the parent that AddTool
 * requires and that RelayEvent uses to describe the dialog to the driver.
 */
#include "platform/ui/tooltip.h"

#include "platform/ui/window_state.h"

CToolTipCtrl::CToolTipCtrl() = default;
CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD) {
  // Fails on a second call, so the parent and the attached handle are set once.
  if (parent == nullptr || parent_ != nullptr) return FALSE;
  parent_ = parent;
  Attach(ui::NewWindow());
  return TRUE;
}

void CToolTipCtrl::Activate(BOOL activate) {
  active_ = activate != FALSE;
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  const int previous = maxWidth_;
  maxWidth_ = width;
  return previous;
}

int CToolTipCtrl::GetMaxTipWidth() const {
  return maxWidth_;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, const char* text) {
  if (parent_ == nullptr || window == nullptr || window->m_hWnd == nullptr) return FALSE;
  const std::string tip = text != nullptr ? text : "";
  // A handle already registered gets its text replaced, so each handle keeps one entry.
  for (Tool& tool : tools_) {
    if (tool.window == window->m_hWnd) {
      tool.text = tip;
      return TRUE;
    }
  }
  tools_.push_back({window->m_hWnd, tip});
  return TRUE;
}

int CToolTipCtrl::GetToolCount() const {
  return static_cast<int>(tools_.size());
}

void CToolTipCtrl::GetText(std::string& text, CWnd* window) const {
  text.clear();
  if (window == nullptr) return;
  for (const Tool& tool : tools_) {
    if (tool.window == window->m_hWnd) text = tool.text;
  }
}

void CToolTipCtrl::RelayEvent(MSG* msg) {
  if (!active_ || msg == nullptr || msg->message != WM_MOUSEMOVE || parent_ == nullptr) return;
  for (const Tool& tool : tools_) {
    if (tool.window != msg->hwnd) continue;
    const CWnd* control = CWnd::FromHandle(tool.window);
    if (control == nullptr) return;
    const ui::DialogView view(*parent_);
    const VuiControl record = ui::ControlRecord(*control);
    VuiShowTip(view.get(), &record, tool.text.c_str());
    return;
  }
}
