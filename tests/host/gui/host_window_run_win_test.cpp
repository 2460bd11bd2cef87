// The host window of `verilune --gui` after a run, in this process on the
// virtual display, as a person uses it: a folder dropped on it opens the
// dialog with the folder chosen, the run's files then fill its list with the
// reasons of those that failed, the filters narrow it, a header click sorts
// it, Save Report As writes each kind with the command line's bytes, a
// double-click and Enter open a file with the desktop's viewer, and the
// window comes back where it was left. A second thread acts as the person
// while the window's own thread runs its loop, as in the program.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "contract/dialog_ids.h"
#include "host/app/host_application.h"
#include "host/gui/run_capture.h"
#include "host/gui/win/main_window.h"
#include "host/gui/win/results_view.h"
#include "host/gui/win/wide_text.h"
#include "host/gui/win/win32_driver.h"
#include "host/gui/window_geometry.h"
#include "host/gui/window_start.h"
#include "platform/registry.h"
#include "tests/host/gui/gui_windows.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_fixture.h"

namespace gui_test {
namespace {

namespace fs = std::filesystem;
using host::gui::kCountsLineId;
using host::gui::kFilterListId;
using host::gui::kResultsListId;
using host::gui::kTextFilterId;
using host::gui::Narrow;

constexpr int kPickerFileName = 1152;
bool IsVeriluneDialog(HWND window) {
  return IsDialogWindow(window) && TextOf(window) == L"Verilune" &&
         GetDlgItem(window, contract::kButtonRun) != nullptr;
}

bool IsPicker(HWND window) {
  return IsDialogWindow(window) && GetDlgItem(window, kPickerFileName) != nullptr;
}

bool IsMessageBox(HWND window) {
  return IsDialogWindow(window) && !IsVeriluneDialog(window) && !IsPicker(window) &&
         GetDlgItem(window, IDOK) != nullptr;
}

// A drop of `paths` as the shell hands it over: a DROPFILES block with the
// wide paths after it, each ended by a NUL and the list by another.
HGLOBAL DropOf(const std::vector<std::wstring>& paths) {
  size_t units = 1;
  for (const std::wstring& path : paths) units += path.size() + 1;
  const HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
  for (const std::wstring& path : paths) {
    std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    text += path.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

int RowCount(HWND list) {
  DWORD_PTR count = 0;
  SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 20000, &count);
  return static_cast<int>(count);
}

// Every row as the list view gives it to a reader: its cells' texts.
std::vector<std::vector<std::wstring>> Rows(HWND list) {
  std::vector<std::vector<std::wstring>> rows;
  for (int row = 0, count = RowCount(list); row < count; ++row) {
    std::vector<std::wstring> cells;
    for (int column = 0; column < static_cast<int>(host::gui::kRunColumns); ++column) {
      wchar_t text[1024] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 1024;
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      cells.push_back(text);
    }
    rows.push_back(cells);
  }
  return rows;
}

BOOL CALLBACK FindTypes(HWND child, LPARAM lParam) {
  // The picker's list of types is the combo box listing the reports' kinds.
  if (_wcsicmp(ClassOf(child).c_str(), L"ComboBox") != 0) return TRUE;
  DWORD_PTR count = 0;
  SendMessageTimeoutW(child, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 20000, &count);
  if (count != 3) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = child;
  return FALSE;
}

// Whether the picker has the list and took the choice.
bool ChooseFileType(HWND picker, int index) {
  HWND types = nullptr;
  EnumChildWindows(picker, &FindTypes, reinterpret_cast<LPARAM>(&types));
  if (types == nullptr) return false;
  Send(types, CB_SETCURSEL, static_cast<WPARAM>(index));
  Send(GetParent(types), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(types), CBN_SELCHANGE),
       reinterpret_cast<LPARAM>(types));
  DWORD_PTR chosen = 0;
  SendMessageTimeoutW(types, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 20000, &chosen);
  return static_cast<int>(chosen) == index;
}

void ChooseFilter(HWND frame, int index) {
  const HWND combo = GetDlgItem(frame, kFilterListId);
  Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
  Send(frame, WM_COMMAND, MAKEWPARAM(kFilterListId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// A press and release of the left button at the centre of `area` of `window`.
void ClickAt(HWND window, const RECT& area, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
  const LPARAM at = MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  PostMessageW(window, down, MK_LBUTTON, at);
  PostMessageW(window, up, 0, at);
}

// A report's bytes with its start and duration blanked: the two things
// that differ between two runs of the same files.
std::string WithoutTimes(std::string report) {
  static const std::regex kJson(R"re(("started":\s*"|"duration_seconds":\s*)[^",}]*)re");
  static const std::regex kHtmlStart(R"re((datetime=")[^"]*(">)[^<]*)re");
  static const std::regex kHtmlDuration(R"re((id="run-duration">)[^<]*)re");
  report = std::regex_replace(report, kJson, "$1#");
  report = std::regex_replace(report, kHtmlStart, "$1#$2#");
  return std::regex_replace(report, kHtmlDuration, "$1#");
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A Linux path as this process sees it, on drive Z:.
fs::path SeenFromWine(const std::string& unixPath) {
  return fs::path("Z:" + unixPath).make_preferred();
}

std::string UnixPath(const std::string& windowsPath) {
  std::string path = windowsPath.substr(2);  // "Z:"
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Runs a Linux shell command; a Linux child's exit is not reported to Wine.
bool StartShell(const std::string& command) {
  std::wstring line = Wide("Z:\\bin\\sh -c \"" + command + "\"");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// The desktop's browser for this test: Wine hands PDF files and pages to
// winebrowser, which runs the Linux programs HKCU\Software\Wine\WineBrowser
// names. This one notes each address it is given, a line each.
class RecordingBrowser {
 public:
  RecordingBrowser() {
    const std::u16string hex = testing_support::RandomHex8();
    folder_ = "/tmp/verilune-browser-" + std::string(hex.begin(), hex.end());
    const fs::path seen = SeenFromWine(folder_);
    fs::create_directories(seen);
    std::ofstream(seen / "browser.part", std::ios::binary)
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << folder_ << "/opened.log'\n";
    StartShell("chmod +x '" + folder_ + "/browser.part' && mv '" + folder_ + "/browser.part' '" + folder_ +
               "/browser'");
    ready_ = WaitUntil([&] { return fs::exists(seen / "browser"); });
    const std::wstring program = Wide(folder_ + "/browser");
    ready_ = ready_ &&
             RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers", REG_SZ, program.c_str(),
                             static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  ~RecordingBrowser() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers");
    std::error_code ignored;
    fs::remove_all(SeenFromWine(folder_), ignored);
  }
  bool ready() const { return ready_; }
  // The addresses given so far, once there are `count`; fewer after the deadline.
  std::vector<std::string> Opened(size_t count) const {
    std::vector<std::string> lines;
    WaitUntil([&] {
      lines.clear();
      std::istringstream text(ReadAll(SeenFromWine(folder_ + "/opened.log")));
      for (std::string line; std::getline(text, line);) lines.push_back(line);
      return lines.size() >= count;
    });
    return lines;
  }

 private:
  static constexpr wchar_t kKey[] = L"Software\\Wine\\WineBrowser";
  std::string folder_;
  bool ready_ = false;
};

// What the person saw, checked on the test's thread once the window is gone.
struct Seen {
  std::wstring countsBefore;
  std::wstring refusal;
  bool dialogShown = false;
  bool dialogCentred = false;
  std::wstring preselectedFolder;
  bool folderChosen = false;
  std::vector<std::wstring> messages;
  std::vector<std::vector<std::wstring>> all;
  std::wstring countsAfter;
  std::vector<std::vector<std::wstring>> failed;
  std::wstring countsFailed;
  std::vector<std::vector<std::wstring>> found;
  std::vector<std::wstring> sortedUp;
  std::vector<std::wstring> sortedDown;
  std::vector<std::string> saved;  // the reports' files, CSV, JSON, HTML
  RECT savePicker{};
  std::vector<std::string> opened;  // what the desktop was given to open
  std::vector<std::wstring> complaints;
  std::vector<bool> typeChosen;
  std::vector<bool> pictured;
  RECT left{};  // where the window was left
};

// Where pages open: Wine's own desktop claims no .html files, where a
// desktop with a browser does. The association lasts for the test.
constexpr wchar_t kHtmlClassKey[] = L"Software\\Classes\\.html";

class HostWindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring htmlFile = L"htmlfile";
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kHtmlClassKey, nullptr, REG_SZ, htmlFile.c_str(),
                              static_cast<DWORD>((htmlFile.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    testing_support::RemoveRawTree(platform::registry::kCurrentUser, host::gui::kHostWindowKey);
    INITCOMMONCONTROLSEX controls{
        sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kHtmlClassKey);
    CoUninitialize();
  }

  e2e::InstalledVerilune setting_;  // a private temporary folder and environment
};

TEST_F(HostWindowRunTest, ShowsADroppedFoldersRunFiltersItSavesItsReportsAndRemembersItsPlace) {
  const std::string folder = e2e::InstalledSamples().string();
  const fs::path scratch = setting_.scratch();
  const testing_support::CapturedRun cli =
      setting_.Run({"--folder", folder, "--recursive", "--csv", (scratch / "cli.csv").string(), "--json",
                    (scratch / "cli.json").string(), "--html", (scratch / "cli.html").string()});
  // Two of the samples do not open.
  ASSERT_EQ(cli.exitCode, 1) << cli.err;
  const RecordingBrowser browser;
  ASSERT_TRUE(browser.ready());
  const std::string cliJson = e2e::ReadFile(scratch / "cli.json");
  const std::string cliHtml = e2e::ReadFile(scratch / "cli.html");
  const std::string cliCsv = e2e::ReadFile(scratch / "cli.csv");

  host::gui::RunCapture capture(host::gui::ProductVersion());
  host::gui::MainWindow window;
  ASSERT_NE(window.hwnd(), nullptr);
  host::gui::Win32Driver driver(window.hwnd(), &capture);
  host::HostApplication app({testing_support::ExecutableDir(), false, {testing_support::ExecutableDir()}});
  std::vector<std::string> problems;
  app.LoadPlugins(&problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  capture.Watch(app.opens());
  capture.OnRun([&window](const host::gui::CapturedRun& run) { window.ShowRun(run); });
  host::gui::MainWindowModel model(app);
  window.Attach(model);
  window.AcceptDrops(driver);

  const DWORD pid = GetCurrentProcessId();
  const DWORD windowThread = GetCurrentThreadId();
  const HWND frame = window.hwnd();
  const HWND list = GetDlgItem(frame, kResultsListId);
  ASSERT_NE(list, nullptr);
  Seen seen;
  std::thread person([&] {
    seen.countsBefore = TextOf(GetDlgItem(frame, kCountsLineId));
    // Something that cannot be checked is refused, and says why.
    PostMessageW(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({Wide(folder + "\\readme.txt")})), 0);
    if (const HWND box = WaitForWindow(pid, &IsMessageBox)) {
      seen.refusal = MessageBoxText(box);
      Click(box, IDOK);
      WaitUntil([&] { return !IsWindow(box); });
    }
    // The samples' folder, dropped: the dialog opens with it chosen.
    PostMessageW(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({Wide(folder)})), 0);
    const HWND dialog = WaitForWindow(pid, &IsVeriluneDialog);
    seen.dialogShown = dialog != nullptr;
    if (dialog != nullptr) {
      RECT outer{}, inner{};
      GetWindowRect(frame, &outer);
      GetWindowRect(dialog, &inner);
      seen.dialogCentred = std::abs((outer.left + outer.right) - (inner.left + inner.right)) <= 2 &&
                           std::abs((outer.top + outer.bottom) - (inner.top + inner.bottom)) <= 2;
      seen.folderChosen = WaitUntil([&] {
        return IsChecked(dialog, contract::kRadioFolder) &&
               TextOf(GetDlgItem(dialog, contract::kEditFolder)) == Wide(folder);
      });
      seen.preselectedFolder = TextOf(GetDlgItem(dialog, contract::kEditFolder));
      if (!IsChecked(dialog, contract::kCheckSubfolders)) Click(dialog, contract::kCheckSubfolders);
      if (IsChecked(dialog, contract::kCheckOpenCsv)) Click(dialog, contract::kCheckOpenCsv);
      Click(dialog, contract::kButtonRun);
      if (const HWND picker = WaitForWindow(pid, &IsPicker)) {
        SetText(GetDlgItem(picker, kPickerFileName), (scratch / "gui.csv").wstring());
        Send(picker, WM_COMMAND, IDOK);
      }
      HWND previous = nullptr;
      for (int i = 0; i < 2; ++i) {
        const HWND box = WaitForWindow(pid, [&](HWND w) { return w != previous && IsMessageBox(w); });
        if (box == nullptr) break;
        seen.messages.push_back(MessageBoxText(box));
        Click(box, IDOK);
        WaitUntil([&] { return !IsWindow(box); });
        previous = box;
      }
      // The run shows behind the dialog once it is done.
      WaitUntil([&] { return RowCount(list) > 0; });
      Click(dialog, IDCANCEL);
      WaitUntil([&] { return !IsWindow(dialog); });
    }
    seen.all = Rows(list);
    seen.countsAfter = TextOf(GetDlgItem(frame, kCountsLineId));
    Send(frame, WM_NULL);
    seen.pictured.push_back(!Screenshot("host-window-run").empty());

    ChooseFilter(frame, 1);  // Failed
    seen.failed = Rows(list);
    seen.countsFailed = TextOf(GetDlgItem(frame, kCountsLineId));
    Send(frame, WM_NULL);
    seen.pictured.push_back(!Screenshot("host-window-failed").empty());
    SetText(GetDlgItem(frame, kTextFilterId), L"PASSWORD");
    seen.found = Rows(list);
    SetText(GetDlgItem(frame, kTextFilterId), L"");
    ChooseFilter(frame, 0);

    // The Path heading clicked once sorts up, twice down.
    const HWND header = ListView_GetHeader(list);
    RECT pathHeading{};
    Header_GetItemRect(header, 0, &pathHeading);
    for (auto* sorted : {&seen.sortedUp, &seen.sortedDown}) {
      ClickAt(header, pathHeading);
      Send(frame, WM_NULL);
      for (const auto& row : Rows(list)) sorted->push_back(row[0]);
    }

    // Each kind of report, named by its extension in the system's save dialog.
    const std::pair<const char*, const std::string*> kinds[] = {
        {"gui-report.csv", &cliCsv}, {"gui-report.json", &cliJson}, {"gui-report.html", &cliHtml}};
    for (const auto& [name, expected] : kinds) {
      const fs::path target = scratch / name;
      PostMessageW(frame, WM_COMMAND, host::gui::kCommandSaveReport, 0);
      const HWND picker = WaitForWindow(pid, &IsPicker);
      if (picker == nullptr) break;
      GetWindowRect(picker, &seen.savePicker);
      SetText(GetDlgItem(picker, kPickerFileName), target.wstring());
      // The kind chosen among the picker's types too, as the name alone
      // gets the chosen type's extension added.
      seen.typeChosen.push_back(ChooseFileType(picker, static_cast<int>(seen.saved.size())));
      Send(picker, WM_COMMAND, IDOK);
      // Written once the picker is gone, perhaps not yet whole.
      std::string bytes;
      WaitUntil([&] {
        bytes = ReadAll(target);
        return !bytes.empty() && WithoutTimes(bytes) == WithoutTimes(*expected);
      });
      seen.saved.push_back(bytes);
      // A complaint instead of the report: noted, and answered.
      if (const HWND box = WaitForWindow(pid, &IsMessageBox, std::chrono::milliseconds(0))) {
        seen.complaints.push_back(MessageBoxText(box));
        Click(box, IDOK);
      }
    }

    // The first file opened with a double-click, then with Enter.
    RECT first{};
    ListView_GetItemRect(list, 0, &first, LVIR_LABEL);
    ClickAt(list, first);
    ClickAt(list, first, WM_LBUTTONDBLCLK);
    browser.Opened(1);
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(list, WM_KEYUP, VK_RETURN, 0);
    browser.Opened(2);
    // The run's page, in the browser.
    PostMessageW(frame, WM_COMMAND, host::gui::kCommandBrowseReport, 0);
    seen.opened = browser.Opened(3);
    if (const HWND box = WaitForWindow(pid, &IsMessageBox, std::chrono::milliseconds(0))) {
      seen.complaints.push_back(MessageBoxText(box));
      Click(box, IDOK);
    }

    // Moved and resized, then closed.
    SetWindowPos(frame, nullptr, 70, 60, 980, 640, SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(frame, &seen.left);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    if (!WaitUntil([&] { return !IsWindow(frame); }, std::chrono::seconds(10))) {
      PostThreadMessageW(windowThread, WM_QUIT, 3, 0);
    }
  });
  window.Show(false);
  const int exitCode = window.Run();
  person.join();
  EXPECT_EQ(exitCode, 0);

  EXPECT_EQ(seen.countsBefore, L"No run yet. Drop a PDF file or a folder here to check it.");
  EXPECT_NE(seen.refusal.find(L"readme.txt"), std::wstring::npos) << seen.refusal;
  ASSERT_TRUE(seen.dialogShown);
  EXPECT_TRUE(seen.dialogCentred);
  EXPECT_TRUE(seen.folderChosen) << seen.preselectedFolder;
  ASSERT_EQ(seen.messages.size(), 2u);
  EXPECT_EQ(Wide(cli.out), seen.messages[0] + L"\n" + seen.messages[1] + L"\n");
  EXPECT_EQ(e2e::ReadFile(scratch / "gui.csv"), cliCsv);

  // Every file of the run, the two that failed with their reasons.
  const size_t checked = static_cast<size_t>(std::count(cliCsv.begin(), cliCsv.end(), '\n')) - 1;
  ASSERT_EQ(seen.all.size(), checked + 2);
  const std::vector<std::vector<std::wstring>> failures = {
      {Wide(folder + "\\problems\\damaged.pdf"), L"", L"", L"", L"not a PDF, or damaged beyond repair"},
      {Wide(folder + "\\problems\\password.pdf"), L"", L"", L"", L"it needs a password"}};
  for (const auto& failure : failures) {
    EXPECT_NE(std::find(seen.all.begin(), seen.all.end(), failure), seen.all.end()) << Narrow(failure[0]);
  }
  for (const auto& row : seen.all) {
    if (row[4].empty()) {
      EXPECT_TRUE(row[1] == L"Yes" || row[1] == L"No") << Narrow(row[0]);
    }
  }
  EXPECT_EQ(seen.failed, failures);
  EXPECT_NE(seen.countsAfter.find(L"2 failed"), std::wstring::npos) << Narrow(seen.countsAfter);
  EXPECT_NE(seen.countsFailed.find(L"showing 2"), std::wstring::npos) << Narrow(seen.countsFailed);
  ASSERT_EQ(seen.found.size(), 1u);
  EXPECT_EQ(seen.found[0], failures[1]);

  std::vector<std::wstring> paths;
  for (const auto& row : seen.all) paths.push_back(row[0]);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(seen.sortedUp, paths);
  std::reverse(paths.begin(), paths.end());
  EXPECT_EQ(seen.sortedDown, paths);

  for (const std::wstring& complaint : seen.complaints) ADD_FAILURE() << Narrow(complaint);
  EXPECT_EQ(seen.typeChosen, std::vector<bool>(3, true));
  ASSERT_EQ(seen.saved.size(), 3u);
  EXPECT_EQ(seen.saved[0], cliCsv);
  std::string written;  // the names, for a report that went elsewhere
  for (const auto& entry : fs::directory_iterator(scratch)) written += entry.path().filename().string() + " ";
  EXPECT_EQ(WithoutTimes(seen.saved[1]), WithoutTimes(cliJson)) << written;
  EXPECT_EQ(WithoutTimes(seen.saved[2]), WithoutTimes(cliHtml));
  EXPECT_NE(WithoutTimes(seen.saved[1]), seen.saved[1]) << "the JSON report's times were not found";
  EXPECT_GE(seen.savePicker.right - seen.savePicker.left, host::gui::kPickerMinWidth);
  EXPECT_GE(seen.savePicker.bottom - seen.savePicker.top, host::gui::kPickerMinHeight);

  // The first row's file went to the desktop twice, then the run's page.
  ASSERT_EQ(seen.opened.size(), 3u);
  const std::string firstFile = "file://" + UnixPath(Narrow(seen.sortedDown.front()));
  EXPECT_EQ(seen.opened[0], firstFile);
  EXPECT_EQ(seen.opened[1], firstFile);
  const std::string page = seen.opened[2];
  ASSERT_EQ(page.rfind("file://", 0), 0u) << page;
  EXPECT_EQ(fs::path(page).extension(), ".html") << page;
  EXPECT_EQ(WithoutTimes(ReadAll(SeenFromWine(page.substr(7)))), WithoutTimes(cliHtml)) << page;
  for (bool pictured : seen.pictured) EXPECT_TRUE(pictured);

  // A new window stands where this one was left.
  host::gui::MainWindow again;
  RECT place{};
  GetWindowRect(again.hwnd(), &place);
  EXPECT_EQ(place.left, seen.left.left);
  EXPECT_EQ(place.top, seen.left.top);
  EXPECT_EQ(place.right, seen.left.right);
  EXPECT_EQ(place.bottom, seen.left.bottom);
}

}  // namespace
}  // namespace gui_test
