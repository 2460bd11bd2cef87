// The dialog's six settings under the current user's key of the maker's
// subtree, read and written through the brokered registry operations.
#include "platform/ansi_text.h"
#include "platform/ui/app.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/shell/verilune_dialog.h"

namespace {

struct SettingsKey {
  std::string narrow;
  std::u16string wide;
};

// Software\Vantrel\<profile name>\Verilune, composed anew at every call.
SettingsKey ComposeKey() {
  const CWinApp* app = AfxGetApp();
  const char* profile = app != nullptr && app->m_pszProfileName != nullptr ? app->m_pszProfileName : "";
  SettingsKey key;
  key.narrow = std::string("Software\\Vantrel\\") + profile + "\\Verilune";
  key.wide = platform::AnsiToWide(key.narrow);
  return key;
}

// A read that answers false leaves `member` as it was.
void ReadNumber(const SettingsKey& key, const char16_t* name, int& member) {
  uint32_t value = 0;
  if (sandboxbroker::RegReadDword(key.wide, name, value)) member = static_cast<int>(value);
}

}  // namespace

void CVeriluneDialog::LoadSettings() {
  const SettingsKey key = ComposeKey();
  std::string text;
  if (sandboxbroker::RegReadString(key.narrow, "FilePath", text)) m_filePath = text;
  text.clear();
  if (sandboxbroker::RegReadString(key.narrow, "FolderPath", text)) m_folderPath = text;
  ReadNumber(key, u"IncludeSubfolders", m_includeSubfolders);
  ReadNumber(key, u"OpenInExcel", m_openInExcel);
  ReadNumber(key, u"ShowInAlert", m_showInAlert);
  int source = m_selectedOption;
  ReadNumber(key, u"SelectedOption", source);
  m_selectedOption = source;
}

void CVeriluneDialog::SaveSettings() {
  // The results are not examined: a setting that cannot be stored is not
  // worth interrupting the user for.
  const SettingsKey key = ComposeKey();
  sandboxbroker::RegWriteString(key.narrow, "FilePath", m_filePath);
  sandboxbroker::RegWriteString(key.narrow, "FolderPath", m_folderPath);
  sandboxbroker::RegWriteDword(key.wide, u"IncludeSubfolders", static_cast<uint32_t>(m_includeSubfolders));
  sandboxbroker::RegWriteDword(key.wide, u"OpenInExcel", static_cast<uint32_t>(m_openInExcel));
  sandboxbroker::RegWriteDword(key.wide, u"ShowInAlert", static_cast<uint32_t>(m_showInAlert));
  sandboxbroker::RegWriteDword(key.wide, u"SelectedOption", static_cast<uint32_t>(m_selectedOption));
}
