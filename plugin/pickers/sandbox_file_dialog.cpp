#include "plugin/pickers/sandbox_file_dialog.h"

#include "plugin/diag/sandbox_diag.h"
#include "plugin/pickers/sandbox_pick.h"
#include "plugin/sandbox/sandbox_env.h"

namespace {

std::string OrEmpty(LPCSTR text) {
  return text != nullptr ? text : "";
}

}  // namespace

CSandboxFileDialog::CSandboxFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR, DWORD flags, LPCSTR filter,
                                       CWnd* owner)
    // A sandboxed process gets the classic-style base: the Vista-style one
    // needs what the sandbox denies.
    : CFileDialog(openFileDialog, defExt, nullptr, flags, filter, owner, 0,
                  sandboxenv::IsLowIntegrity() ? FALSE : TRUE),
      m_bOpenFileDialog(openFileDialog),
      m_strDefExt(OrEmpty(defExt)),
      m_strFilter(OrEmpty(filter)),
      m_pOwner(owner) {}

CSandboxFileDialog::~CSandboxFileDialog() = default;

INT_PTR CSandboxFileDialog::DoModal() {
  if (!sandboxenv::IsLowIntegrity()) return CFileDialog::DoModal();
  m_bUsedSandbox = true;
  sandboxdiag::Trace(m_bOpenFileDialog ? "CSandboxFileDialog::DoModal (open)"
                                       : "CSandboxFileDialog::DoModal (save)");
  m_pickedPaths.clear();
  const char* title = m_ofn.lpstrTitle;
  const char* initialFolder = m_ofn.lpstrInitialDir;
  const DWORD flags = m_ofn.Flags;
  bool picked = false;
  if (m_bOpenFileDialog && (flags & OFN_ALLOWMULTISELECT) != 0) {
    picked = sandboxpick::OpenFiles(m_pOwner, m_strDefExt.c_str(), m_strInitialName.c_str(),
                                    m_strFilter.c_str(), m_pickedPaths, title, initialFolder);
  } else {
    std::string path;
    picked = m_bOpenFileDialog
                 ? sandboxpick::OpenFile(m_pOwner, m_strDefExt.c_str(), m_strInitialName.c_str(),
                                         m_strFilter.c_str(), path, title, initialFolder)
                 : sandboxpick::SaveFile(m_pOwner, m_strDefExt.c_str(), m_strInitialName.c_str(),
                                         m_strFilter.c_str(), path, title, initialFolder);
    if (picked) m_pickedPaths.push_back(path);
  }
  return picked ? IDOK : IDCANCEL;
}

std::string CSandboxFileDialog::GetPathName() const {
  if (!m_bUsedSandbox) return CFileDialog::GetPathName();
  return m_pickedPaths.empty() ? std::string() : m_pickedPaths.front();
}
