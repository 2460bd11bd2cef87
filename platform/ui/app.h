// CWinApp and the application-wide helpers of the headless UI class library.
#ifndef PLATFORM_UI_APP_H_
#define PLATFORM_UI_APP_H_

#include <string>

#include "platform/ui/cwnd.h"

namespace ui::testing {
void RenameModule(const char* moduleFilePath);
}

class CWinThread : public CCmdTarget {
 public:
  CWinThread();
  ~CWinThread() override;
  CWnd* m_pMainWnd = nullptr;
};

// The module's one application object. Constructed when the module loads;
// its names are completed on first use (as the class library does when the
// module is initialised): with no application name given, the title is the
// module's file name without folder and extension, and the profile name is
// that followed by ".INI" unless one was set.
class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszExeName = nullptr;

  virtual BOOL InitInstance();
  virtual int ExitInstance();

  // Settings go to the registry under Software\<key>\<profile name>. As in
  // the class library, the profile name becomes the application name known
  // at this moment (none, in a constructor without one).
  void SetRegistryKey(LPCSTR registryKey);

  // Completes the names from the module's file name, once. AfxGetApp runs it.
  void SetCurrentHandles();

  DECLARE_MESSAGE_MAP()

 private:
  friend void ui::testing::RenameModule(const char* moduleFilePath);
  void ForgetDerivedNames();

  std::string appName_;
  std::string registryKey_;
  std::string profileName_;
  std::string exeName_;
  bool named_ = false;
  bool appNameDerived_ = false;
  bool profileNameDerived_ = false;
};

// The module's application object with its names completed; null when the
// module has none.
CWinApp* AfxGetApp();

// The application's standard message box: the application title as caption.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

#endif  // PLATFORM_UI_APP_H_
