// The host window of `verilune --gui` in this process, on the virtual
// display: its menu bar with the plug-in's command where the plug-in put it,
// File > Open... through the real open picker, and the command chosen from
// its menu. A second thread acts as the user; the window's own thread runs
// its loop, as in the program. The plug-in's tooltip shows on hover, and
// the folder picker answers Browse....
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <string>
#include <thread>
#include <vector>

#include "host/app/host_application.h"
#include "host/gui/win/main_window.h"
#include "host/gui/win/win32_driver.h"
#include "tests/host/gui/gui_windows.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/child_process.h"

namespace gui_test {
namespace {

constexpr int kRadioFile = 102;
constexpr int kRadioFolder = 103;
constexpr int kEditFolder = 106;
constexpr int kBrowseFolder = 107;
constexpr int kButtonRun = 109;
constexpr int kRadioCurrentPdf = 110;
constexpr int kPickerFileName = 1152;

std::vector<std::wstring> Titles(HMENU menu) {
  std::vector<std::wstring> titles;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    titles.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? L"-" : text);
  }
  return titles;
}

HMENU Submenu(HMENU menu, const std::wstring& title) {
  const std::vector<std::wstring> titles = Titles(menu);
  for (size_t i = 0; i < titles.size(); ++i) {
    if (titles[i] == title) return GetSubMenu(menu, static_cast<int>(i));
  }
  return nullptr;
}

bool IsVeriluneDialog(HWND window) {
  return IsDialogWindow(window) && TextOf(window) == L"Verilune";
}

// What the user saw, checked on the test's thread once the window is gone.
struct Seen {
  bool pickerShown = false;
  bool dialogShown = false;
  bool currentPdfEnabled = false;
  bool frameDisabledUnderDialog = false;
  std::wstring tip;
  bool tipPictured = false;
  std::wstring folderPickerTitle;
  std::wstring pickedFolder;
  bool dialogClosed = false;
};

TEST(MainWindowTest, ItsMenusOpenADocumentAndRunThePluginsCommand) {
  e2e::InstalledVerilune setting;  // a private temporary folder and environment
  const std::string pdf = (e2e::InstalledSamples() / "tagged.pdf").string();
  const std::string folder = (e2e::InstalledSamples() / "archive").string();
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));

  host::gui::MainWindow window;
  ASSERT_NE(window.hwnd(), nullptr);
  host::gui::Win32Driver driver(window.hwnd());
  host::HostApplication app({testing_support::ExecutableDir(), false, {testing_support::ExecutableDir()}});
  std::vector<std::string> problems;
  app.LoadPlugins(&problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  host::gui::MainWindowModel model(app);
  window.Attach(model);

  const HMENU bar = GetMenu(window.hwnd());
  EXPECT_EQ(Titles(bar), (std::vector<std::wstring>{L"File", L"Edit", L"View", L"Tools", L"Extensions",
                                                    L"Window", L"Help"}));
  EXPECT_EQ(Titles(Submenu(bar, L"File")),
            (std::vector<std::wstring>{L"&Open...", L"-", L"Save Report &As...", L"Open Report in &Browser",
                                       L"-", L"E&xit"}));
  // No run yet: no report to save.
  EXPECT_NE(GetMenuState(Submenu(bar, L"File"), host::gui::kCommandSaveReport, MF_BYCOMMAND) & MF_GRAYED, 0u);
  const HMENU vantrel = Submenu(Submenu(bar, L"Extensions"), L"Vantrel");
  ASSERT_NE(vantrel, nullptr) << "no Extensions > Vantrel";
  ASSERT_EQ(Titles(vantrel), (std::vector<std::wstring>{L"Verilune..."}));
  EXPECT_EQ(GetMenuState(vantrel, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  const UINT verilune = GetMenuItemID(vantrel, 0);

  const DWORD pid = GetCurrentProcessId();
  const DWORD windowThread = GetCurrentThreadId();
  const HWND frame = window.hwnd();
  Seen seen;
  std::thread user([&] {
    // File > Open..., the sample named in the picker.
    PostMessageW(frame, WM_COMMAND, host::gui::kCommandOpen, 0);
    const HWND picker = WaitForWindow(
        pid, [](HWND w) { return IsDialogWindow(w) && GetDlgItem(w, kPickerFileName) != nullptr; });
    seen.pickerShown = picker != nullptr;
    if (picker != nullptr) {
      SetText(GetDlgItem(picker, kPickerFileName), Wide(pdf));
      Send(picker, WM_COMMAND, IDOK);
      WaitUntil([&] { return !IsWindow(picker); });
    }
    // Extensions > Vantrel > Verilune...
    PostMessageW(frame, WM_COMMAND, verilune, 0);
    const HWND dialog = WaitForWindow(pid, &IsVeriluneDialog);
    seen.dialogShown = dialog != nullptr;
    if (dialog != nullptr) {
      // An open document makes Current PDF available.
      seen.currentPdfEnabled = IsWindowEnabled(GetDlgItem(dialog, kRadioCurrentPdf)) != FALSE;
      seen.frameDisabledUnderDialog = IsWindowEnabled(frame) == FALSE;
      // The mouse comes to rest on Export/Check: the plug-in's tip shows.
      // The pointer itself goes there, so whatever moves Wine reports next
      // find it on the button too.
      const HWND run = GetDlgItem(dialog, kButtonRun);
      RECT button{};
      GetWindowRect(run, &button);
      SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
      PostMessageW(run, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
      const HWND tip = WaitForWindow(pid, [](HWND w) { return ClassOf(w) == TOOLTIPS_CLASSW; });
      if (tip != nullptr) {
        seen.tip = TextOf(tip);
        seen.tipPictured = !Screenshot("verilune-gui-tooltip").empty();
      }
      // Folder, then its Browse...: the system's folder picker.
      Click(dialog, kRadioFolder);
      Click(dialog, kBrowseFolder);
      const HWND folderPicker = WaitForWindow(
          pid, [](HWND w) { return IsDialogWindow(w) && GetDlgItem(w, kPickerFileName) != nullptr; });
      if (folderPicker != nullptr) {
        seen.folderPickerTitle = TextOf(folderPicker);
        SetText(GetDlgItem(folderPicker, kPickerFileName), Wide(folder));
        Send(folderPicker, WM_COMMAND, IDOK);
        WaitUntil([&] { return !IsWindow(folderPicker); });
        WaitUntil([&] { return TextOf(GetDlgItem(dialog, kEditFolder)) == Wide(folder); });
        seen.pickedFolder = TextOf(GetDlgItem(dialog, kEditFolder));
      }
      Click(dialog, kRadioFile);
      Click(dialog, IDCANCEL);
      seen.dialogClosed = WaitUntil([&] { return !IsWindow(dialog); });
    }
    // Whatever happened, the window's loop ends: closing it, or quitting
    // past a dialog still open.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    if (!WaitUntil([&] { return !IsWindow(frame); }, std::chrono::seconds(10))) {
      PostThreadMessageW(windowThread, WM_QUIT, 3, 0);
    }
  });
  window.Show(false);
  const int exitCode = window.Run();
  user.join();
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(seen.pickerShown);
  EXPECT_TRUE(seen.dialogShown);
  EXPECT_TRUE(seen.currentPdfEnabled);
  EXPECT_TRUE(seen.frameDisabledUnderDialog);
  EXPECT_EQ(seen.tip, L"Verilune and export results");
  EXPECT_TRUE(seen.tipPictured);
  EXPECT_EQ(seen.folderPickerTitle, L"Select Folder");
  EXPECT_EQ(seen.pickedFolder, Wide(folder));
  EXPECT_TRUE(seen.dialogClosed);
  CoUninitialize();
}

}  // namespace
}  // namespace gui_test
