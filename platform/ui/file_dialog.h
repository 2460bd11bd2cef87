// The class library's common dialogs: CFileDialog with its OPENFILENAME
// members, and CFolderPickerDialog. DoModal asks the UI driver.
#ifndef PLATFORM_UI_FILE_DIALOG_H_
#define PLATFORM_UI_FILE_DIALOG_H_

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

// The members of Win32's OPENFILENAME that callers set or read.
struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  LPCSTR lpstrFilter;  // the filter as Win32 wants it: NUL-separated pairs
  LPSTR lpstrFile;     // the chosen path(s) after DoModal
  DWORD nMaxFile;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  LPCSTR lpstrDefExt;
};

// An iteration position over the selected paths; null past the end.
struct CPositionTag {};
using POSITION = CPositionTag*;

class CCommonDialog : public CDialog {
 public:
  explicit CCommonDialog(CWnd* parent);
};

class CFileDialog : public CCommonDialog {
 public:
  // `filter` is in the class library's form: "desc|patterns|...||".
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                       CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  ~CFileDialog() override;

  OPENFILENAME m_ofn;

  INT_PTR DoModal() override;

  // The first chosen path; empty before a successful DoModal.
  std::string GetPathName() const;
  std::string GetFileName() const;
  // Multi-select iteration over the chosen paths, in the dialog's order.
  POSITION GetStartPosition() const;
  std::string GetNextPathName(POSITION& pos) const;

  BOOL IsVistaStyle() const { return vistaStyle_; }

 protected:
  // The picker kind the driver is shown.
  virtual int PickerKind() const;

 private:
  BOOL openFileDialog_;
  BOOL vistaStyle_;
  std::string defExt_;
  std::string fileName_;
  std::string filter_;       // class library form
  std::string filterWin32_;  // NUL-separated form m_ofn points at
  std::vector<std::string> chosen_;
  std::vector<char> fileBuffer_;
};

class CFolderPickerDialog : public CFileDialog {
 public:
  explicit CFolderPickerDialog(LPCSTR folder = nullptr, DWORD flags = 0, CWnd* parent = nullptr,
                               DWORD size = 0, BOOL nonFileSystemFolders = FALSE);
  ~CFolderPickerDialog() override;

  std::string GetFolderPath() const { return GetPathName(); }

 protected:
  int PickerKind() const override;

 private:
  std::string folder_;
};

#endif  // PLATFORM_UI_FILE_DIALOG_H_
