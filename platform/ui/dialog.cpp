/*
 * Builds CDialog windows from registered templates and runs their modal loop against the UI
 * driver. DoModal looks up the template by m_nIDHelp and creates one child CWnd per control. It
 * then loops: each driver input becomes a MSG for PreTranslateMessage (Enter, Escape) or
 * DispatchMessage, until EndDialog sets ended_. Commands reach OnOK and OnCancel through this
 * class's message map. The controls are destroyed after each run and with the dialog.
 */
#include "platform/ui/dialog.h"

#include <map>

#include "platform/ui/window_state.h"

namespace ui {
namespace {

std::map<UINT, const DialogTemplate*>& Templates() {
  static std::map<UINT, const DialogTemplate*> templates;
  return templates;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  // Only the address is kept, so the template must outlive every dialog built from it. A second
  // template with the same id replaces the first.
  Templates()[dialogTemplate.id] = &dialogTemplate;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Templates().find(id);
  return it != Templates().end() ? it->second : nullptr;
}

}  // namespace ui

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  DestroyControls();
}

void CDialog::CreateControls(const ui::DialogTemplate& dialogTemplate) {
  ui::WindowState& s = State();
  s.isDialog = true;
  s.templateId = dialogTemplate.id;
  s.text = dialogTemplate.caption != nullptr ? dialogTemplate.caption : "";
  s.fontName = dialogTemplate.fontName != nullptr ? dialogTemplate.fontName : "";
  s.fontPoints = dialogTemplate.fontPoints;
  s.cx = dialogTemplate.cx;
  s.cy = dialogTemplate.cy;
  s.style = dialogTemplate.style;
  for (std::size_t i = 0; i < dialogTemplate.controlCount; ++i) {
    const ui::ControlTemplate& t = dialogTemplate.controls[i];
    auto control = std::make_unique<CWnd>();
    ui::WindowState& c = control->State();
    c.parent = this;
    c.id = t.id;
    c.kind = t.kind;
    c.text = t.text != nullptr ? t.text : "";
    // A control is enabled unless WS_DISABLED is set, and visible only when WS_VISIBLE is set.
    c.enabled = (t.style & WS_DISABLED) == 0;
    c.visible = (t.style & WS_VISIBLE) != 0;
    c.x = t.x;
    c.y = t.y;
    c.cx = t.cx;
    c.cy = t.cy;
    c.style = t.style;
    c.windowClass = t.windowClass != nullptr ? t.windowClass : "";
    control->Attach(ui::NewWindow());
    // children holds non-owning pointers in template order, which is the order GetDlgItem
    // searches; controls_ owns the objects.
    s.children.push_back(control.get());
    controls_.push_back(std::move(control));
  }
}

void CDialog::DestroyControls() {
  // Children are cleared before the objects they point to are freed.
  State().children.clear();
  controls_.clear();
  Detach();
}

INT_PTR CDialog::DoModal() {
  const ui::DialogTemplate* dialogTemplate = ui::FindDialogTemplate(m_nIDHelp);
  if (dialogTemplate == nullptr) return -1;
  // Clearing any leftover controls lets a dialog object run DoModal again with fresh controls and
  // a new handle.
  DestroyControls();
  Attach(ui::NewWindow());
  CreateControls(*dialogTemplate);
  ended_ = false;
  result_ = IDCANCEL;
  ui::PushModal(this);
  OnInitDialog();
  // When OnInitDialog has already ended the dialog, the loop is skipped but EndModal is still
  // reported.
  if (!ended_) VuiBeginModal(ui::DialogView(*this).get());
  while (!ended_) {
    // A new view is built for each input, so the driver sees the controls as they are now.
    const ui::DialogView view(*this);
    VuiInput input{};
    if (VuiNextInput(view.get(), &input) == 0) {
      EndDialog(IDCANCEL);
      break;
    }
    MSG msg;
    // Inputs that map to no message are dropped.
    if (!ui::InputToMessage(*this, input, msg)) continue;
    if (!PreTranslateMessage(&msg)) DispatchMessage(&msg);
  }
  VuiEndModal(ui::DialogView(*this).get(), result_);
  ui::PopModal(this);
  DestroyControls();
  return result_;
}

void CDialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

int CDialog::GetDefID() const {
  for (const CWnd* child : State().children) {
    // The first default push button wins; with none, Enter means IDOK.
    if (child->State().kind == VuiKindDefPushButton) return child->GetDlgCtrlID();
  }
  return IDOK;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

bool CDialog::HandleDialogKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  if (msg.wParam == VK_RETURN) {
    // Enter clicks the default button, unless it is disabled.
    const int id = GetDefID();
    const CWnd* button = GetDlgItem(id);
    // A missing default button still gets the command, while a disabled one swallows Enter.
    if (button == nullptr || button->IsWindowEnabled()) {
      SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    return true;
  }
  if (msg.wParam == VK_ESCAPE) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  }
  return false;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  return msg != nullptr && HandleDialogKey(*msg) ? TRUE : FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Keys reach the dialog this way when its own code pumps the queue; the
  // dialog manager gives them the same meaning as in the modal loop.
  MSG msg{m_hWnd, message, wParam, lParam};
  if (HandleDialogKey(msg)) return 0;
  if (message == WM_CLOSE) {
    // Closing the window acts as a Cancel click, so OnCancel decides what happens.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
