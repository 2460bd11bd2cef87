/*
 * Supplies the headless library's application object: one global CWinApp, registered by its
 * constructor and reached through AfxGetApp. Names the app does not set are derived lazily from
 * the module file's base name on the first AfxGetApp. Tests may rename the module, which drops
 * only the derived names, so the next AfxGetApp derives them again. AfxMessageBox shows a box
 * owned by the innermost modal window and captioned with the application name.
 */
#include "platform/ui/app.h"

#include "platform/module_file_name.h"
#include "platform/ui/app_for_testing.h"
#include "platform/ui/window_state.h"

namespace {

// The last constructed CWinApp; its destructor clears this only while it is still the registered
// one.
CWinApp* gApp = nullptr;
// Non-empty only after RenameModule, and then it replaces the real module path.
std::string gModuleFileOverride;

std::string ModulePath() {
  return gModuleFileOverride.empty() ? platform::ModuleFilePath() : gModuleFileOverride;
}

// "C:\Plug_ins\VANTVerilune.api" -> "VANTVerilune".
std::string BaseName(const std::string& path) {
  // Either separator counts, so "C:\a\b.api" and "/a/b.api" both give "b".
  const std::size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // Only the last dot is cut, and a leading one is kept: "x.tar.gz" gives "x.tar", while ".cfg"
  // stays ".cfg".
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

// Copies text into member storage, so the returned pointer stays valid after the caller's string
// is gone; null returns null and leaves storage as it was.
LPCSTR Keep(std::string& storage, LPCSTR text) {
  if (text == nullptr) return nullptr;
  storage = text;
  return storage.c_str();
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

CWinApp::CWinApp(LPCSTR appName) {
  m_pszAppName = Keep(appName_, appName);
  gApp = this;
}

CWinApp::~CWinApp() {
  if (gApp == this) gApp = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  return 0;
}

void CWinApp::SetRegistryKey(LPCSTR registryKey) {
  m_pszRegistryKey = Keep(registryKey_, registryKey);
  // As the class library does: the profile becomes the application name as
  // it is known now.
  m_pszProfileName = m_pszAppName != nullptr ? Keep(profileName_, m_pszAppName) : nullptr;
}

void CWinApp::SetCurrentHandles() {
  // Runs once until ForgetDerivedNames clears named_; the exe name is always derived again, the
  // app and profile names only when unset.
  if (named_) return;
  named_ = true;
  const std::string module = BaseName(ModulePath());
  m_pszExeName = Keep(exeName_, module.c_str());
  if (m_pszAppName == nullptr) {
    m_pszAppName = Keep(appName_, module.c_str());
    appNameDerived_ = true;
  }
  if (m_pszProfileName == nullptr) {
    // Module "VANTVerilune" gives the profile "VANTVerilune.INI".
    m_pszProfileName = Keep(profileName_, (module + ".INI").c_str());
    profileNameDerived_ = true;
  }
}

void CWinApp::ForgetDerivedNames() {
  // Only names that SetCurrentHandles derived are cleared; names the app set itself survive a
  // rename.
  if (appNameDerived_) m_pszAppName = nullptr;
  if (profileNameDerived_) m_pszProfileName = nullptr;
  appNameDerived_ = profileNameDerived_ = named_ = false;
}

CWinApp* AfxGetApp() {
  if (gApp != nullptr) gApp->SetCurrentHandles();
  return gApp;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  CWnd* owner = ui::InnermostModal();
  CWinApp* app = AfxGetApp();
  VuiMessageBox box{};
  // The owner is the innermost modal window's handle, or 0 when none; a null text shows as empty,
  // and no app or app name gives an empty caption.
  box.owner = owner != nullptr ? reinterpret_cast<uint64_t>(owner->m_hWnd) : 0;
  box.text = text != nullptr ? text : "";
  box.caption = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "";
  box.type = type;
  return VuiShowMessageBox(&box);
}

namespace ui::testing {

void RenameModule(const char* moduleFilePath) {
  gModuleFileOverride = moduleFilePath != nullptr ? moduleFilePath : "";
  if (gApp != nullptr) gApp->ForgetDerivedNames();
}

}  // namespace ui::testing
