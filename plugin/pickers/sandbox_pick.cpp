#include "plugin/pickers/sandbox_pick.h"

#include <utility>

#include "platform/di_path.h"
#include "platform/hostapi/host_calls.h"
#include "platform/ui/file_dialog.h"
#include "plugin/diag/sandbox_diag.h"
#include "plugin/pickers/native_path.h"
#include "plugin/sandbox/sandbox_env.h"

namespace sandboxpick {
namespace {

constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

void ReleasePathIgnoringErrors(ASFileSys fileSys, ASPathName path) {
  if (path == nullptr) return;
  DURING
  ASFileSysReleasePath(fileSys, path);
  HANDLER
  END_HANDLER
}

void DestroyText(ASText text) {
  if (text != nullptr) ASTextDestroy(text);
}

// After a raise: the texts made before it would otherwise stay with the host.
void DestroyTextIgnoringErrors(ASText& text) {
  DURING
  DestroyText(text);
  HANDLER
  END_HANDLER
  text = nullptr;
}

// The host text objects and initial folder a dialog call needs.
struct DialogParams {
  AVOpenSaveDialogParamsRec rec{};
  ASPathName initialPath = nullptr;
};

// Fills `params` as the host's open and save dialogs take them. Host errors
// raise; whatever was made before stays recorded in `params` for release.
void FillParams(DialogParams& params, FilterList& filters, ASUns32 flags, const char* title,
                const char* initialName, const std::string& folder) {
  params.rec.size = sizeof(AVOpenSaveDialogParamsRec);
  params.rec.flags = flags;
  params.rec.windowTitle = MakeHostText(title);
  params.rec.initialFileName = MakeHostText(initialName);
  params.rec.fileFilters = filters.Filters();
  params.rec.numFileFilters = filters.Count();
  if (!folder.empty()) {
    params.initialPath =
        ASFileSysCreatePathName(nullptr, ASAtomFromString("Cstring"), folder.c_str(), nullptr);
    params.rec.initialPathName = params.initialPath;
  }
}

void DestroyTexts(DialogParams& params) {
  DestroyText(params.rec.windowTitle);
  params.rec.windowTitle = nullptr;
  DestroyText(params.rec.initialFileName);
  params.rec.initialFileName = nullptr;
}

void DestroyTextsIgnoringErrors(DialogParams& params) {
  DestroyTextIgnoringErrors(params.rec.windowTitle);
  DestroyTextIgnoringErrors(params.rec.initialFileName);
}

PickOutcome Judge(ASBool answer, bool gotPath) {
  if (answer != 0 && gotPath) return Ok;
  return answer != 0 ? NoPath : Cancelled;
}

// The class library's dialog, outside the sandbox.
INT_PTR RunClassLibraryDialog(CFileDialog& dialog, const char* title, const char* initialFolder) {
  if (title != nullptr) dialog.m_ofn.lpstrTitle = title;
  if (initialFolder != nullptr && initialFolder[0] != '\0') dialog.m_ofn.lpstrInitialDir = initialFolder;
  return dialog.DoModal();
}

// The host's save or open dialog inside a guarded region: its filter list
// and parameters made right before `call`, its texts destroyed right after,
// its outcome logged; the initial folder's path object released whatever
// happened. `call` answers the dialog's answer and whether it gave a path.
template <typename Call>
bool RunHostFileDialog(const char* filter, ASUns32 flags, const char* title, const char* initialName,
                       const char* initialFolder, Call&& call) {
  const std::string folder = initialFolder != nullptr ? initialFolder : "";
  DialogParams params;
  bool picked = false;
  DURING
  FilterList filters(filter);
  FillParams(params, filters, flags, title, initialName, folder);
  const auto [answer, gotPath] = call(params.rec);
  DestroyTexts(params);
  const PickOutcome outcome = Judge(answer, gotPath);
  picked = outcome == Ok;
  LogOutcome(outcome);
  HANDLER
  picked = false;
  LogOutcome(Raised);
  DestroyTextsIgnoringErrors(params);
  END_HANDLER
  ReleasePathIgnoringErrors(nullptr, params.initialPath);
  return picked;
}

}  // namespace

const char* OutcomeText(PickOutcome outcome) {
  switch (outcome) {
    case Ok:
      return "pick: ok";
    case Cancelled:
      return "pick: cancelled (or Acrobat declined)";
    case Raised:
      return "pick: RAISED - Acrobat exception";
    case NoPath:
      return "pick: FAILED - no path returned";
  }
  return "pick: FAILED - no path returned";
}

void LogOutcome(PickOutcome outcome) {
  sandboxdiag::Trace(OutcomeText(outcome));
}

ASText MakeHostText(const char* text) {
  if (text == nullptr || text[0] == '\0') return nullptr;
  return ASTextFromScriptText(text, 0);
}

std::string DIPathToWindowsPath(const char* diPath) {
  return platform::WindowsPathFromDIPath(diPath);
}

std::string DIPathOf(ASFileSys fileSys, ASPathName path) {
  std::string result;
  DURING
  char* diPath = ASFileSysDIPathFromPath(fileSys, path, nullptr);
  if (diPath != nullptr) {
    result = diPath;
    ASfree(diPath);
  }
  HANDLER
  result.clear();
  END_HANDLER
  return result;
}

std::string PathToWindowsString(ASFileSys fileSys, ASPathName path) {
  return DIPathToWindowsPath(DIPathOf(fileSys, path).c_str());
}

bool SaveFile(CWnd* owner, const char* defaultExtension, const char* initialName, const char* filter,
              std::string& outPath, const char* title, const char* initialFolder) {
  sandboxdiag::Trace("sandboxpick::SaveFile");
  if (!sandboxenv::IsLowIntegrity()) {
    CFileDialog dialog(FALSE, defaultExtension, initialName, kSaveFlags, filter, owner, 0, TRUE);
    if (RunClassLibraryDialog(dialog, title, initialFolder) != IDOK) return false;
    outPath = dialog.GetPathName();
    return true;
  }
  ASFileSys fileSys = nullptr;
  ASPathName path = nullptr;
  const bool picked = RunHostFileDialog(filter, kAVOpenSaveAllowAllFlag, title, initialName, initialFolder,
                                        [&](const AVOpenSaveDialogParamsRec& params) {
                                          const ASBool answer =
                                              AVAppSaveDialog(&params, &fileSys, &path, nullptr);
                                          return std::make_pair(answer, path != nullptr);
                                        });
  if (!picked) return false;
  if (fileSys == nullptr) fileSys = ASGetDefaultFileSys();
  outPath = PathToNativeString(fileSys, path);
  ReleasePathIgnoringErrors(fileSys, path);
  return !outPath.empty();
}

bool RunOpenDialog(const char* initialName, const char* filter, const char* title, bool multiSelect,
                   std::vector<std::string>& outPaths, const char* initialFolder) {
  ASFileSys fileSys = nullptr;
  ASPathName* paths = nullptr;
  ASUns16 count = 0;
  const ASUns32 flags = kAVOpenSaveAllowAllFlag | (multiSelect ? kAVOpenSaveAllowMultiple : 0u);
  const bool picked = RunHostFileDialog(
      filter, flags, title, initialName, initialFolder, [&](const AVOpenSaveDialogParamsRec& params) {
        const ASBool answer = AVAppOpenDialog(&params, &fileSys, &paths, &count, nullptr);
        return std::make_pair(answer, paths != nullptr && count > 0);
      });
  if (!picked) return false;
  DURING
  if (fileSys == nullptr) fileSys = ASGetDefaultFileSys();
  for (ASUns16 i = 0; i < count; ++i) {
    std::string converted = PathToNativeString(fileSys, paths[i]);
    if (!converted.empty()) outPaths.push_back(std::move(converted));
    ASFileSysReleasePath(fileSys, paths[i]);
  }
  ASfree(paths);
  HANDLER
  END_HANDLER
  return !outPaths.empty();
}

bool OpenFile(CWnd* owner, const char* defaultExtension, const char* initialName, const char* filter,
              std::string& outPath, const char* title, const char* initialFolder) {
  sandboxdiag::Trace("sandboxpick::OpenFile");
  if (!sandboxenv::IsLowIntegrity()) {
    CFileDialog dialog(TRUE, defaultExtension, initialName, kOpenFlags, filter, owner, 0, TRUE);
    if (RunClassLibraryDialog(dialog, title, initialFolder) != IDOK) return false;
    outPath = dialog.GetPathName();
    return true;
  }
  std::vector<std::string> paths;
  if (!RunOpenDialog(initialName, filter, title, false, paths, initialFolder)) return false;
  outPath = paths.front();
  return true;
}

bool OpenFiles(CWnd* owner, const char* defaultExtension, const char* initialName, const char* filter,
               std::vector<std::string>& outPaths, const char* title, const char* initialFolder) {
  sandboxdiag::Trace("sandboxpick::OpenFiles");
  if (!sandboxenv::IsLowIntegrity()) {
    CFileDialog dialog(TRUE, defaultExtension, initialName, kOpenFlags | OFN_ALLOWMULTISELECT, filter, owner,
                       0, TRUE);
    if (RunClassLibraryDialog(dialog, title, initialFolder) != IDOK) return false;
    for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
      outPaths.push_back(dialog.GetNextPathName(pos));
    return !outPaths.empty();
  }
  return RunOpenDialog(initialName, filter, title, true, outPaths, initialFolder);
}

bool PickFolder(CWnd* owner, const char* title, std::string& outFolder) {
  sandboxdiag::Trace("sandboxpick::PickFolder");
  if (!sandboxenv::IsLowIntegrity()) {
    CFolderPickerDialog dialog(nullptr, OFN_HIDEREADONLY, owner, 0, FALSE);
    if (title != nullptr) dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return false;
    outFolder = dialog.GetPathName();
    return true;
  }
  AVOpenSaveDialogParamsRec params{};
  ASFileSys fileSys = nullptr;
  ASPathName path = nullptr;
  bool picked = false;
  DURING
  params.size = sizeof(AVOpenSaveDialogParamsRec);
  params.flags = kAVOpenSaveAllowAllFlag;
  params.windowTitle = MakeHostText(title);
  const ASBool answer = AVAppChooseFolderDialog(&params, &fileSys, &path);
  DestroyText(params.windowTitle);
  params.windowTitle = nullptr;
  const PickOutcome outcome = Judge(answer, path != nullptr);
  picked = outcome == Ok;
  LogOutcome(outcome);
  HANDLER
  picked = false;
  LogOutcome(Raised);
  DestroyTextIgnoringErrors(params.windowTitle);
  END_HANDLER
  if (!picked) return false;
  if (fileSys == nullptr) fileSys = ASGetDefaultFileSys();
  outFolder = PathToNativeString(fileSys, path);
  ReleasePathIgnoringErrors(fileSys, path);
  return !outFolder.empty();
}

}  // namespace sandboxpick
