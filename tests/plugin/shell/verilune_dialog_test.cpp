// The main dialog: opening, enabling, radios, browsing, tooltips and the
// settings, with a real registry store.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/confine/broker_launcher.h"
#include "platform/ansi_text.h"
#include "plugin/sandbox/broker_client.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/sandbox_env.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/plugin/shell/verilune_dialog_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_temp_folder.h"

namespace testing_support {
namespace {

// First use: nothing stored and no document. Escape is the only scripted step, so exactly one
// shown state is recorded.
TEST_F(VeriluneDialogTest, OpensWithTemplate101AndTheDefaultsOnFirstUse) {
  ScriptedUi ui;
  ui.Escape();
  CVeriluneDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(ui.Steps().size(), 1u);
  const ShownDialog& shown = ui.Steps()[0];
  EXPECT_EQ(shown.templateId, 101);
  EXPECT_EQ(shown.caption, "Verilune");
  EXPECT_EQ(Radios(shown), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(shown.Control(IDC_EDIT_FILE).text, "");
  EXPECT_EQ(shown.Control(IDC_EDIT_FOLDER).text, "");
  EXPECT_FALSE(shown.Control(IDC_CHECK_SUBFOLDERS).checked);
  EXPECT_FALSE(shown.Control(IDC_CHECK_OPEN_EXCEL).checked);
  EXPECT_TRUE(shown.Control(IDC_CHECK_SHOW_ALERT).checked);
  EXPECT_FALSE(shown.Control(IDC_PROGRESS).visible);
  EXPECT_FALSE(shown.Control(IDC_STATUS).visible);
  // File: its field and button, and the alert box; no document: no Current PDF.
  const std::pair<int, bool> enabled[] = {
      {IDC_RADIO_CURRENT_PDF, false}, {IDC_RADIO_FILE, true},        {IDC_RADIO_FOLDER, true},
      {IDC_EDIT_FILE, true},          {IDC_BROWSE_FILE, true},       {IDC_EDIT_FOLDER, false},
      {IDC_BROWSE_FOLDER, false},     {IDC_CHECK_SUBFOLDERS, false}, {IDC_CHECK_SHOW_ALERT, true},
      {IDC_CHECK_OPEN_EXCEL, true},   {IDC_BUTTON_RUN, true},        {IDCANCEL, true},
      {IDC_BUTTON_HELP, true},
  };
  for (const auto& [id, on] : enabled) EXPECT_EQ(shown.Control(id).enabled, on) << "control " << id;
  EXPECT_EQ(dialog.m_selectedOption, SourceOption::File);
  EXPECT_EQ(dialog.m_hasActiveDoc, 0);
  // Opening and then cancelling must leave the key with no values.
  EXPECT_FALSE(KeyExists()) << "opening and cancelling wrote settings";
}

TEST_F(VeriluneDialogTest, AdjustsTheSavedSourceToTheActiveDocument) {
  struct Case {
    const char* name;
    int32_t saved;  // -1: nothing saved
    const char* filePath;
    bool activeDoc;
    std::vector<bool> radios;  // File, Folder, Current PDF
  };
  // Traces: Current PDF saved with no document falls back to File. File with an empty path and a
  // document moves to Current PDF. File with a path stays File. 5 matches no radio, so none is
  // checked.
  const Case cases[] = {
      {"Current PDF saved, no document: File", SourceOption::CurrentPdf, "", false, {true, false, false}},
      {"File with empty path, document: Current PDF", SourceOption::File, "", true, {false, false, true}},
      {"first use, document: Current PDF", -1, nullptr, true, {false, false, true}},
      {"File with a path, document: File", SourceOption::File, "C:\\in\\a.pdf", true, {true, false, false}},
      {"Folder, document: Folder", SourceOption::Folder, "", true, {false, true, false}},
      {"Current PDF, document: Current PDF", SourceOption::CurrentPdf, "", true, {false, false, true}},
      {"5 saved: no radio", 5, "", false, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the key before each case so values saved by an earlier case do not carry over.
    RemoveRawTree(0, WideKey());
    if (c.saved >= 0) Store(u"SelectedOption", static_cast<uint32_t>(c.saved));
    if (c.filePath != nullptr) Store("FilePath", c.filePath);
    if (c.activeDoc) {
      OpenActiveDoc();
    } else {
      // An earlier case may have opened the document, so it is closed explicitly.
      session_->server().CloseActiveDocument();
    }
    ScriptedUi ui;
    ui.Escape();
    CVeriluneDialog dialog;
    dialog.DoModal();
    ASSERT_EQ(ui.Steps().size(), 1u);
    EXPECT_EQ(Radios(ui.Steps()[0]), c.radios);
    EXPECT_EQ(ui.Steps()[0].Control(IDC_RADIO_CURRENT_PDF).enabled, c.activeDoc);
  }
}

TEST_F(VeriluneDialogTest, AnAdjustedSourceIsWhatTheNextSaveStores) {
  // No document is open, so the saved Current PDF is moved to File when the dialog opens, and that
  // moved value is what gets saved.
  Store(u"SelectedOption", SourceOption::CurrentPdf);
  ScriptedUi ui;
  CVeriluneDialog dialog;
  // What a run does at its end, while the dialog is open.
  ui.Then([&dialog] { dialog.SaveSettings(); }).Escape();
  dialog.DoModal();
  // 9 is a sentinel: a read that leaves stored unchanged fails the comparison.
  uint32_t stored = 9;
  ASSERT_TRUE(sandboxbroker::RegReadDword(WideKey(), u"SelectedOption", stored));
  EXPECT_EQ(stored, static_cast<uint32_t>(SourceOption::File));
}

TEST_F(VeriluneDialogTest, SavedFolderWithBothBoxesOpensOnTheFolder) {
  Store(u"SelectedOption", SourceOption::Folder);
  Store(u"IncludeSubfolders", 1);
  Store(u"OpenInExcel", 1);
  Store("FolderPath", "C:\\Work\\In");
  ScriptedUi ui;
  ui.Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  const ShownDialog& shown = ui.Steps().at(0);
  EXPECT_EQ(Radios(shown), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(shown.Control(IDC_CHECK_SUBFOLDERS).checked);
  EXPECT_TRUE(shown.Control(IDC_CHECK_OPEN_EXCEL).checked);
  EXPECT_EQ(shown.Control(IDC_EDIT_FOLDER).text, "C:\\Work\\In");
  for (int id : {IDC_EDIT_FOLDER, IDC_BROWSE_FOLDER, IDC_CHECK_SUBFOLDERS}) {
    EXPECT_TRUE(shown.Control(id).enabled) << id;
  }
  // The alert box is disabled under Folder, as well as the file controls.
  for (int id : {IDC_EDIT_FILE, IDC_BROWSE_FILE, IDC_CHECK_SHOW_ALERT})
    EXPECT_FALSE(shown.Control(id).enabled) << id;
}

TEST_F(VeriluneDialogTest, RadiosSwitchTheEnabledControlsAndKeepValues) {
  ScriptedUi ui;
  ui.Click(IDC_RADIO_FOLDER).Click(IDC_RADIO_FILE).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  // Step 0 is the state when the dialog opens; steps 1 and 2 follow the Folder and File clicks.
  ASSERT_EQ(ui.Steps().size(), 3u);
  const ShownDialog& folder = ui.Steps()[1];
  EXPECT_EQ(Radios(folder), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(folder.Control(IDC_EDIT_FILE).enabled);
  EXPECT_FALSE(folder.Control(IDC_BROWSE_FILE).enabled);
  EXPECT_FALSE(folder.Control(IDC_CHECK_SHOW_ALERT).enabled);
  EXPECT_TRUE(folder.Control(IDC_CHECK_SHOW_ALERT).checked) << "disabling changed the check state";
  EXPECT_TRUE(folder.Control(IDC_EDIT_FOLDER).enabled);
  const ShownDialog& file = ui.Steps()[2];
  EXPECT_EQ(Radios(file), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(file.Control(IDC_CHECK_SHOW_ALERT).enabled);
  EXPECT_FALSE(file.Control(IDC_EDIT_FOLDER).enabled);
}

TEST_F(VeriluneDialogTest, ADocumentOpenedWhileOpenDoesNotEnableCurrentPdf) {
  ScriptedUi ui;
  // The document opens after the dialog is shown. Current PDF stays disabled, and the click on it
  // leaves the option at File.
  ui.Then([this] { OpenActiveDoc(); }).Click(IDC_RADIO_CURRENT_PDF).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  EXPECT_FALSE(ui.Control(IDC_RADIO_CURRENT_PDF).enabled);
  EXPECT_EQ(dialog.m_selectedOption, SourceOption::File);
  // Opened again, the dialog offers it.
  ScriptedUi again;
  again.Escape();
  CVeriluneDialog second;
  second.DoModal();
  EXPECT_TRUE(again.Control(IDC_RADIO_CURRENT_PDF).enabled);
}

TEST_F(VeriluneDialogTest, CancellingAfterChangesWritesNothing) {
  // Covers three ways to cancel: the Cancel button, Escape and closing. UnusedSteps of 0 shows
  // that every typed change ran before the dialog closed.
  for (int end : {0, 1, 2}) {
    SCOPED_TRACE(end);
    ScriptedUi ui;
    ui.Click(IDC_RADIO_FOLDER).Type(IDC_EDIT_FOLDER, "C:\\Elsewhere").Check(IDC_CHECK_SUBFOLDERS, true);
    if (end == 0) ui.Click(IDCANCEL);
    if (end == 1) ui.Escape();
    if (end == 2) ui.Close();
    CVeriluneDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ui.UnusedSteps(), 0u);
    EXPECT_FALSE(KeyExists());
  }
}

// Paths are stored as strings and the four flags as DWORDs; the values are then loaded back into a
// second dialog.
TEST_F(VeriluneDialogTest, SettingsRoundTripWithTheirTypes) {
  CVeriluneDialog saved;
  saved.m_filePath = "C:\\In\\a.pdf";
  saved.m_folderPath = "C:\\In";
  saved.m_includeSubfolders = 1;
  saved.m_openInExcel = 1;
  saved.m_showInAlert = 0;
  saved.m_selectedOption = SourceOption::Folder;
  saved.SaveSettings();

  const std::pair<const char16_t*, uint32_t> types[] = {
      {u"FilePath", kRegSz},       {u"FolderPath", kRegSz},     {u"IncludeSubfolders", kRegDword},
      {u"OpenInExcel", kRegDword}, {u"ShowInAlert", kRegDword}, {u"SelectedOption", kRegDword},
  };
  for (const auto& [name, type] : types) {
    uint32_t stored = 0;
    std::string bytes;
    ASSERT_TRUE(GetRawValue(0, WideKey(), name, &stored, &bytes)) << Narrow(name);
    EXPECT_EQ(stored, type) << Narrow(name);
  }

  CVeriluneDialog loaded;
  loaded.LoadSettings();
  EXPECT_EQ(loaded.m_filePath, "C:\\In\\a.pdf");
  EXPECT_EQ(loaded.m_folderPath, "C:\\In");
  EXPECT_EQ(loaded.m_includeSubfolders, 1);
  EXPECT_EQ(loaded.m_openInExcel, 1);
  EXPECT_EQ(loaded.m_showInAlert, 0);
  EXPECT_EQ(loaded.m_selectedOption, SourceOption::Folder);
}

// A DWORD stored under FilePath loads as empty text. 5 loads unchanged. IncludeSubfolders was
// never stored, so it stays 0.
TEST_F(VeriluneDialogTest, ValuesOfTheWrongTypeOrRangeLoadAsTheyAre) {
  Store(u"FilePath", 7);  // a number where text belongs
  Store("FolderPath", "C:\\Kept");
  Store(u"SelectedOption", 5);
  Store(u"ShowInAlert", 0);
  CVeriluneDialog dialog;
  dialog.LoadSettings();
  EXPECT_EQ(dialog.m_filePath, "");
  EXPECT_EQ(dialog.m_folderPath, "C:\\Kept");
  EXPECT_EQ(dialog.m_selectedOption, 5);
  EXPECT_EQ(dialog.m_showInAlert, 0);
  EXPECT_EQ(dialog.m_includeSubfolders, 0);
}

TEST_F(VeriluneDialogTest, TheKeyFollowsTheModuleFileName) {
  struct Case {
    std::string file;
    std::string key;
  };
  const Case cases[] = {
      {module_ + ".api", "Software\\Vantrel\\" + module_ + ".INI\\Verilune"},
      {"VANTVerilune.api", "Software\\Vantrel\\VANTVerilune.INI\\Verilune"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UseModule(c.file);
    const std::u16string key = platform::AnsiToWide(c.key);
    RemoveRawTree(0, key);
    CVeriluneDialog dialog;
    // Each case stores a different folder path, so loading shows which key was read.
    dialog.m_folderPath = "C:\\" + c.file;
    dialog.SaveSettings();
    uint32_t type = 0;
    std::string bytes;
    EXPECT_TRUE(GetRawValue(0, key, u"SelectedOption", &type, &bytes));
    CVeriluneDialog loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.m_folderPath, "C:\\" + c.file);
    // Only the fixed-name key is removed here; TearDown removes the other one.
    if (c.file == "VANTVerilune.api") RemoveRawTree(0, key);
  }
}

TEST_F(VeriluneDialogTest, BrowseFileTakesThePickedPathAndKeepsTheSource) {
  ScriptedUi ui;
  ui.Click(IDC_BROWSE_FILE).Click(IDC_BROWSE_FILE).Escape();
  // The first pick returns a path and the second is cancelled, so the path from the first pick
  // must stay.
  ui.AnswerPick({"C:\\In\\picked.pdf"}).AnswerPickCancel();
  CVeriluneDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(ui.Pickers().size(), 2u);
  const ShownPicker& picker = ui.Pickers()[0];
  EXPECT_EQ(picker.kind, VuiPickOpen);
  EXPECT_EQ(picker.origin, VuiOriginClassLibrary);
  EXPECT_EQ(picker.defaultExtension, "pdf");
  EXPECT_EQ(picker.filter, "PDF Files (*.pdf)|*.pdf||");
  // Only these two flag bits are required; other bits may vary.
  EXPECT_EQ(picker.flags & 0x1004u, 0x1004u);
  EXPECT_EQ(dialog.m_filePath, "C:\\In\\picked.pdf");
  EXPECT_EQ(ui.Control(IDC_EDIT_FILE).text, "C:\\In\\picked.pdf") << "a cancelled pick changed the path";
  EXPECT_EQ(dialog.m_selectedOption, SourceOption::File);
}

TEST_F(VeriluneDialogTest, BrowseFolderAsksWithItsTitle) {
  Store(u"SelectedOption", SourceOption::Folder);
  ScriptedUi ui;
  ui.Click(IDC_BROWSE_FOLDER).Click(IDC_BROWSE_FOLDER).Escape();
  // The second pick fails, and the folder path from the first pick must stay.
  ui.AnswerPick({"C:\\Work\\In"}).AnswerPickFail();
  CVeriluneDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(ui.Pickers().size(), 2u);
  EXPECT_EQ(ui.Pickers()[0].kind, VuiPickFolder);
  EXPECT_EQ(ui.Pickers()[0].title, "Select Folder");
  EXPECT_EQ(dialog.m_folderPath, "C:\\Work\\In");
  EXPECT_EQ(ui.Control(IDC_EDIT_FOLDER).text, "C:\\Work\\In");
}

TEST_F(VeriluneDialogTest, EveryControlOfTheTableHasItsTooltip) {
  const std::pair<int, const char*> tips[] = {
      {110, "Check the PDF currently open in Acrobat"},
      {102, "Select a single PDF file to check"},
      {103, "Process all PDF files in a folder"},
      {104, "Path to the PDF file to check"},
      {105, "Browse for a PDF file"},
      {106, "Path to the folder containing PDF files"},
      {107, "Browse for a folder"},
      {108, "Include PDF files in all subfolders"},
      {112, "Display results in a message box instead of exporting to CSV (single file only)"},
      {111, "Automatically open the CSV file in Excel after export"},
      {109, "Verilune and export results"},
      {113, "Open the Verilune user guide"},
  };
  ScriptedUi ui;
  for (const auto& tip : tips) ui.Hover(tip.first);
  // Hovers in table order and then over the progress bar, which has no tip. So the tip count
  // equals the table size.
  ui.Hover(IDC_PROGRESS).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(ui.Tips().size(), std::size(tips));
  for (std::size_t i = 0; i < std::size(tips); ++i) {
    EXPECT_EQ(ui.Tips()[i].controlId, tips[i].first);
    EXPECT_EQ(ui.Tips()[i].text, tips[i].second);
  }
  // The tooltip holds one tool per table entry, 12 in all.
  EXPECT_EQ(dialog.m_toolTip.GetToolCount(), 12);
  EXPECT_EQ(dialog.m_toolTip.GetMaxTipWidth(), 300);
  EXPECT_TRUE(dialog.m_toolTip.IsActive());
}

TEST_F(VeriluneDialogTest, SandboxedTheSettingsGoThroughTheBroker) {
  ScopedTempFolder temp;
  server().SetSandboxed(true);
  int launches = 0;
  // Counts broker launches and starts the real broker program for each launch.
  server().SetBrokerLauncher([&launches](const std::u16string&) -> int64_t {
    ++launches;
    return host::LaunchBroker(ProgramPath("VantrelBroker"));
  });
  // A Low token plus Initialize makes the settings calls go through the broker. The first Store
  // launches it.
  sandboxenv::test_hooks::SetTokenState(sandboxenv::Low);
  sandboxenv::Initialize();
  Store(u"SelectedOption", SourceOption::Folder);
  Store("FolderPath", "C:\\Brokered");
  // Two writes need only one launch.
  ASSERT_EQ(launches, 1);

  ScriptedUi ui;
  ui.Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(ui.Steps().at(0).Control(IDC_EDIT_FOLDER).text, "C:\\Brokered");
  EXPECT_EQ(Radios(ui.Steps().at(0)), (std::vector<bool>{false, true, false}));
  dialog.m_filePath = "C:\\Saved.pdf";
  dialog.SaveSettings();
  std::string text;
  ASSERT_TRUE(sandboxbroker::RegReadString(Key(), "FilePath", text));
  EXPECT_EQ(text, "C:\\Saved.pdf");
  // The load and save of the dialog reuse the same broker connection, so the count stays at 1.
  EXPECT_EQ(launches, 1) << "one connection serves every call";
}

}  // namespace
}  // namespace testing_support
