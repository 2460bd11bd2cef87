#include "plugin/pickers/sandbox_folder_dialog.h"

#include "plugin/diag/sandbox_diag.h"
#include "plugin/pickers/sandbox_pick.h"
#include "plugin/sandbox/sandbox_env.h"

CSandboxFolderDialog::CSandboxFolderDialog(CWnd* owner)
    : CFolderPickerDialog(nullptr, 0, owner, 0, FALSE), m_pOwner(owner) {}

CSandboxFolderDialog::~CSandboxFolderDialog() = default;

INT_PTR CSandboxFolderDialog::DoModal() {
  if (!sandboxenv::IsLowIntegrity()) return CFolderPickerDialog::DoModal();
  m_bUsedSandbox = true;
  sandboxdiag::Trace("CSandboxFolderDialog::DoModal");
  m_strFolder.clear();
  return sandboxpick::PickFolder(m_pOwner, m_ofn.lpstrTitle, m_strFolder) ? IDOK : IDCANCEL;
}

std::string CSandboxFolderDialog::GetFolderPath() const {
  return m_bUsedSandbox ? m_strFolder : CFolderPickerDialog::GetPathName();
}
