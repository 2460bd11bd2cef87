// `verilune.exe --gui` as a person sees it, under Wine on a virtual display:
// the host window opens the Verilune dialog at once, drawn by Windows from
// template 101; a second process (this test) works its real controls with
// window messages through a folder run, answers the real save picker and
// the message boxes, and gets the command line's CSV bytes. Pictures of the
// display are kept in the build's artifacts folder.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/host/gui/dialog_101.h"
#include "tests/host/gui/gui_windows.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/child_process.h"

namespace gui_test {
namespace {

namespace fs = std::filesystem;

constexpr int kRadioFolder = 103;
constexpr int kEditFolder = 106;
constexpr int kCheckSubfolders = 108;
constexpr int kButtonRun = 109;
constexpr int kCheckOpenCsv = 111;
constexpr int kProgress = 114;
constexpr int kStatusLine = 115;
// The host window's counts line and list of the last run's files.
constexpr int kCountsLine = 201;
constexpr int kResultsList = 204;
// The item dialog's file name box.
constexpr int kPickerFileName = 1152;

bool IsVeriluneDialog(HWND window) {
  return IsDialogWindow(window) && TextOf(window) == L"Verilune" && GetDlgItem(window, kButtonRun) != nullptr;
}

bool IsPicker(HWND window) {
  return IsDialogWindow(window) && GetDlgItem(window, kPickerFileName) != nullptr;
}

bool IsMessageBox(HWND window) {
  return IsDialogWindow(window) && !IsVeriluneDialog(window) && !IsPicker(window) &&
         GetDlgItem(window, IDOK) != nullptr;
}

// A dialog of this process with the template's font and no controls: what
// MapDialogRect converts the template's dialog units with.
class UnitsDialog {
 public:
  explicit UnitsDialog(const TemplateDialog& t) {
    std::vector<WORD> w;
    auto dword = [&](DWORD v) {
      w.push_back(LOWORD(v));
      w.push_back(HIWORD(v));
    };
    auto text = [&](const std::string& s) {
      for (wchar_t c : Wide(s)) w.push_back(static_cast<WORD>(c));
      w.push_back(0);
    };
    w.push_back(1);  // DLGTEMPLATEEX
    w.push_back(0xFFFF);
    dword(0);  // help id
    dword(0);  // extended style
    dword(DS_SETFONT | DS_FIXEDSYS | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    w.push_back(0);  // no controls
    for (int i = 0; i < 4; ++i) w.push_back(0);
    w.push_back(0);  // menu
    w.push_back(0);  // class
    text(t.caption);
    w.push_back(static_cast<WORD>(t.fontPoints));
    w.push_back(0);  // weight: any
    w.push_back(MAKEWORD(FALSE, DEFAULT_CHARSET));
    text(t.fontName);
    std::vector<DWORD> aligned((w.size() + 1) / 2);
    std::memcpy(aligned.data(), w.data(), w.size() * sizeof(WORD));
    hwnd_ = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(aligned.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  }
  ~UnitsDialog() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  // Position and size converted apart, as the dialog manager places a
  // template's controls (converting the far edges instead can round 1 px
  // differently).
  RECT Pixels(int x, int y, int cx, int cy) const {
    RECT r{x, y, cx, cy};
    MapDialogRect(hwnd_, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
  }
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// Every control of the real dialog sits where the template puts it, is of
// the template's class and, for labels, shows the template's text.
void ExpectTemplateLayout(HWND dialog) {
  const TemplateDialog t = Dialog101();
  const UnitsDialog units(t);
  ASSERT_NE(units.hwnd(), nullptr);
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(Describe(client), Describe(units.Pixels(0, 0, t.cx, t.cy))) << "dialog client area";

  HWND child = GetWindow(dialog, GW_CHILD);
  for (const TemplateControl& c : t.controls) {
    SCOPED_TRACE("control " + std::to_string(c.id) + " '" + c.text + "'");
    ASSERT_NE(child, nullptr) << "the dialog has fewer controls than the template";
    if (c.id != -1) {
      EXPECT_EQ(GetDlgCtrlID(child), c.id);
    }
    EXPECT_EQ(_wcsicmp(ClassOf(child).c_str(), Wide(c.windowClass).c_str()), 0) << c.windowClass;
    RECT shown{};
    GetWindowRect(child, &shown);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&shown), 2);
    const RECT expected = units.Pixels(c.x, c.y, c.cx, c.cy);
    if ((c.style & SS_TYPEMASK) == SS_ETCHEDHORZ && c.windowClass == "Static") {
      // An etched line's frame is the static control's own: it stays where
      // the template puts it, with the system's thickness and edge.
      EXPECT_EQ(shown.left, expected.left);
      EXPECT_EQ(shown.top, expected.top);
      EXPECT_LE(std::abs((shown.right - shown.left) - (expected.right - expected.left)), 2)
          << Describe(shown);
      EXPECT_LE(shown.bottom - shown.top, 2) << Describe(shown);
    } else {
      EXPECT_EQ(Describe(shown), Describe(expected));
    }
    if (c.windowClass != "Edit" && !c.text.empty()) {
      EXPECT_EQ(TextOf(child), Wide(c.text));
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "the dialog has more controls than the template";
}

void ExpectScreenshot(const std::string& name) {
  const fs::path shot = Screenshot(name);
  ASSERT_FALSE(shot.empty()) << "no screenshot " << name << " (VERILUNE_ARTIFACTS_DIR, import)";
  const std::string bytes = e2e::ReadFile(shot);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << shot.string();
}

// The window's pending paint is done: the thread has handled everything
// queued before this returns, WM_PAINT included once the queue was empty.
void Settle(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Send(window, WM_NULL);
}

class VeriluneGuiTest : public ::testing::Test {
 protected:
  e2e::InstalledVerilune verilune_;
};

TEST_F(VeriluneGuiTest, AFolderRunThroughTheRealDialogWritesTheCommandLinesReport) {
  const std::string folder = e2e::InstalledSamples().string();
  const fs::path cliCsv = verilune_.scratch() / "cli.csv";
  const fs::path guiCsv = verilune_.scratch() / "gui.csv";
  const testing_support::CapturedRun cli =
      verilune_.Run({"--folder", folder, "--recursive", "--csv", cliCsv.string()});
  // Two of the samples do not open: a run still reports on all of them.
  ASSERT_EQ(cli.exitCode, 1) << cli.err;

  testing_support::ChildProcess gui;
  ASSERT_TRUE(
      gui.Start(e2e::InstalledProgram(), " --gui \"" + folder + "\"", verilune_.scratch() / "gui.err"));
  const DWORD pid = gui.pid();

  const HWND frame = WaitForWindow(pid, [](HWND w) { return ClassOf(w) == L"VeriluneHostWindow"; });
  ASSERT_NE(frame, nullptr) << "no host window";
  EXPECT_NE(GetMenu(frame), nullptr);
  const HWND dialog = WaitForWindow(pid, &IsVeriluneDialog);
  ASSERT_NE(dialog, nullptr) << "the dialog did not open";
  // Modal over the host window.
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), frame);
  EXPECT_FALSE(IsWindowEnabled(frame));
  // The folder named on the command line is preselected.
  EXPECT_TRUE(WaitUntil([&] {
    return IsChecked(dialog, kRadioFolder) && TextOf(GetDlgItem(dialog, kEditFolder)) == Wide(folder);
  }));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kProgress)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kStatusLine)));

  ExpectTemplateLayout(dialog);
  Settle(dialog);
  ExpectScreenshot("verilune-gui-dialog");

  // The run, as a person makes it: the source, its options, Export/Check.
  ASSERT_TRUE(Click(dialog, kRadioFolder));
  ASSERT_TRUE(SetText(GetDlgItem(dialog, kEditFolder), Wide(folder)));
  if (!IsChecked(dialog, kCheckSubfolders)) {
    ASSERT_TRUE(Click(dialog, kCheckSubfolders));
  }
  if (IsChecked(dialog, kCheckOpenCsv)) {
    ASSERT_TRUE(Click(dialog, kCheckOpenCsv));
  }
  EXPECT_TRUE(IsChecked(dialog, kCheckSubfolders));
  ASSERT_TRUE(Click(dialog, kButtonRun));

  const HWND picker = WaitForWindow(pid, &IsPicker);
  ASSERT_NE(picker, nullptr) << "no save picker";
  ASSERT_TRUE(SetText(GetDlgItem(picker, kPickerFileName), guiCsv.wstring()));
  ASSERT_TRUE(Send(picker, WM_COMMAND, IDOK));

  std::vector<std::wstring> messages;
  HWND previous = nullptr;
  for (int i = 0; i < 2; ++i) {
    const HWND box = WaitForWindow(pid, [&](HWND w) { return w != previous && IsMessageBox(w); });
    ASSERT_NE(box, nullptr) << "message box " << i + 1 << " did not show";
    messages.push_back(MessageBoxText(box));
    if (i == 1) {
      Settle(box);
      ExpectScreenshot("verilune-gui-summary");
    }
    ASSERT_TRUE(Click(box, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    previous = box;
  }
  // The command line printed the same two messages.
  EXPECT_EQ(Wide(cli.out), messages[0] + L"\n" + messages[1] + L"\n");
  EXPECT_EQ(e2e::ReadFile(guiCsv), e2e::ReadFile(cliCsv));

  // The bar went the whole way, and is hidden again between runs.
  const HWND progress = GetDlgItem(dialog, kProgress);
  DWORD_PTR high = 0, position = 0;
  SendMessageTimeoutW(progress, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 10000, &high);
  SendMessageTimeoutW(progress, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 10000, &position);
  EXPECT_GT(high, 0u);
  EXPECT_EQ(position, high);
  EXPECT_FALSE(IsWindowVisible(progress));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kButtonRun)));

  // The host window lists the run's files, those that failed too.
  const std::string csv = e2e::ReadFile(cliCsv);
  const auto checked = static_cast<DWORD_PTR>(std::count(csv.begin(), csv.end(), '\n') - 1);
  DWORD_PTR rows = 0;
  EXPECT_TRUE(WaitUntil([&] {
    SendMessageTimeoutW(GetDlgItem(frame, kResultsList), LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 10000,
                        &rows);
    return rows == checked + 2;
  })) << rows;
  EXPECT_NE(TextOf(GetDlgItem(frame, kCountsLine)).find(L" 2 failed"), std::wstring::npos);

  ASSERT_TRUE(Click(dialog, IDCANCEL));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(IsWindowEnabled(frame));
  Settle(frame);
  ExpectScreenshot("verilune-gui-host-window");
  PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(gui.Wait(kDeadline), 0);
  EXPECT_EQ(e2e::ReadFile(verilune_.scratch() / "gui.err"), "");
}

}  // namespace
}  // namespace gui_test
