// A drop-in CFolderPickerDialog that picks through the host's folder dialog
// when sandboxed.
#ifndef PLUGIN_PICKERS_SANDBOX_FOLDER_DIALOG_H_
#define PLUGIN_PICKERS_SANDBOX_FOLDER_DIALOG_H_

#include <string>

#include "platform/ui/file_dialog.h"

class CSandboxFolderDialog : public CFolderPickerDialog {
 public:
  explicit CSandboxFolderDialog(CWnd* owner);
  ~CSandboxFolderDialog() override;

  INT_PTR DoModal() override;

  // The folder picked through the host when sandboxed, the base's otherwise.
  std::string GetFolderPath() const;

  CWnd* m_pOwner;
  bool m_bUsedSandbox = false;
  std::string m_strFolder;
};

#endif  // PLUGIN_PICKERS_SANDBOX_FOLDER_DIALOG_H_
