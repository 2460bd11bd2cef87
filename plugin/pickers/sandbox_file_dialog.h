// A drop-in CFileDialog that picks through the host's dialogs when sandboxed.
#ifndef PLUGIN_PICKERS_SANDBOX_FILE_DIALOG_H_
#define PLUGIN_PICKERS_SANDBOX_FILE_DIALOG_H_

#include <string>
#include <vector>

#include "platform/ui/file_dialog.h"

class CSandboxFileDialog : public CFileDialog {
 public:
  // `fileName` is accepted and not used.
  CSandboxFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                     CWnd* owner);
  ~CSandboxFileDialog() override;

  INT_PTR DoModal() override;

  // Hides the base's: the first path picked through the host when the last
  // DoModal was sandboxed, the base's answer otherwise.
  std::string GetPathName() const;

  BOOL m_bOpenFileDialog;
  std::string m_strDefExt;
  std::string m_strInitialName;
  std::string m_strFilter;
  CWnd* m_pOwner;
  bool m_bUsedSandbox = false;
  std::vector<std::string> m_pickedPaths;
};

#endif  // PLUGIN_PICKERS_SANDBOX_FILE_DIALOG_H_
