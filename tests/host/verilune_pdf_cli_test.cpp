// The installed `verilune` over real PDF files: the bundled samples checked
// the ways a user would, with the exact output, report and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/host/installed_verilune.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/utf8_path.h"

namespace e2e {
namespace {

// Standard output of a --folder run over the samples with a CSV report. Twelve PDF files are
// found; five of the ten that open are tagged and five carry a PDF/A part.
const char kSummary[] =
    "CSV export completed successfully!\n"
    "Processing complete.\n"
    "Files processed: 12\n"
    "Tagged: 5\n"
    "PDF/UA compliant: 2\n"
    "PDF/A compliant: 5\n"
    "Failed to open: 2\n";

// The report's rows (after the header), each ending in CR LF, for the
// samples under `root`, in the walk's order: each folder by name, letter case
// ignored, subfolders where their names fall.
std::vector<std::string> ExpectedRows(const fs::path& root) {
  // Pairs each sample's relative path with its three answers. The walk ignores case, so
  // UNTAGGED-CLAIMS-UA.PDF follows pdfua-1.pdf (u after p). Since '-' sorts before '.',
  // pdfua-1-pdfa-2a.pdf comes first. damaged.pdf and password.pdf have no row.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"accessible/pdfua-1-pdfa-2a.pdf", "Yes,PDF/UA-1,PDF/A-2a"},
      {"accessible/pdfua-1.pdf", "Yes,PDF/UA-1,No"},
      {"accessible/UNTAGGED-CLAIMS-UA.PDF", "No,No,No"},
      {"archive/older/no-metadata.pdf", "Yes,No,No"},
      {"archive/older/pdfa-1b.pdf", "No,No,PDF/A-1b"},
      {"archive/pdfa-2b.pdf", "No,No,PDF/A-2b"},
      {"archive/pdfa-4.pdf", "No,No,PDF/A-4"},
      {"problems/repaired-xref.pdf", "Yes,No,PDF/A-3u"},
      {"tagged.pdf", "Yes,No,No"},
      {"untagged.pdf", "No,No,No"},
  };
  std::vector<std::string> lines;
  // make_preferred gives the platform's separator, matching the paths the report writes.
  for (const auto& [file, answers] : rows)
    lines.push_back((root / fs::path(file).make_preferred()).string() + "," + answers + "\r\n");
  return lines;
}

// A CSV report split into its first line and the lines after it.
struct Report {
  std::string header;
  std::vector<std::string> rows;  // in the report's order, each with its line end
};

// Keeps each '\n' within its line so the CR LF endings are compared too. A last line without a
// newline is kept as it is, and an empty file gives an empty header and no rows.
Report ReadReport(const fs::path& csv) {
  const std::string text = ReadFile(csv);
  Report report;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t end = text.find('\n', begin);
    const std::string line =
        text.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
    if (begin == 0) {
      report.header = line;
    } else {
      report.rows.push_back(line);
    }
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return report;
}

constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

class VerilunePdfCliTest : public ::testing::Test {
 protected:
  InstalledVerilune verilune_;
};

TEST_F(VerilunePdfCliTest, TheSamplesFolderRecursivelyIntoACsvReport) {
  const fs::path csv = verilune_.scratch() / "report.csv";
  const testing_support::CapturedRun run =
      verilune_.Run({"--folder", InstalledSamples().string(), "--recursive", "--csv", csv.string()});
  // Two samples fail to open, and that alone sets status 1.
  EXPECT_EQ(run.exitCode, 1) << "two samples do not open";
  EXPECT_EQ(run.out, kSummary);
  // The two named, in name order; no progress line, standard error being no terminal.
  const fs::path problems = InstalledSamples() / "problems";
  // Standard error names both failures, damaged before password, with no other output.
  EXPECT_EQ(run.err, "verilune: cannot open '" + (problems / "damaged.pdf").string() +
                         "': not a PDF, or damaged beyond repair\nverilune: cannot open '" +
                         (problems / "password.pdf").string() + "': it needs a password\n");
  const Report report = ReadReport(csv);
  EXPECT_EQ(report.header, kHeader);
  EXPECT_EQ(report.rows, ExpectedRows(InstalledSamples()));
}

TEST_F(VerilunePdfCliTest, WithoutRecursionOnlyTheTopLevel) {
  const fs::path csv = verilune_.scratch() / "top.csv";
  // A folder without -r: only tagged.pdf and untagged.pdf at the top level are checked. Neither
  // fails, so the status is 0. The CSV read below is the one -o names.
  const testing_support::CapturedRun run = verilune_.Run({InstalledSamples().string(), "-o", csv.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "CSV export completed successfully!\nProcessing complete.\nFiles processed: 2\nTagged: 1\n"
            "PDF/UA compliant: 0\nPDF/A compliant: 0\nFailed to open: 0\n");
  const Report report = ReadReport(csv);
  EXPECT_EQ(report.header, kHeader);
  const std::vector<std::string> expected = {
      (InstalledSamples() / "tagged.pdf").string() + ",Yes,No,No\r\n",
      (InstalledSamples() / "untagged.pdf").string() + ",No,No,No\r\n"};
  EXPECT_EQ(report.rows, expected);
}

TEST_F(VerilunePdfCliTest, OneFileAnsweredInAMessageOrARow) {
  const fs::path file = InstalledSamples() / "accessible" / "pdfua-1-pdfa-2a.pdf";
  // One file with no report is answered on standard output as a message, with no CSV line.
  testing_support::CapturedRun run = verilune_.Run({file.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "File: " + file.string() +
                         "\nTagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: PDF/A-2a\n");
  EXPECT_EQ(run.err, "");

  const fs::path csv = verilune_.scratch() / "one.csv";
  run = verilune_.Run({"--file", file.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "CSV export completed successfully!\n");
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + file.string() + ",Yes,PDF/UA-1,PDF/A-2a\r\n");

  // A file that does not open leaves the report with its header only.
  const fs::path password = InstalledSamples() / "problems" / "password.pdf";
  // A file that does not open leaves the report holding its header only. The export line still
  // prints and the status is 1.
  run = verilune_.Run({"--file", password.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "CSV export completed successfully!\n");
  EXPECT_EQ(run.err, "verilune: cannot open '" + password.string() + "': it needs a password\n");
  EXPECT_EQ(ReadFile(csv), kHeader);

  // Without a report, the host's reason comes first, then the general failure line.
  run = verilune_.Run({"--file", password.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "verilune: cannot open '" + password.string() +
                         "': it needs a password\nFailed to open or process the PDF.\n");
}

TEST_F(VerilunePdfCliTest, TheActiveDocument) {
  const fs::path file = InstalledSamples() / "accessible" / "pdfua-1.pdf";
  // --active answers with three lines and no "File:" line.
  testing_support::CapturedRun run = verilune_.Run({"--active", file.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Tagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: No\n");

  const fs::path damaged = InstalledSamples() / "problems" / "damaged.pdf";
  run = verilune_.Run({"--active", damaged.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  // rfind at position 0 checks only that the message starts with the file's name. The reason that
  // follows is not fixed.
  EXPECT_EQ(run.err.rfind("verilune: cannot open '" + damaged.string() + "'", 0), 0u) << run.err;
}

// Names no ANSI code page holds, from the command line through the plug-in to
// the file system and back into the report and the messages.
TEST_F(VerilunePdfCliTest, NamesOutsideTheAnsiCodePage) {
  using testing_support::PathFromUtf8;
  using testing_support::Utf8FromPath;
  const fs::path folder = verilune_.scratch() / PathFromUtf8("Pr\u00fcfung \u2713");
  const fs::path inner = folder / PathFromUtf8("\u6587\u66f8");
  // Both the folder and its subfolder have non-ASCII names, so the walk descends through such
  // names too.
  fs::create_directories(inner);
  const fs::path ua = folder / PathFromUtf8("\u00c4rger \u2713.pdf");
  const fs::path tagged = inner / PathFromUtf8("\u00df.pdf");
  fs::copy_file(InstalledSamples() / "accessible" / "pdfua-1.pdf", ua);
  fs::copy_file(InstalledSamples() / "tagged.pdf", tagged);
  const fs::path csv = folder / PathFromUtf8("Bericht \u2713.csv");

  // Paths are passed as UTF-8. The CSV sits inside the folder being walked, yet the count stays at
  // two PDF files.
  testing_support::CapturedRun run =
      verilune_.Run({"--folder", Utf8FromPath(folder), "-r", "--csv", Utf8FromPath(csv)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "CSV export completed successfully!\nProcessing complete.\nFiles processed: 2\nTagged: 2\n"
            "PDF/UA compliant: 1\nPDF/A compliant: 0\nFailed to open: 0\n");
  const Report report = ReadReport(csv);
  EXPECT_EQ(report.header, kHeader);
  // "\u00c4rger" sorts before "\u6587\u66f8" in UTF-8 bytes and UTF-16 units alike.
  const std::vector<std::string> expected = {Utf8FromPath(ua) + ",Yes,PDF/UA-1,No\r\n",
                                             Utf8FromPath(tagged) + ",Yes,No,No\r\n"};
  EXPECT_EQ(report.rows, expected);

  run = verilune_.Run({Utf8FromPath(ua)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "File: " + Utf8FromPath(ua) +
                         "\nTagged: Yes\nPDF/UA Compliance: PDF/UA-1\nPDF/A Compliance: No\n");

  // --active reads a file whose name is non-ASCII, in a folder whose name is also non-ASCII.
  run = verilune_.Run({"--active", Utf8FromPath(tagged)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Tagged: Yes\nPDF/UA Compliance: No\nPDF/A Compliance: No\n");
}

TEST_F(VerilunePdfCliTest, SettingsAreRememberedBetweenRuns) {
  const fs::path first = verilune_.scratch() / "first.csv";
  const fs::path again = verilune_.scratch() / "again.csv";
  // This first run stores the folder and recursion that the next run reuses.
  testing_support::CapturedRun run =
      verilune_.Run({"--folder", InstalledSamples().string(), "-r", "--csv", first.string()});
  ASSERT_EQ(run.out, kSummary);
  // No source: the dialog reopens with the folder and its subfolders.
  run = verilune_.Run({"--csv", again.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, kSummary);
  EXPECT_EQ(ReadReport(again).rows, ReadReport(first).rows);
  std::string stored;
  uint32_t type = 0;
  // Reads the stored FolderPath as raw bytes, along with its type.
  ASSERT_TRUE(testing_support::GetRawValue(0, u"Software\\Vantrel\\VANTVerilune.INI\\Verilune", u"FolderPath",
                                           &type, &stored));
  std::string utf16;  // the stored text is UTF-16LE
  // Pairs each character with a zero byte, which gives UTF-16LE only while the samples path is
  // ASCII. Only that many leading bytes of the stored value are compared.
  for (char c : InstalledSamples().string()) utf16 += std::string{c, '\0'};
  EXPECT_EQ(stored.substr(0, utf16.size()), utf16);
}

}  // namespace
}  // namespace e2e
