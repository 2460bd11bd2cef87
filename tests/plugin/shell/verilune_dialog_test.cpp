// The main dialog opened from a test as the menu command opens it, with its
// settings in a real registry store (the POSIX store, or Wine's registry),
// the stand-in host's tables and the scripted UI driver.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/app_for_testing.h"
#include "plugin/pickers/sandbox_diag_for_testing.h"
#include "plugin/sandbox/ansi_text.h"
#include "plugin/sandbox/broker_client_for_testing.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/sandbox_env.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "plugin/shell/verilune_dialog.h"
#include "tests/support/host_session.h"
#include "tests/support/memory_pdf_model.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scripted_ui.h"

namespace {

// As the module's application object: the registry key word set in the
// constructor, before the application has a name.
class TestApp : public CWinApp {
 public:
  TestApp() { SetRegistryKey("Vantrel"); }
};
TestApp theApp;

constexpr char kActiveDoc[] = "/docs/active.pdf";
constexpr int kRadios[] = {IDC_RADIO_FILE, IDC_RADIO_FOLDER, IDC_RADIO_CURRENT_PDF};

std::string Narrow(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

class VeriluneDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    sandboxenv::testing::SetTokenState(sandboxenv::NotLow);
    model_.Add(kActiveDoc, std::make_shared<fixtures::MemoryDocument>(
                               fixtures::MemoryDocument{fixtures::Catalog(nullptr), std::nullopt, false}));
    session_ = std::make_unique<fixtures::HostSession>(model_);
    ASSERT_TRUE(session_->ready());
    UseModule(module_ + ".api");
  }

  void TearDown() override {
    session_.reset();
    ui::testing::RenameModule(nullptr);
    ResetProcessState();
    testing_support::RemoveRawTree(0, sandboxbroker::AnsiToWide("Software\\Vantrel\\" + module_ + ".INI"));
  }

  static void ResetProcessState() {
    sandboxenv::testing::Reset();
    sandboxbroker::testing::Reset();
    sandboxdiag::testing::Reset();
  }

  // The module file is `fileName`; the settings key follows it.
  void UseModule(const std::string& fileName) {
    ui::testing::RenameModule(("/opt/host/plug_ins/" + fileName).c_str());
  }

  std::string Key() const { return "Software\\Vantrel\\" + module_ + ".INI\\Verilune"; }
  std::u16string WideKey() const { return sandboxbroker::AnsiToWide(Key()); }

  void Store(const std::string& name, const std::string& text) {
    ASSERT_TRUE(sandboxbroker::RegWriteString(Key(), name, text));
  }
  void Store(const std::u16string& name, uint32_t value) {
    ASSERT_TRUE(sandboxbroker::RegWriteDword(WideKey(), name, value));
  }

  bool KeyExists() {
    uint32_t type = 0;
    std::string bytes;
    // Any of the six values tells; none of them means nothing was written.
    for (const char16_t* name : {u"FilePath", u"FolderPath", u"IncludeSubfolders", u"OpenInExcel",
                                 u"ShowInAlert", u"SelectedOption"}) {
      if (testing_support::GetRawValue(0, WideKey(), name, &type, &bytes)) return true;
    }
    return false;
  }

  void OpenActiveDoc() { ASSERT_TRUE(session_->server().OpenActiveDocument(kActiveDoc)); }

  // The source radios as shown: which of File, Folder, Current PDF is checked.
  std::vector<bool> Radios(const testing_support::ShownDialog& shown) const {
    std::vector<bool> checked;
    for (int id : kRadios) checked.push_back(shown.Control(id).checked);
    return checked;
  }

  testing_support::RegistrySandbox registry_;
  const std::string module_ = "VeriluneTest-" + Narrow(testing_support::RandomHex8());
  fixtures::MemoryPdfModel model_;
  std::unique_ptr<fixtures::HostSession> session_;
};

TEST_F(VeriluneDialogTest, OpensWithTemplate101AndTheDefaultsOnFirstUse) {
  testing_support::ScriptedUi ui;
  ui.Escape();
  CVeriluneDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(ui.Steps().size(), 1u);
  const testing_support::ShownDialog& shown = ui.Steps()[0];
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
    testing_support::RemoveRawTree(0, WideKey());
    if (c.saved >= 0) Store(u"SelectedOption", static_cast<uint32_t>(c.saved));
    if (c.filePath != nullptr) Store("FilePath", c.filePath);
    if (c.activeDoc) {
      OpenActiveDoc();
    } else {
      session_->server().CloseActiveDocument();
    }
    testing_support::ScriptedUi ui;
    ui.Escape();
    CVeriluneDialog dialog;
    dialog.DoModal();
    ASSERT_EQ(ui.Steps().size(), 1u);
    EXPECT_EQ(Radios(ui.Steps()[0]), c.radios);
    EXPECT_EQ(ui.Steps()[0].Control(IDC_RADIO_CURRENT_PDF).enabled, c.activeDoc);
  }
}

TEST_F(VeriluneDialogTest, SavedFolderWithBothBoxesOpensOnTheFolder) {
  Store(u"SelectedOption", SourceOption::Folder);
  Store(u"IncludeSubfolders", 1);
  Store(u"OpenInExcel", 1);
  Store("FolderPath", "C:\\Work\\In");
  testing_support::ScriptedUi ui;
  ui.Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  const testing_support::ShownDialog& shown = ui.Steps().at(0);
  EXPECT_EQ(Radios(shown), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(shown.Control(IDC_CHECK_SUBFOLDERS).checked);
  EXPECT_TRUE(shown.Control(IDC_CHECK_OPEN_EXCEL).checked);
  EXPECT_EQ(shown.Control(IDC_EDIT_FOLDER).text, "C:\\Work\\In");
  for (int id : {IDC_EDIT_FOLDER, IDC_BROWSE_FOLDER, IDC_CHECK_SUBFOLDERS}) {
    EXPECT_TRUE(shown.Control(id).enabled) << id;
  }
  for (int id : {IDC_EDIT_FILE, IDC_BROWSE_FILE, IDC_CHECK_SHOW_ALERT})
    EXPECT_FALSE(shown.Control(id).enabled) << id;
}

TEST_F(VeriluneDialogTest, RadiosSwitchTheEnabledControlsAndKeepValues) {
  testing_support::ScriptedUi ui;
  ui.Click(IDC_RADIO_FOLDER).Click(IDC_RADIO_FILE).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(ui.Steps().size(), 3u);
  const testing_support::ShownDialog& folder = ui.Steps()[1];
  EXPECT_EQ(Radios(folder), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(folder.Control(IDC_EDIT_FILE).enabled);
  EXPECT_FALSE(folder.Control(IDC_BROWSE_FILE).enabled);
  EXPECT_FALSE(folder.Control(IDC_CHECK_SHOW_ALERT).enabled);
  EXPECT_TRUE(folder.Control(IDC_CHECK_SHOW_ALERT).checked) << "disabling changed the check state";
  EXPECT_TRUE(folder.Control(IDC_EDIT_FOLDER).enabled);
  const testing_support::ShownDialog& file = ui.Steps()[2];
  EXPECT_EQ(Radios(file), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(file.Control(IDC_CHECK_SHOW_ALERT).enabled);
  EXPECT_FALSE(file.Control(IDC_EDIT_FOLDER).enabled);
}

TEST_F(VeriluneDialogTest, ADocumentOpenedWhileOpenDoesNotEnableCurrentPdf) {
  testing_support::ScriptedUi ui;
  ui.Then([this] { OpenActiveDoc(); }).Click(IDC_RADIO_CURRENT_PDF).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  EXPECT_FALSE(ui.Control(IDC_RADIO_CURRENT_PDF).enabled);
  EXPECT_EQ(dialog.m_selectedOption, SourceOption::File);
  // Opened again, the dialog offers it.
  testing_support::ScriptedUi again;
  again.Escape();
  CVeriluneDialog second;
  second.DoModal();
  EXPECT_TRUE(again.Control(IDC_RADIO_CURRENT_PDF).enabled);
}

TEST_F(VeriluneDialogTest, CancellingAfterChangesWritesNothing) {
  for (int end : {0, 1, 2}) {
    SCOPED_TRACE(end);
    testing_support::ScriptedUi ui;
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
      {u"FilePath", testing_support::kRegSz},
      {u"FolderPath", testing_support::kRegSz},
      {u"IncludeSubfolders", testing_support::kRegDword},
      {u"OpenInExcel", testing_support::kRegDword},
      {u"ShowInAlert", testing_support::kRegDword},
      {u"SelectedOption", testing_support::kRegDword},
  };
  for (const auto& [name, type] : types) {
    uint32_t stored = 0;
    std::string bytes;
    ASSERT_TRUE(testing_support::GetRawValue(0, WideKey(), name, &stored, &bytes)) << Narrow(name);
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
    const std::u16string key = sandboxbroker::AnsiToWide(c.key);
    testing_support::RemoveRawTree(0, key);
    CVeriluneDialog dialog;
    dialog.m_folderPath = "C:\\" + c.file;
    dialog.SaveSettings();
    uint32_t type = 0;
    std::string bytes;
    EXPECT_TRUE(testing_support::GetRawValue(0, key, u"SelectedOption", &type, &bytes));
    CVeriluneDialog loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.m_folderPath, "C:\\" + c.file);
    if (c.file == "VANTVerilune.api") testing_support::RemoveRawTree(0, key);
  }
}

TEST_F(VeriluneDialogTest, BrowseFileTakesThePickedPathAndKeepsTheSource) {
  testing_support::ScriptedUi ui;
  ui.Click(IDC_BROWSE_FILE).Click(IDC_BROWSE_FILE).Escape();
  ui.AnswerPick({"C:\\In\\picked.pdf"}).AnswerPickCancel();
  CVeriluneDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(ui.Pickers().size(), 2u);
  const testing_support::ShownPicker& picker = ui.Pickers()[0];
  EXPECT_EQ(picker.kind, VuiPickOpen);
  EXPECT_EQ(picker.origin, VuiOriginClassLibrary);
  EXPECT_EQ(picker.defaultExtension, "pdf");
  EXPECT_EQ(picker.filter, "PDF Files (*.pdf)|*.pdf||");
  EXPECT_EQ(picker.flags & 0x1004u, 0x1004u);
  EXPECT_EQ(dialog.m_filePath, "C:\\In\\picked.pdf");
  EXPECT_EQ(ui.Control(IDC_EDIT_FILE).text, "C:\\In\\picked.pdf") << "a cancelled pick changed the path";
  EXPECT_EQ(dialog.m_selectedOption, SourceOption::File);
}

TEST_F(VeriluneDialogTest, BrowseFolderAsksWithItsTitle) {
  Store(u"SelectedOption", SourceOption::Folder);
  testing_support::ScriptedUi ui;
  ui.Click(IDC_BROWSE_FOLDER).Click(IDC_BROWSE_FOLDER).Escape();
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
  testing_support::ScriptedUi ui;
  for (const auto& tip : tips) ui.Hover(tip.first);
  ui.Hover(IDC_PROGRESS).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(ui.Tips().size(), std::size(tips));
  for (std::size_t i = 0; i < std::size(tips); ++i) {
    EXPECT_EQ(ui.Tips()[i].controlId, tips[i].first);
    EXPECT_EQ(ui.Tips()[i].text, tips[i].second);
  }
  EXPECT_EQ(dialog.m_toolTip.GetToolCount(), 12);
  EXPECT_EQ(dialog.m_toolTip.GetMaxTipWidth(), 300);
  EXPECT_TRUE(dialog.m_toolTip.IsActive());
}

}  // namespace
