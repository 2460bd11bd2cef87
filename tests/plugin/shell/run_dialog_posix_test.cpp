// Dialog runs that need POSIX: links to folders, real PDF files read by the
// host's qpdf model, and the report opened by a stand-in desktop opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "host/qpdf/qpdf_model.h"
#include "tests/plugin/shell/run_dialog_fixture.h"
#include "tests/support/environment.h"
#include "tests/support/pdf_fixtures.h"

namespace runtest {
namespace {

using fixtures::kTaggedOnly;
using fixtures::kUntagged;
using fixtures::WriteFixtureFile;

// The walk follows the link and processes p.pdf and q.pdf, but the count made first does not, so
// only own.pdf is counted. This gives 3 processed out of a total of 1.
TEST_F(RunDialogTest, ALinkToAFolderIsWalkedButNotCounted) {
  fs::create_directories(temp_.path() / "elsewhere");
  WriteFixtureFile(temp_.path() / "elsewhere" / "p.pdf", kTaggedOnly);
  WriteFixtureFile(temp_.path() / "elsewhere" / "q.pdf", kUntagged);
  WriteFixtureFile(data_ / "own.pdf", kUntagged);
  fs::create_directory_symlink(temp_.path() / "elsewhere", data_ / "link");
  ScriptFolder(data_, true);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(dialog_.m_totalFiles, 1);
  EXPECT_EQ(dialog_.m_processedFiles, 3);
  std::string lastStatus;
  // Keeps the last non-empty text given to the status line.
  for (const auto& change : ui_.Changes()) {
    if (change.id == IDC_STATUS && !change.text.empty()) lastStatus = change.text;
  }
  EXPECT_EQ(lastStatus, "Processing 3 of 1...");
  const std::string csv = ReadFile(CsvPath());
  // The row keeps the path as reached through the link, not the target's path.
  EXPECT_NE(csv.find(Row(data_ / "link" / "p.pdf", kTaggedOnly)), std::string::npos) << csv;
}

// up points back to data_ and again points to a, so the walk meets cycles. Each file must still be
// processed exactly once.
TEST_F(RunDialogTest, ALinkCycleEndsWithEachFileOnce) {
  fs::create_directories(data_ / "a" / "b");
  WriteFixtureFile(data_ / "top.pdf", kUntagged);
  WriteFixtureFile(data_ / "a" / "b" / "deep.pdf", kTaggedOnly);
  fs::create_directory_symlink(data_, data_ / "a" / "b" / "up");
  fs::create_directory_symlink(data_ / "a", data_ / "a" / "again");
  ScriptFolder(data_, true);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  EXPECT_EQ(dialog_.m_processedFiles, 2);
  ASSERT_EQ(ui_.MessageBoxes().size(), 2u);
  // The first box is the success message. The summary shows 2 processed and 1 tagged, from
  // deep.pdf.
  EXPECT_EQ(ui_.MessageBoxes()[1].text, Summary(2, 1, 0, 0, 0));
}

TEST_F(RunDialogTest, TheReportIsOpenedBeforeTheSuccessMessage) {
  // A stand-in desktop opener that notes what it was asked to open.
  const fs::path bin = temp_.path() / "bin";
  fs::create_directories(bin);
  const fs::path noted = temp_.path() / "opened.txt";
  {
    std::ofstream opener(bin / "xdg-open");
    // The script writes its first argument to the noted file, and owner_all below makes it
    // executable.
    opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string path = testing_support::GetEnv("PATH").value_or("");
  // Putting bin first on PATH means this opener is found before any other. PATH is restored right
  // after the run.
  testing_support::SetEnv("PATH", bin.string() + ":" + path);
  WriteFixtureFile(data_ / "one.pdf", kTaggedOnly);
  ui_.Check(IDC_CHECK_OPEN_EXCEL, true);
  ScriptFile(data_ / "one.pdf", false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  testing_support::SetEnv("PATH", path);
  // The opener was given the report's path, and the only message is the success box.
  EXPECT_EQ(ReadFile(noted.string()), CsvPath());
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui_.MessageBoxes()[0].text, "CSV export completed successfully!");
  // The open-report choice is saved as 1.
  EXPECT_EQ(SavedNumber("OpenInExcel"), 1u);
}

TEST_F(RunDialogTest, AReportThatCannotBeWrittenIsNoSuccess) {
  // /dev/full opens for writing and fails every write.
  WriteFixtureFile(data_ / "one.pdf", kTaggedOnly);
  WriteFixtureFile(data_ / "two.pdf", kUntagged);
  const std::string full = "/dev/full";
  const std::string expected = "The CSV file could not be written completely:\n" + full +
                               "\nThe disk may be full or no longer reachable.";
  // One dialog runs twice: a folder run, then a file run. Both write their report to /dev/full.
  ui_.Click(IDC_RADIO_FOLDER).Type(IDC_EDIT_FOLDER, data_.string()).Enter();
  ui_.AnswerPick({full});
  ui_.Click(IDC_RADIO_FILE)
      .Type(IDC_EDIT_FILE, (data_ / "one.pdf").string())
      .Check(IDC_CHECK_SHOW_ALERT, false);
  ui_.Enter();
  ui_.AnswerPick({full});
  ui_.Escape();
  RunDialog();
  // Each run shows only the write error. The folder run shows neither a success message nor a
  // summary.
  ASSERT_EQ(ui_.MessageBoxes().size(), 2u) << "no success message, and no summary after the folder run";
  for (const auto& box : ui_.MessageBoxes()) {
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.caption, kCsvCaption);
    EXPECT_EQ(box.Icon(), kIconError);
  }
  // The run itself went through, and its settings are kept as after any run.
  EXPECT_EQ(dialog_.m_processedFiles, 1);
  EXPECT_EQ(SavedText("FilePath"), (data_ / "one.pdf").string());
}

// The same run over real PDF files read by qpdf, as the shipped host does.
class RealPdfRunTest : public RunDialogTest {
 protected:
  RealPdfRunTest() : qpdfSession_(qpdf_) {}
  host::QpdfModel qpdf_;
  fixtures::HostSession qpdfSession_;  // the current host from here on
};

TEST_F(RealPdfRunTest, FolderOfRealPdfsGivesTheSummaryAndRows) {
  using fixtures::MarkInfo;
  fixtures::PdfSpec identified;
  identified.markInfo = MarkInfo::kMarkedTrue;
  // The packet gives PDF/UA part 1 and PDF/A part 2 with conformance B, so the row reads PDF/UA-1
  // and PDF/A-2b.
  identified.metadata = fixtures::XmpPacket("pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\"");
  fixtures::WritePdf(data_ / "identified.pdf", identified);
  fixtures::WritePdf(data_ / "plain.pdf", fixtures::PdfSpec{});
  fixtures::PdfSpec locked;
  locked.userPassword = "secret";
  // A file that needs a user password fails to open: it is counted as failed and gets no row.
  fixtures::WritePdf(data_ / "locked.pdf", locked);
  ScriptFolder(data_, false);
  ui_.AnswerPick({CsvPath()});
  RunDialog();
  ASSERT_EQ(ui_.MessageBoxes().size(), 2u);
  // Three files were processed. Tagged, UA and A each come from identified.pdf, and the one
  // failure is locked.pdf.
  EXPECT_EQ(ui_.MessageBoxes()[1].text, Summary(3, 1, 1, 1, 1));
  std::string rows;
  for (const fs::path& file : Listed(data_)) {
    if (file.filename() == "identified.pdf") rows += file.string() + ",Yes,PDF/UA-1,PDF/A-2b\r\n";
    if (file.filename() == "plain.pdf") rows += file.string() + ",No,No,No\r\n";
  }
  EXPECT_EQ(ReadFile(CsvPath()), kHeader + rows);
  EXPECT_EQ(qpdfSession_.server().LiveObjects(), 0u);
}

}  // namespace
}  // namespace runtest
