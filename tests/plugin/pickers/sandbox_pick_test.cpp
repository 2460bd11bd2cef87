// The sandbox-aware file and folder pickers through the stand-in host's real
// tables and dialogs, answered by the scripted UI driver.
#include "plugin/pickers/sandbox_pick.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hostapi/host_calls.h"
#include "plugin/diag/diag_platform.h"
#include "plugin/diag/sandbox_diag.h"
#include "plugin/diag/sandbox_diag_for_testing.h"
#include "plugin/pickers/sandbox_file_dialog.h"
#include "plugin/pickers/sandbox_folder_dialog.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/plugin/pickers/host_native_path.h"
#include "tests/support/host_session.h"
#include "tests/support/memory_pdf_model.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/scripted_ui.h"

namespace sandboxpick {
namespace {

using testing_support::HostNativePath;

const char kPdfFilter[] = "PDF Files (*.pdf)|*.pdf||";

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    session_ = std::make_unique<fixtures::HostSession>(model_);
    ASSERT_TRUE(session_->ready());
  }
  void TearDown() override {
    EXPECT_EQ(session_->server().LiveObjects(), 0u) << "host objects left unreleased";
    session_.reset();
    ResetProcessState();
  }
  static void ResetProcessState() {
    sandboxenv::test_hooks::Reset();
    sandboxdiag::test_hooks::Reset();
  }

  void Sandboxed(bool low) {
    sandboxenv::test_hooks::SetTokenState(low ? sandboxenv::Low : sandboxenv::NotLow);
    sandboxdiag::Install(sandboxenv::IsLowIntegrity());
  }

  // The TRACE messages this process wrote, in order.
  std::vector<std::string> Checkpoints() const {
    std::vector<std::string> found;
    const char* path = sandboxdiag::test_hooks::LogPath();
    if (path[0] == '\0') return found;
    std::ifstream in(path, std::ios::binary);
    const std::string marker = "pid=" + std::to_string(sandboxdiag::os::ProcessId()) + "  TRACE  ";
    std::string header;
    std::string message;
    while (std::getline(in, header) && std::getline(in, message)) {
      if (!message.empty() && message.back() == '\r') message.pop_back();
      if (header.find(marker) != std::string::npos) found.push_back(message);
    }
    return found;
  }

  testing_support::ScopedTempFolder temp_;
  fixtures::MemoryPdfModel model_;
  std::unique_ptr<fixtures::HostSession> session_;
};

using Trail = std::vector<std::string>;

TEST_F(PickerTest, NotSandboxedTheFileDialogIsTheClassLibrarys) {
  Sandboxed(false);
  testing_support::ScriptedUi ui;
  ui.AnswerPick({"C:\\In\\a.pdf"});
  CSandboxFileDialog dialog(TRUE, "pdf", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kPdfFilter, nullptr);
  EXPECT_TRUE(dialog.IsVistaStyle());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), "C:\\In\\a.pdf");
  EXPECT_FALSE(dialog.m_bUsedSandbox);
  ASSERT_EQ(ui.Pickers().size(), 1u);
  EXPECT_EQ(ui.Pickers()[0].origin, VuiOriginClassLibrary);
  EXPECT_EQ(ui.Pickers()[0].filter, kPdfFilter);
  EXPECT_STREQ(sandboxdiag::test_hooks::LastCheckpoint(), "(none)");
}

TEST_F(PickerTest, SandboxedOpenGoesThroughTheHostDialog) {
  Sandboxed(true);
  testing_support::ScriptedUi ui;
  ui.AnswerPick({HostNativePath("/C/Docs/x.pdf")});
  CSandboxFileDialog dialog(TRUE, "pdf", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kPdfFilter, nullptr);
  EXPECT_FALSE(dialog.IsVistaStyle());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), HostNativePath("/C/Docs/x.pdf")) << "the picked file by its own name";
  ASSERT_EQ(ui.Pickers().size(), 1u);
  const testing_support::ShownPicker& shown = ui.Pickers()[0];
  EXPECT_EQ(shown.origin, VuiOriginHost);
  EXPECT_EQ(shown.kind, VuiPickOpen);
  EXPECT_EQ(shown.flags, 1u);
  EXPECT_EQ(shown.filter, "PDF Files (*.pdf)|*.pdf||");
  EXPECT_FALSE(shown.hasTitle);
  EXPECT_FALSE(shown.hasInitialFolder);
  EXPECT_EQ(Checkpoints(),
            (Trail{"CSandboxFileDialog::DoModal (open)", "sandboxpick::OpenFile", "pick: ok"}));
}

TEST_F(PickerTest, SandboxedOutcomesOfTheOpenDialog) {
  struct Case {
    const char* name;
    std::function<void(testing_support::ScriptedUi&)> answer;
    const char* outcome;
  };
  const Case cases[] = {
      {"cancel", [](testing_support::ScriptedUi& ui) { ui.AnswerPickCancel(); },
       "pick: cancelled (or Acrobat declined)"},
      {"no path", [](testing_support::ScriptedUi& ui) { ui.AnswerPick({}); },
       "pick: FAILED - no path returned"},
      {"raise", [](testing_support::ScriptedUi& ui) { ui.AnswerPickFail(); },
       "pick: RAISED - Acrobat exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sandboxdiag::test_hooks::Reset();
    Sandboxed(true);
    testing_support::ScriptedUi ui;
    c.answer(ui);
    CSandboxFileDialog dialog(TRUE, "pdf", nullptr, OFN_FILEMUSTEXIST, kPdfFilter, nullptr);
    // The initial folder and title become host objects that must come back.
    dialog.m_ofn.lpstrInitialDir = "/in";
    dialog.m_ofn.lpstrTitle = "Choose";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), "");
    EXPECT_EQ(Checkpoints().back(), c.outcome);
    EXPECT_EQ(ui.Pickers().at(0).title, "Choose");
    EXPECT_EQ(ui.Pickers().at(0).initialFolder, "/in");
    EXPECT_EQ(session_->server().LiveObjects(), 0u);
  }
}

TEST_F(PickerTest, SandboxedMultiSelectLeavesOutAPathThatDoesNotConvert) {
  Sandboxed(true);
  testing_support::ScriptedUi ui;
  ui.AnswerPick({HostNativePath("/C/a.pdf"), "", HostNativePath("/C/b.pdf")});
  CSandboxFileDialog dialog(TRUE, "pdf", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kPdfFilter,
                            nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_pickedPaths,
            (std::vector<std::string>{HostNativePath("/C/a.pdf"), HostNativePath("/C/b.pdf")}));
  EXPECT_EQ(ui.Pickers().at(0).flags, 3u);
  EXPECT_EQ(Checkpoints(),
            (Trail{"CSandboxFileDialog::DoModal (open)", "sandboxpick::OpenFiles", "pick: ok"}));
}

TEST_F(PickerTest, SandboxedSaveAndItsFreeFunction) {
  Sandboxed(true);
  testing_support::ScriptedUi ui;
  ui.AnswerPick({HostNativePath("/D/Out/report.csv")}).AnswerPick({""});
  CSandboxFileDialog dialog(FALSE, "csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            "CSV Files (*.csv)|*.csv||", nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), HostNativePath("/D/Out/report.csv"));
  EXPECT_EQ(ui.Pickers().at(0).kind, VuiPickSave);
  EXPECT_EQ(ui.Pickers().at(0).defaultExtension, "") << "the host is not given the default extension";
  std::string path = "unchanged";
  EXPECT_FALSE(SaveFile(nullptr, "csv", nullptr, "CSV Files (*.csv)|*.csv||", path, nullptr, nullptr));
  EXPECT_EQ(Checkpoints(), (Trail{"CSandboxFileDialog::DoModal (save)", "sandboxpick::SaveFile", "pick: ok",
                                  "sandboxpick::SaveFile", "pick: ok"}));
}

TEST_F(PickerTest, NotSandboxedFreeFunctionsUseFixedFlagsAndTheirArguments) {
  Sandboxed(false);
  testing_support::ScriptedUi ui;
  ui.AnswerPick({"/a.pdf", "/b.pdf"}).AnswerPick({"/c.csv"}).AnswerPickCancel();
  std::vector<std::string> paths{"/kept.pdf"};
  EXPECT_TRUE(OpenFiles(nullptr, "pdf", nullptr, kPdfFilter, paths, "Title", ""));
  EXPECT_EQ(paths, (std::vector<std::string>{"/kept.pdf", "/a.pdf", "/b.pdf"}));
  std::string path;
  EXPECT_TRUE(SaveFile(nullptr, "csv", nullptr, "CSV Files (*.csv)|*.csv||", path, nullptr, "/out"));
  EXPECT_EQ(path, "/c.csv");
  EXPECT_FALSE(OpenFile(nullptr, "pdf", nullptr, kPdfFilter, path, nullptr, nullptr));
  ASSERT_EQ(ui.Pickers().size(), 3u);
  EXPECT_EQ(ui.Pickers()[0].flags & 0x1204u, 0x1204u);
  EXPECT_EQ(ui.Pickers()[0].title, "Title");
  EXPECT_FALSE(ui.Pickers()[0].hasInitialFolder) << "an empty initial folder is not given";
  EXPECT_EQ(ui.Pickers()[1].flags & 0x6u, 0x6u);
  EXPECT_EQ(ui.Pickers()[1].initialFolder, "/out");
  EXPECT_EQ(ui.Pickers()[2].flags & 0x1004u, 0x1004u);
}

TEST_F(PickerTest, FolderPicker) {
  {
    Sandboxed(false);
    testing_support::ScriptedUi ui;
    ui.AnswerPick({"/work/in"});
    CSandboxFolderDialog dialog(nullptr);
    dialog.m_ofn.lpstrTitle = "Select Folder";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFolderPath(), "/work/in");
    EXPECT_EQ(ui.Pickers().at(0).origin, VuiOriginClassLibrary);
    EXPECT_EQ(ui.Pickers().at(0).title, "Select Folder");
    EXPECT_TRUE(Checkpoints().empty());
  }
  ResetProcessState();
  Sandboxed(true);
  testing_support::ScriptedUi ui;
  ui.AnswerPick({HostNativePath("/C/Work/In")}).AnswerPickCancel().AnswerPickFail();
  CSandboxFolderDialog picked(nullptr);
  picked.m_ofn.lpstrTitle = "Select Folder";
  ASSERT_EQ(picked.DoModal(), IDOK);
  EXPECT_EQ(picked.GetFolderPath(), HostNativePath("/C/Work/In"));
  EXPECT_EQ(ui.Pickers().at(0).origin, VuiOriginHost);
  EXPECT_EQ(ui.Pickers().at(0).kind, VuiPickFolder);
  EXPECT_EQ(ui.Pickers().at(0).title, "Select Folder");
  EXPECT_EQ(ui.Pickers().at(0).flags, 1u);
  CSandboxFolderDialog cancelled(nullptr);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetFolderPath(), "");
  CSandboxFolderDialog raised(nullptr);
  EXPECT_EQ(raised.DoModal(), IDCANCEL);
  EXPECT_FALSE(ui.Pickers().at(1).hasTitle) << "a null title made a host text";
  EXPECT_EQ(Checkpoints(), (Trail{"CSandboxFolderDialog::DoModal", "sandboxpick::PickFolder", "pick: ok",
                                  "CSandboxFolderDialog::DoModal", "sandboxpick::PickFolder",
                                  "pick: cancelled (or Acrobat declined)", "CSandboxFolderDialog::DoModal",
                                  "sandboxpick::PickFolder", "pick: RAISED - Acrobat exception"}));
}

TEST_F(PickerTest, FilterListCases) {
  struct Case {
    const char* filter;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  const std::string forty(40, 'e');
  const Case cases[] = {
      {"PDF Files (*.pdf)|*.pdf||", {{"PDF Files (*.pdf)", {"pdf"}}}},
      {"Images|*.png; *.jpg|All|*.*||", {{"Images", {"png", "jpg"}}, {"All", {""}}}},
      {nullptr, {}},
      {"", {}},
      {"Description only", {}},
      {"Description|", {}},
      {"|*.a|B|*.b||", {{"B", {"b"}}}},
      {"T|;;*.txt;;|", {{"T", {"txt"}}}},
      {"S|*|", {{"S", {""}}}},
      {"R|readme|", {{"R", {"readme"}}}},
      {"E|;;|F|*.f|", {{"F", {"f"}}}},
      {"Unpaired|*.u|Last", {{"Unpaired", {"u"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter != nullptr ? c.filter : "(null)");
    FilterList list(c.filter);
    ASSERT_EQ(list.Count(), c.expected.size());
    EXPECT_EQ(list.Filters() == nullptr, c.expected.empty());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_STREQ(ASTextGetEncodedText(list.Description(i), kASTextEightBit), c.expected[i].first.c_str());
      AVFileFilterRec* record = list.Filters()[i];
      ASSERT_EQ(record->numFileDescs, c.expected[i].second.size());
      for (std::size_t d = 0; d < c.expected[i].second.size(); ++d) {
        EXPECT_EQ(record->fileDescs[d].extension, c.expected[i].second[d]);
        EXPECT_EQ(record->fileDescs[d].macFileType, 0u);
      }
    }
  }
  FilterList longExtension(("Long|*." + forty + "|").c_str());
  EXPECT_EQ(std::string(longExtension.Filters()[0]->fileDescs[0].extension), forty.substr(0, 31));
}

TEST_F(PickerTest, DeviceIndependentPathsBecomeWindowsPaths) {
  const std::pair<const char*, std::string> cases[] = {
      {"/C/Users/me/report.csv", "C:\\Users\\me\\report.csv"},
      {"/C/Docs/x.pdf", "C:\\Docs\\x.pdf"},
      {"/C/", "\\C\\"},
      {"/C", "\\C"},
      {"//server/share/a.pdf", "\\\\server\\share\\a.pdf"},
      {"relative/a.pdf", "relative\\a.pdf"},
      {"", ""},
      {nullptr, ""},
  };
  for (const auto& [di, windows] : cases) {
    EXPECT_EQ(DIPathToWindowsPath(di), windows) << (di != nullptr ? di : "(null)");
  }
}

TEST_F(PickerTest, HostTextsAndPathConversionThroughTheHost) {
  EXPECT_EQ(MakeHostText(nullptr), nullptr);
  EXPECT_EQ(MakeHostText(""), nullptr);
  ASText text = MakeHostText("Title");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(ASTextGetEncodedText(text, kASTextEightBit), "Title");
  ASTextDestroy(text);
  const std::string native = HostNativePath("/C/Docs/x.pdf");
  ASPathName path = ASFileSysCreatePathName(nullptr, ASAtomFromString("Cstring"), native.c_str(), nullptr);
  EXPECT_EQ(PathToWindowsString(ASGetDefaultFileSys(), path), "C:\\Docs\\x.pdf");
  ASFileSysReleasePath(nullptr, path);
  // A path object the host does not know raises inside: the result is empty.
  EXPECT_EQ(PathToWindowsString(nullptr, reinterpret_cast<ASPathName>(&text)), "");
}

}  // namespace
}  // namespace sandboxpick
