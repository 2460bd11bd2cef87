// The window's record of each dialog run: the real plug-in run through the
// dialog by a scripted person, the capture wrapped around that driver.
#include "host/gui/run_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contract/command.h"
#include "contract/dialog_ids.h"
#include "host/app/host_application.h"
#include "host/app/utf8_path.h"
#include "host/gui/run_report.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/pdf_fixtures.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/scripted_ui.h"

namespace host::gui {
namespace {

namespace fs = std::filesystem;

// A folder of four: two that check, one that needs a password, one that is
// no PDF at all.
fs::path WriteMixedFolder(const fs::path& folder) {
  fs::create_directories(folder);
  fixtures::PdfSpec tagged;
  tagged.markInfo = fixtures::MarkInfo::kMarkedTrue;
  tagged.metadata = fixtures::XmpPacket("pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\"");
  fixtures::WritePdf(folder / "a-tagged.pdf", tagged);
  fixtures::WritePdf(folder / "b-untagged.pdf", fixtures::PdfSpec{});
  fixtures::PdfSpec locked;
  locked.userPassword = "secret";
  fixtures::WritePdf(folder / "c-password.pdf", locked);
  // A text file with a .pdf name, which cannot be opened as a PDF.
  fixtures::WriteText(folder / "d-broken.pdf", "this is no PDF, only its name says so");
  return folder;
}

class RunCaptureTest : public ::testing::Test {
 protected:
  // The plug-ins are loaded from the test executable's folder; a problem while loading fails the
  // test at construction.
  RunCaptureTest() : app_({testing_support::ExecutableDir(), false, {testing_support::ExecutableDir()}}) {
    std::vector<std::string> problems;
    app_.LoadPlugins(&problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // The capture watches the application's document opens and bumps runs_ for each run it
    // reports.
    capture_.Watch(app_.opens());
    capture_.OnRun([this](const CapturedRun&) { ++runs_; });
  }

  std::string Path(const fs::path& path) const { return Utf8FromPath(path); }

  testing_support::ScopedTempFolder temp_;
  testing_support::RegistrySandbox registry_;
  HostApplication app_;
  RunCapture capture_{"9.8.7"};
  testing_support::ScriptedUi ui_;
  // Members are built in declaration order, so capture_ and ui_ already exist when this wraps the
  // scripted UI's table with the capture.
  ui::DriverInstallation wrapped_{capture_.Wrap(ui_.Table())};
  int runs_ = 0;
};

// Returns the first captured file whose path ends with name, or null: "/t/in/a-tagged.pdf" matches
// "a-tagged.pdf". The size check keeps compare from starting before the path's first character.
const CapturedFile* Find(const CapturedRun& run, const std::string& name) {
  for (const CapturedFile& file : run.files) {
    if (file.record.path.size() >= name.size() &&
        file.record.path.compare(file.record.path.size() - name.size(), name.size(), name) == 0)
      return &file;
  }
  return nullptr;
}

TEST_F(RunCaptureTest, AFolderRunKeepsEveryFileWithItsAnswersOrWhyItFailed) {
  const fs::path folder = WriteMixedFolder(temp_.path() / "in");
  const fs::path csv = temp_.path() / "out.csv";
  // Under Wine the registry, and with it what the dialog remembers, is the
  // prefix's: every choice the test relies on is made here.
  ui_.Click(contract::kRadioFolder)
      .Type(contract::kEditFolder, Path(folder))
      .Check(contract::kCheckSubfolders, false)
      .Check(contract::kCheckShowInAlert, false)
      .Check(contract::kCheckOpenCsv, false)
      .Click(contract::kButtonRun)
      .Escape();
  // The save picker's answer is queued before the command runs, and the picker takes it when the
  // run asks for a report path.
  ui_.AnswerPick({Path(csv)});
  // The command runs the whole click script through the wrapped driver and returns once it has
  // been used up.
  ASSERT_TRUE(app_.ChooseCommand(contract::kCommandName));

  ASSERT_NE(capture_.last(), nullptr);
  EXPECT_EQ(runs_, 1);
  const CapturedRun& run = *capture_.last();
  EXPECT_EQ(run.description.tool, "verilune");
  EXPECT_EQ(run.description.version, "9.8.7");
  ASSERT_EQ(run.description.sources.size(), 1u);
  EXPECT_EQ(run.description.sources[0].kind, reports::SourceKind::kFolder);
  EXPECT_EQ(run.description.sources[0].path, Path(folder));
  // The subfolders box was unchecked in the script, so the recorded run is not recursive.
  EXPECT_FALSE(run.description.recursive);
  EXPECT_FALSE(run.description.started.empty());
  ASSERT_EQ(run.files.size(), 4u);
  EXPECT_EQ(run.summary.processed, 4);
  EXPECT_EQ(run.summary.tagged, 1);
  EXPECT_EQ(run.summary.pdfUa, 1);
  EXPECT_EQ(run.summary.pdfA, 1);
  // Four files processed: the password-locked file and the text file are the two failures, and
  // only the first file is tagged.
  EXPECT_EQ(run.summary.failed, 2);

  const CapturedFile* tagged = Find(run, "a-tagged.pdf");
  ASSERT_NE(tagged, nullptr);
  EXPECT_TRUE(tagged->record.checked);
  EXPECT_TRUE(tagged->record.tagged);
  EXPECT_EQ(tagged->record.pdfUa, "PDF/UA-1");
  EXPECT_EQ(tagged->record.pdfA, "PDF/A-2b");
  ASSERT_TRUE(tagged->row.has_value());
  const CapturedFile* untagged = Find(run, "b-untagged.pdf");
  ASSERT_NE(untagged, nullptr);
  EXPECT_TRUE(untagged->record.checked);
  EXPECT_FALSE(untagged->record.tagged);
  for (const char* name : {"c-password.pdf", "d-broken.pdf"}) {
    const CapturedFile* failed = Find(run, name);
    ASSERT_NE(failed, nullptr) << name;
    EXPECT_FALSE(failed->record.checked) << name;
    EXPECT_FALSE(failed->record.reason.empty()) << name;
    EXPECT_FALSE(failed->row.has_value()) << name << ": the plug-in's CSV has no row for it";
  }
  // The locked file's reason must mention the password.
  EXPECT_NE(Find(run, "c-password.pdf")->record.reason.find("password"), std::string::npos)
      << Find(run, "c-password.pdf")->record.reason;

  // The rows kept are the plug-in's own: written back, they are its report.
  const fs::path saved = temp_.path() / "saved.csv";
  std::string error;
  // The captured rows written back must match the plug-in's CSV byte for byte.
  ASSERT_TRUE(SaveRunReport(run, ReportKind::kCsv, Path(saved), &error)) << error;
  EXPECT_EQ(testing_support::ReadFile(saved), testing_support::ReadFile(csv));
}

TEST_F(RunCaptureTest, AFileShownInAMessageIsRecordedFromThatMessage) {
  // The comma in the folder name puts a comma in every path, which forces CSV quoting.
  const fs::path folder = WriteMixedFolder(temp_.path() / "in, with a comma");
  const std::string file = Path(folder / "a-tagged.pdf");
  // Show In Alert is checked, so the result comes back as a message rather than a CSV.
  ui_.Click(contract::kRadioFile)
      .Type(contract::kEditFile, file)
      .Check(contract::kCheckShowInAlert, true)
      .Click(contract::kButtonRun)
      .Escape();
  ASSERT_TRUE(app_.ChooseCommand(contract::kCommandName));

  ASSERT_NE(capture_.last(), nullptr);
  const CapturedRun& run = *capture_.last();
  ASSERT_EQ(run.description.sources.size(), 1u);
  EXPECT_EQ(run.description.sources[0].kind, reports::SourceKind::kFile);
  ASSERT_EQ(run.files.size(), 1u);
  const CapturedFile& only = run.files[0];
  EXPECT_EQ(only.record.path, file);
  EXPECT_TRUE(only.record.checked);
  EXPECT_TRUE(only.record.tagged);
  EXPECT_EQ(only.record.pdfUa, "PDF/UA-1");
  ASSERT_TRUE(only.row.has_value());
  // As the plug-in writes a path holding a comma.
  EXPECT_EQ(only.row->raw, "\"" + file + "\",Yes,PDF/UA-1,PDF/A-2b\r\n");
}

TEST_F(RunCaptureTest, AFileThatFailsInAMessageRunKeepsTheHostsReason) {
  const fs::path folder = WriteMixedFolder(temp_.path() / "in");
  ui_.Click(contract::kRadioFile)
      .Type(contract::kEditFile, Path(folder / "d-broken.pdf"))
      .Check(contract::kCheckShowInAlert, true)
      .Click(contract::kButtonRun)
      .Escape();
  ASSERT_TRUE(app_.ChooseCommand(contract::kCommandName));
  ASSERT_NE(capture_.last(), nullptr);
  ASSERT_EQ(capture_.last()->files.size(), 1u);
  EXPECT_FALSE(capture_.last()->files[0].record.checked);
  // The broken file fails, and it still gets its own record with a reason and a failure in the
  // summary.
  EXPECT_FALSE(capture_.last()->files[0].record.reason.empty());
  EXPECT_EQ(capture_.last()->summary.failed, 1);
}

TEST_F(RunCaptureTest, EachRunReplacesTheLastAndARunThatRecordsNothingLeavesIt) {
  const fs::path folder = WriteMixedFolder(temp_.path() / "in");
  ui_.Click(contract::kRadioFolder)
      .Type(contract::kEditFolder, Path(folder))
      .Check(contract::kCheckSubfolders, false)
      .Check(contract::kCheckShowInAlert, false)
      .Check(contract::kCheckOpenCsv, false)
      .Click(contract::kButtonRun);
  // The second and third runs are queued in the same dialog session as the first.
  ui_.AnswerPick({Path(temp_.path() / "one.csv")});
  // The second run: one file, in a message.
  ui_.Click(contract::kRadioFile)
      .Type(contract::kEditFile, Path(folder / "b-untagged.pdf"))
      .Check(contract::kCheckShowInAlert, true)
      .Click(contract::kButtonRun);
  // The third: a folder whose report the person cancels: nothing is checked.
  ui_.Check(contract::kCheckShowInAlert, false)
      .Click(contract::kRadioFolder)
      .Click(contract::kButtonRun)
      .Escape();
  // The third run's picker is cancelled, so it checks nothing and is not counted.
  ui_.AnswerPickCancel();
  ASSERT_TRUE(app_.ChooseCommand(contract::kCommandName));
  // Two runs counted; the last kept is the second, with one untagged file, since the cancelled
  // third did not replace it.
  EXPECT_EQ(runs_, 2);
  ASSERT_NE(capture_.last(), nullptr);
  ASSERT_EQ(capture_.last()->files.size(), 1u);
  EXPECT_FALSE(capture_.last()->files[0].record.tagged);
  // Zero unused steps and picks means the whole queued script was consumed.
  EXPECT_EQ(ui_.UnusedSteps(), 0u);
  EXPECT_EQ(ui_.UnusedPicks(), 0u);
}

TEST_F(RunCaptureTest, TheActiveDocumentsRunIsRecordedUnderItsPathFromAMessageOrTheCsv) {
  const fs::path folder = WriteMixedFolder(temp_.path() / "in");
  const std::string document = Path(folder / "a-tagged.pdf");
  std::string error;
  ASSERT_TRUE(app_.OpenDocument(document, &error)) << error;
  // The capture is given the active document's path, which runs on the Current PDF source are
  // recorded under.
  capture_.FollowActiveDocument([&] { return document; });
  std::vector<CapturedRun> runs;
  capture_.OnRun([&](const CapturedRun& run) { runs.push_back(run); });
  // The first run reports through a message, the second through a CSV.
  ui_.Click(contract::kRadioCurrentPdf).Check(contract::kCheckShowInAlert, true).Click(contract::kButtonRun);
  ui_.Check(contract::kCheckShowInAlert, false)
      .Check(contract::kCheckOpenCsv, false)
      .Click(contract::kButtonRun)
      .Escape();
  ui_.AnswerPick({Path(temp_.path() / "active.csv")});
  ASSERT_TRUE(app_.ChooseCommand(contract::kCommandName));
  ASSERT_EQ(runs.size(), 2u);
  for (const CapturedRun& run : runs) {
    ASSERT_EQ(run.description.sources.size(), 1u);
    EXPECT_EQ(run.description.sources[0].kind, reports::SourceKind::kActive);
    EXPECT_EQ(run.description.sources[0].path, document);
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_EQ(run.files[0].record.path, document);
    EXPECT_TRUE(run.files[0].record.tagged);
    EXPECT_EQ(run.files[0].record.pdfUa, "PDF/UA-1");
    ASSERT_TRUE(run.files[0].row.has_value());
  }
  // The row read from the message must equal the row read from the CSV.
  EXPECT_EQ(runs[0].files[0].row->raw, runs[1].files[0].row->raw) << "the message's row is the CSV's";
}

TEST_F(RunCaptureTest, OpensOutsideARunAreNotRecorded) {
  const fs::path folder = WriteMixedFolder(temp_.path() / "in");
  std::string error;
  ASSERT_TRUE(app_.OpenDocument(Path(folder / "a-tagged.pdf"), &error)) << error;
  // A failing open outside a run must not be recorded either.
  EXPECT_FALSE(app_.OpenDocument(Path(folder / "d-broken.pdf"), &error));
  EXPECT_EQ(capture_.last(), nullptr);
  EXPECT_EQ(runs_, 0);
}

TEST(CsvRowTextTest, FieldsAreQuotedAsThePlugInQuotesThem) {
  // A plain path is written as is, booleans as Yes or No, and every row ends in CRLF.
  EXPECT_EQ(CsvRowText("/a/b.pdf", true, "PDF/UA-1", "No"), "/a/b.pdf,Yes,PDF/UA-1,No\r\n");
  // Fields holding a quote or comma are wrapped in quotes, with inner quotes doubled: /a "b".pdf
  // becomes "/a ""b"".pdf".
  EXPECT_EQ(CsvRowText("/a \"b\".pdf", false, "No", "PDF/A-1,b"),
            "\"/a \"\"b\"\".pdf\",No,No,\"PDF/A-1,b\"\r\n");
  // A carriage return in a field also makes it quoted.
  EXPECT_EQ(CsvRowText("/a\rb", false, "No", "No"), "\"/a\rb\",No,No,No\r\n");
}

TEST(FileResultMessageTest, TheActiveDocumentsResultIsReadAsItsRow) {
  const std::optional<reports::CsvRecord> row =
      ReadActiveResultMessage("Tagged: Yes\nPDF/UA Compliance: PDF/UA-2\nPDF/A Compliance: No", "/d/x,y.pdf");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->raw, "\"/d/x,y.pdf\",Yes,PDF/UA-2,No\r\n");
  // A message with a File line is rejected here, as is one that is cut short.
  EXPECT_FALSE(ReadActiveResultMessage(
                   "File: /a.pdf\nTagged: Yes\nPDF/UA Compliance: No\nPDF/A Compliance: No", "/a.pdf")
                   .has_value());
  EXPECT_FALSE(ReadActiveResultMessage("Tagged", "/a.pdf").has_value());
}

TEST(FileResultMessageTest, OnlyAFilesResultIsRead) {
  const std::optional<reports::CsvRecord> row = ReadFileResultMessage(
      "File: /a/b\nTagged: x.pdf\nTagged: No\nPDF/UA Compliance: No\nPDF/A Compliance: PDF/A-1b");
  ASSERT_TRUE(row.has_value());
  // The path runs up to the last "Tagged:" line, so a path holding a newline and "Tagged:" text
  // stays one field and is quoted in raw.
  EXPECT_EQ(row->fields, (std::vector<std::string>{"/a/b\nTagged: x.pdf", "No", "No", "PDF/A-1b"}));
  EXPECT_EQ(row->raw, "\"/a/b\nTagged: x.pdf\",No,No,PDF/A-1b\r\n");
  // Each of these must be rejected: no File line, a failure text, a Tagged value other than Yes or
  // No, an absent PDF/UA line, and empty text.
  for (const char* other :
       {"Tagged: Yes\nPDF/UA Compliance: No\nPDF/A Compliance: No", "Failed to open or process the PDF.",
        "File: /a.pdf\nTagged: Maybe\nPDF/UA Compliance: No\nPDF/A Compliance: No",
        "File: /a.pdf\nTagged: Yes\nPDF/A Compliance: No", ""}) {
    EXPECT_FALSE(ReadFileResultMessage(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace host::gui
