// The dialog's Run path from end to end: the scripted user picks a source,
// presses Enter and answers the pickers; the test checks the messages, the
// CSV bytes, the progress shown, the counters and the saved settings.
#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "platform/ui/app_for_testing.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/plugin/shell/run_dialog_fixture.h"

namespace runtest {
namespace {

using fixtures::kPassword;
using fixtures::kPdfAOnly;
using fixtures::kTaggedOnly;
using fixtures::kTaggedUaA;
using fixtures::kUntagged;
using fixtures::WriteFixtureFile;

// A mixed folder: three PDF files by the extension rule (one needing
// a password), and four that are not.
class FolderRunTest : public RunDialogTest {
 protected:
  // The extension check ignores case, so a.PDF, b.pdf and c.Pdf count. d.pdfx, e.pdf.bak, the bare
  // .pdf and the folder f.pdf do not. g.pdf is reached only by a recursive walk.
  void SetUp() override {
    RunDialogTest::SetUp();
    WriteFixtureFile(data_ / "a.PDF", kTaggedUaA);
    WriteFixtureFile(data_ / "b.pdf", kUntagged);
    WriteFixtureFile(data_ / "c.Pdf", kPassword);
    for (const char* name : {"d.pdfx", "e.pdf.bak", ".pdf"}) WriteFixtureFile(data_ / name, kTaggedOnly);
    fs::create_directories(data_ / "f.pdf");
    WriteFixtureFile(data_ / "f.pdf" / "g.pdf", kPdfAOnly);
  }

  // The rows a flat walk writes: the listing order, the password file left out.
  std::string FlatRows() const {
    // c.Pdf needs a password, so it is counted and failed but gets no row.
    std::string rows;
    for (const fs::path& file : Listed(data_)) {
      const std::string name = file.filename().string();
      if (name == "a.PDF") rows += Row(file, kTaggedUaA);
      if (name == "b.pdf") rows += Row(file, kUntagged);
    }
    return rows;
  }

  // Every text the status line was given, in order.
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const auto& change : ui_.Changes()) {
      if (change.id != IDC_STATUS || change.text.empty()) continue;
      // Consecutive repeats are collapsed, so the same text set twice in a row shows once.
      if (texts.empty() || texts.back() != change.text) texts.push_back(change.text);
    }
    return texts;
  }
};

TEST_F(FolderRunTest, FlatRunWritesTheReportAndTheSummary) {
  ScriptFolder(data_, false);
  ui_.AnswerPick({CsvPath()});
  // Escape closes the dialog after the run, so DoModal answers IDCANCEL.
  EXPECT_EQ(RunDialog(), IDCANCEL);

  EXPECT_EQ(ReadFile(CsvPath()), kHeader + FlatRows());
  ASSERT_EQ(ui_.Pickers().size(), 1u);
  const auto& picker = ui_.Pickers()[0];
  EXPECT_EQ(picker.kind, VuiPickSave);
  EXPECT_EQ(picker.defaultExtension, "csv");
  EXPECT_EQ(picker.filter, "CSV Files (*.csv)|*.csv||");
  // The class library adds OFN_EXPLORER itself, as MFC does.
  EXPECT_EQ(picker.flags & ~0x80000u, 6u);
  EXPECT_EQ(picker.initialName, "");

  ASSERT_EQ(ui_.MessageBoxes().size(), 2u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "CSV export completed successfully!");
  EXPECT_EQ(ui_.MessageBoxes()[0].caption, kCsvCaption);
  EXPECT_EQ(ui_.MessageBoxes()[0].Icon(), kIconInformation);
  // a.PDF is tagged and is both PDF/UA and PDF/A, b.pdf is neither, and c.Pdf failed. This gives 3
  // processed, 1 tagged, 1 UA, 1 A and 1 failed.
  EXPECT_EQ(ui_.MessageBoxes()[1].text, Summary(3, 1, 1, 1, 1));
  EXPECT_EQ(ui_.MessageBoxes()[1].caption, AppTitle());
  // The summary uses the application title and the exclamation icon. The success box uses the CSV
  // caption and the information icon.
  EXPECT_EQ(ui_.MessageBoxes()[1].Icon(), kIconExclamation);

  EXPECT_EQ(dialog_.m_totalFiles, 3);
  EXPECT_EQ(dialog_.m_processedFiles, 3);
  // The password file is among the three processed and is the one failure.
  EXPECT_EQ(dialog_.m_failedCount, 1);
  EXPECT_FALSE(dialog_.m_busy);
  // Sources are saved as numbers: a file is 0, a folder is 1 and the active document is 2.
  EXPECT_EQ(SavedNumber("SelectedOption"), 1u);
  EXPECT_EQ(SavedText("FolderPath"), data_.string());
  EXPECT_EQ(SavedNumber("IncludeSubfolders"), 0u);
}

TEST_F(FolderRunTest, ProgressIsShownPerFileAndHiddenAfterwards) {
  ScriptFolder(data_, false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();

  // The generic text comes first, then one text per file, numbered against the total of 3.
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Processing...", "Processing 1 of 3...",
                                                     "Processing 2 of 3...", "Processing 3 of 3..."}));
  std::vector<int32_t> positions;
  bool runDisabled = false;
  int32_t rangeHigh = -1;
  for (const auto& change : ui_.Changes()) {
    if (change.id == IDC_PROGRESS) {
      rangeHigh = change.rangeHigh;
      if (positions.empty() || positions.back() != change.position) positions.push_back(change.position);
    }
    if (change.id == IDC_BUTTON_RUN && !change.enabled) runDisabled = true;
  }
  EXPECT_EQ(rangeHigh, 3);
  // The bar is set to a range of 3 and moves from 0 through each finished file.
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(runDisabled) << "Export/Check stays enabled during the batch";
  // One pump per processed PDF file, none per other entry.
  EXPECT_EQ(ui_.Pumps(), 3);
  EXPECT_FALSE(ui_.Control(IDC_PROGRESS).visible);
  EXPECT_FALSE(ui_.Control(IDC_STATUS).visible);
  EXPECT_TRUE(ui_.Control(IDC_BUTTON_RUN).enabled);
}

// The walk enters the folder f.pdf, adding g.pdf as PDF/A-1b. The total becomes 4, and PDF/A rises
// to 2 with a.PDF.
TEST_F(FolderRunTest, RecursiveRunTakesTheSubfolderNamedLikeAPdf) {
  ScriptFolder(data_, true);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(dialog_.m_totalFiles, 4);
  ASSERT_EQ(ui_.MessageBoxes().size(), 2u);
  EXPECT_EQ(ui_.MessageBoxes()[1].text, Summary(4, 1, 1, 2, 1));
  const std::string csv = ReadFile(CsvPath());
  EXPECT_NE(csv.find(Row(data_ / "f.pdf" / "g.pdf", kPdfAOnly)), std::string::npos) << csv;
  EXPECT_EQ(SavedNumber("IncludeSubfolders"), 1u);
}

TEST_F(FolderRunTest, ASecondEnterDuringTheBatchIsIgnored) {
  ScriptFolder(data_, false);
  // Enter arrives during the first pump and a click on Run during the second. A single picker and
  // two boxes show that neither started another run.
  ui_.DuringPump(1, VuiInput{VuiInputEnter, -1, 0, nullptr});
  ui_.DuringPump(2, VuiInput{VuiInputClick, IDC_BUTTON_RUN, 0, nullptr});
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(ui_.Pickers().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes().size(), 2u);
  EXPECT_EQ(ReadFile(CsvPath()), kHeader + FlatRows());
}

TEST_F(FolderRunTest, AFileThatVanishesMidRunIsPassedOver) {
  const std::vector<fs::path> listed = Listed(data_);
  ASSERT_EQ(listed.size(), 3u);
  const fs::path last = listed.back();
  // The hook runs before each open and removes the last listed file. By that file's turn it is
  // gone, so it is neither processed nor written, though the count made earlier still holds it.
  model_.BeforeOpen([&](const std::string&) {
    std::error_code ignored;
    fs::remove(last, ignored);
  });
  ScriptFolder(data_, false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(dialog_.m_totalFiles, 3);
  EXPECT_EQ(dialog_.m_processedFiles, 2);
  EXPECT_EQ(ReadFile(CsvPath()).find(last.filename().string()), std::string::npos);
}

// A path that names no folder is told before anything is counted, asked or
// written; like the other validation messages, it saves nothing.
TEST_F(FolderRunTest, APathThatIsNoFolderIsToldAndNothingIsAskedWrittenOrSaved) {
  // These are a missing folder, a file, and a path under a missing folder.
  const fs::path paths[] = {data_ / "missing", data_ / "b.pdf", data_ / "missing" / "deeper"};
  for (size_t i = 0; i < std::size(paths); ++i) {
    SCOPED_TRACE(paths[i].string());
    ScriptFolder(paths[i], true);
    RunDialog();
    // The boxes add up across the runs of one dialog, so index i is this run's box.
    ASSERT_EQ(ui_.MessageBoxes().size(), i + 1);
    EXPECT_EQ(ui_.MessageBoxes()[i].text, "The folder does not exist:\n" + paths[i].string());
    EXPECT_EQ(ui_.MessageBoxes()[i].caption, AppTitle());
    EXPECT_EQ(ui_.MessageBoxes()[i].Icon(), kIconExclamation);
  }
  EXPECT_TRUE(ui_.Pickers().empty());
  EXPECT_FALSE(fs::exists(CsvPath()));
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_FALSE(SavedNumber("SelectedOption").has_value());
  EXPECT_FALSE(SavedText("FolderPath").has_value());
}

TEST_F(FolderRunTest, CancelledPickerShowsNoSummaryAndStillSavesTheSettings) {
  ScriptFolder(data_, false);
  // The count happens before the picker, but a cancelled pick writes nothing and shows no box.
  ui_.AnswerPickCancel();
  RunDialog();
  EXPECT_EQ(dialog_.m_totalFiles, 3) << "the count runs before the picker";
  EXPECT_EQ(dialog_.m_processedFiles, 0);
  EXPECT_TRUE(ui_.MessageBoxes().empty());
  EXPECT_FALSE(fs::exists(CsvPath()));
  EXPECT_EQ(SavedNumber("SelectedOption"), 1u);
}

TEST_F(FolderRunTest, AReportThatCannotBeCreatedIsToldWithItsPathAndNoSummary) {
  // A folder where the file should be, and a folder that does not exist:
  // neither can be opened for writing, whoever runs the test.
  for (const fs::path& target : {out_, out_ / "missing" / "report.csv"}) {
    ui_.Click(IDC_RADIO_FOLDER).Type(IDC_EDIT_FOLDER, data_.string()).Enter();
    ui_.AnswerPick({target.string()});
  }
  ui_.Escape();
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 2u);
  const std::string expected[] = {out_.string(), (out_ / "missing" / "report.csv").string()};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ui_.MessageBoxes()[i].text, "The CSV file could not be created:\n" + expected[i] +
                                              "\nIt may be open in another application (e.g. Excel).");
    EXPECT_EQ(ui_.MessageBoxes()[i].caption, kCsvCaption);
    EXPECT_EQ(ui_.MessageBoxes()[i].Icon(), kIconError);
  }
  // The settings are saved even though the report could not be created.
  EXPECT_EQ(SavedText("FolderPath"), data_.string());
}

TEST_F(FolderRunTest, APathWithACommaIsQuoted) {
  // Quotes inside a field are covered by the row tests: Windows names cannot hold them.
  const fs::path odd = data_ / "a,b";
  fs::create_directories(odd);
  WriteFixtureFile(odd / "x.pdf", kTaggedOnly);
  ScriptFolder(odd, false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  // The path holds a comma, so the whole field is quoted.
  EXPECT_EQ(ReadFile(CsvPath()), kHeader + ("\"" + (odd / "x.pdf").string() + "\",Yes,No,No\r\n"));
}

TEST_F(FolderRunTest, AnEmptyFolderPathIsToldAndNothingIsSaved) {
  // The empty path is caught before the folder check. No picker opens and no setting is saved.
  ui_.Click(IDC_RADIO_FOLDER).Type(IDC_EDIT_FOLDER, "").Enter().Escape();
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "Please select a folder.");
  EXPECT_EQ(ui_.MessageBoxes()[0].caption, AppTitle());
  EXPECT_EQ(ui_.MessageBoxes()[0].Icon(), kIconExclamation);
  EXPECT_TRUE(ui_.Pickers().empty());
  EXPECT_FALSE(SavedNumber("SelectedOption").has_value());
}

class FileRunTest : public RunDialogTest {
 protected:
  // Writes a PDF/UA-1 and PDF/A-2b file, runs it with the alert on, and
  // checks the one message: the results under the path given.
  void ExpectAlertForIdentifiedFile(const fs::path& file) {
    WriteFixtureFile(file, kTaggedUaA);
    ScriptFile(file, true);
    RunDialog();
    ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        ui_.MessageBoxes()[0].text,
        "File: " + file.string() + "\nTagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: PDF/A-2b");
    EXPECT_EQ(ui_.MessageBoxes()[0].caption, AppTitle());
    EXPECT_EQ(ui_.MessageBoxes()[0].Icon(), kIconExclamation);
  }
};

TEST_F(FileRunTest, AlertShowsTheResultAndSavesTheSettings) {
  const fs::path file = data_ / "one.pdf";
  ExpectAlertForIdentifiedFile(file);
  EXPECT_TRUE(ui_.Pickers().empty());
  EXPECT_EQ(SavedText("FilePath"), file.string());
  EXPECT_EQ(SavedNumber("ShowInAlert"), 1u);
  EXPECT_EQ(SavedNumber("SelectedOption"), 0u);
}

// A missing file and a damaged one give the same message. Each run saves its path, so the last one
// is kept.
TEST_F(FileRunTest, AlertForAFileThatDoesNotOpenOrWhoseChecksFail) {
  WriteFixtureFile(data_ / "damaged.pdf", fixtures::kDamaged);
  for (const fs::path& file : {data_ / "missing.pdf", data_ / "damaged.pdf"}) {
    ui_.Click(IDC_RADIO_FILE).Type(IDC_EDIT_FILE, file.string()).Enter();
  }
  ui_.Escape();
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 2u);
  for (const auto& box : ui_.MessageBoxes()) EXPECT_EQ(box.text, "Failed to open or process the PDF.");
  EXPECT_EQ(SavedText("FilePath"), (data_ / "damaged.pdf").string());
  EXPECT_EQ(dialog_.m_processedFiles, 0) << "the alert leaves the counters alone";
}

TEST_F(FileRunTest, CsvHoldsExactlyTheHeaderAndTheRow) {
  const fs::path file = data_ / "one.pdf";
  WriteFixtureFile(file, kTaggedUaA);
  ScriptFile(file, false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(ReadFile(CsvPath()), std::string(kHeader) + file.string() + ",Yes,PDF/UA-1,PDF/A-2b\r\n");
  // A file run writes its one row and shows the success box, with no summary.
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u) << "no summary for one file";
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "CSV export completed successfully!");
  EXPECT_EQ(SavedNumber("ShowInAlert"), 0u);
}

TEST_F(FileRunTest, CsvForAMissingFileHoldsTheHeaderAndCountsIt) {
  ScriptFile(data_ / "missing.pdf", false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  // A missing file gets no row, yet it is counted as processed and failed, and the export still
  // reports success.
  EXPECT_EQ(ReadFile(CsvPath()), kHeader);
  EXPECT_EQ(dialog_.m_failedCount, 1);
  EXPECT_EQ(dialog_.m_processedFiles, 1);
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "CSV export completed successfully!");
}

TEST_F(FileRunTest, AnEmptyFilePathIsToldAndNothingIsSaved) {
  ui_.Click(IDC_RADIO_FILE).Type(IDC_EDIT_FILE, "").Enter().Escape();
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "Please select a PDF file.");
  EXPECT_FALSE(SavedNumber("SelectedOption").has_value());
}

TEST_F(FileRunTest, SandboxedRefusedOpenChecksATemporaryCopyAndDeletesIt) {
  // With a Low token and every path under data_ refused, the check runs on a temporary copy.
  // Opened holds the refused try first and the copy second.
  sandboxenv::test_hooks::SetTokenState(sandboxenv::Low);
  const std::string refused = data_.string();
  model_.RefuseWhen([refused](const std::string& path) { return path.rfind(refused, 0) == 0; });
  // The message names the path given, not the copy's.
  ExpectAlertForIdentifiedFile(data_ / "one.pdf");
  ASSERT_EQ(model_.Opened().size(), 2u);
  EXPECT_NE(model_.Opened()[1].find("VantrelVerilune-"), std::string::npos);
  EXPECT_FALSE(fs::exists(model_.Opened()[1])) << "the copy is deleted after the check";
}

TEST_F(FileRunTest, AStoredSourceOutsideTheThreeDoesNothing) {
  // A run first stores the settings; the second dialog loads source 7.
  WriteFixtureFile(data_ / "one.pdf", kTaggedOnly);
  ScriptFile(data_ / "one.pdf", true);
  RunDialog();
  // The source is written straight into the settings as 7, which is not 0, 1 or 2.
  ASSERT_TRUE(sandboxbroker::RegWriteDword(
      platform::AnsiToWide("Software\\Vantrel\\" + moduleName_ + ".INI\\Verilune"), u"SelectedOption", 7));
  ui_.Type(IDC_EDIT_FILE, (data_ / "other.pdf").string()).Enter().Escape();
  // A second dialog object reads the settings again, this time with the stored source 7.
  CVeriluneDialog second;
  second.DoModal();
  // Only the first run's alert exists, and neither the source nor the file path was overwritten.
  EXPECT_EQ(ui_.MessageBoxes().size(), 1u) << "the second run showed something";
  EXPECT_EQ(SavedNumber("SelectedOption"), 7u);
  EXPECT_EQ(SavedText("FilePath"), (data_ / "one.pdf").string());
}

class ActiveDocumentRunTest : public RunDialogTest {};

TEST_F(ActiveDocumentRunTest, AlertShowsTheActiveDocumentsResults) {
  WriteFixtureFile(data_ / "open.pdf", kTaggedUaA);
  session_.server().OpenActiveDocument((data_ / "open.pdf").string());
  // With a document active and no file path stored, Current PDF is chosen.
  ui_.Enter().Escape();
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  // Unlike the file alert, the active document's alert has no file line.
  EXPECT_EQ(ui_.MessageBoxes()[0].text,
            "Tagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: PDF/A-2b");
  EXPECT_EQ(ui_.MessageBoxes()[0].Icon(), kIconExclamation);
  EXPECT_EQ(SavedNumber("SelectedOption"), 2u);
  session_.server().CloseActiveDocument();
}

TEST_F(ActiveDocumentRunTest, CsvHoldsTheDisplayedPathRow) {
  // The displayed path holds a comma, so the row quotes it.
  const fs::path file = data_ / "open, too.pdf";
  WriteFixtureFile(file, kPdfAOnly);
  session_.server().OpenActiveDocument(file.string());
  ui_.Check(IDC_CHECK_SHOW_ALERT, false).Enter().Escape();
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(ReadFile(CsvPath()), std::string(kHeader) + "\"" + file.string() + "\",No,No,PDF/A-1b\r\n");
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "CSV export completed successfully!");
  session_.server().CloseActiveDocument();
}

TEST_F(ActiveDocumentRunTest, ADocumentNeverSavedGivesAHeaderOnlyReport) {
  WriteFixtureFile(data_ / "new.pdf", kTaggedOnly);
  session_.server().OpenActiveDocument((data_ / "new.pdf").string());
  // With its file forgotten, the document has no path, so the report holds only the header yet
  // still counts as success.
  session_.server().ForgetActiveDocumentFile();
  ui_.Check(IDC_CHECK_SHOW_ALERT, false).Enter().Escape();
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(ReadFile(CsvPath()), kHeader);
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "CSV export completed successfully!");
  session_.server().CloseActiveDocument();
}

TEST_F(ActiveDocumentRunTest, TheShippedModuleTitlesItsMessagesVANTVerilune) {
  // The caption is the module file name without its .api extension. The fixture's destructor
  // undoes this rename.
  ui::testing::RenameModule("VANTVerilune.api");
  ui_.Click(IDC_RADIO_FILE).Type(IDC_EDIT_FILE, "").Enter().Escape();
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].caption, "VANTVerilune");
}

}  // namespace
}  // namespace runtest
