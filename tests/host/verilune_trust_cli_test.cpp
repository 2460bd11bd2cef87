// What a person relies on in a run of the installed `verilune`: no report
// over a source, every failed file named with its reason, one fixed order,
// the causes of what did not happen, and what a rerun reruns.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/host/installed_verilune.h"

namespace e2e {
namespace {

// The report's first line, ended by CR LF as every row is; a report with no rows is exactly this
// line (see the missing-file case below).
constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

// Each test gets its own installed copy through `verilune_`, and all the trees and reports it
// makes live in that copy's scratch folder.
class VeriluneTrustTest : public ::testing::Test {
 protected:
  fs::path Sample(const char* relative) const { return InstalledSamples() / relative; }

  // A folder of the scratch folder holding copies of samples under new names.
  fs::path FolderWith(const std::string& name,
                      const std::vector<std::pair<std::string, const char*>>& files) {
    // Each sample is copied under its target name, and parent folders are made first so nested
    // targets like "x/some.pdf" work; overwrite_existing lets a repeated target keep the last
    // sample.
    const fs::path folder = verilune_.scratch() / name;
    for (const auto& [target, sample] : files) {
      fs::create_directories((folder / target).parent_path());
      fs::copy_file(Sample(sample), folder / target, fs::copy_options::overwrite_existing);
    }
    // Made after the loop as well, so an empty list still gives an existing, empty folder.
    fs::create_directories(folder);
    return folder;
  }

  InstalledVerilune verilune_;
};

TEST_F(VeriluneTrustTest, AReportThatWouldReplaceASourceIsRefusedBeforeAnythingRuns) {
  const fs::path docs = FolderWith("docs", {{"a.pdf", "tagged.pdf"}, {"x/some.pdf", "untagged.pdf"}});
  const std::string a = (docs / "a.pdf").string();
  const std::string some = (docs / "x" / "some.pdf").string();
  // Kept to show that no refused run touched the source.
  const std::string before = ReadFile(a);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string hint = "\nTry 'verilune --help'.\n";
  // Each case must stop before anything runs: status 2, nothing on standard output, the message
  // ending in the help hint. The cases cover a report named as the checked file (with and without
  // protected mode), as a PDF inside the recursive folder, and as a folder.
  const Case cases[] = {
      {{"--file", a, "--csv", a},
       "verilune: the report '" + a + "' would replace the file being checked; name another report" + hint},
      {{"--folder", docs.string(), "-r", "--csv", some},
       "verilune: the report '" + some + "' would replace a PDF file; name a report ending in .csv" + hint},
      {{"--protected-mode", "--file", a, "--csv", a},
       "verilune: the report '" + a + "' would replace the file being checked; name another report" + hint},
      {{"--folder", docs.string(), "--csv", (docs / "x").string()},
       "verilune: the report '" + (docs / "x").string() + "' is a folder; name a file in it" + hint},
  };
  for (const Case& c : cases) {
    const testing_support::CapturedRun run = verilune_.Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // After every refusal the sources still hold their bytes, and the folder named as a report is
  // still a folder.
  EXPECT_EQ(ReadFile(a), before);
  EXPECT_EQ(ReadFile(some), ReadFile(Sample("untagged.pdf")));
  EXPECT_TRUE(fs::is_directory(docs / "x"));

  // An existing report of another name is replaced, as the dialog's
  // overwrite question answered yes.
  const fs::path csv = verilune_.scratch() / "old.csv";
  // The old content is longer than the new report, so if the file were written over without being
  // truncated, its tail would survive and the exact comparison below would fail.
  std::ofstream(csv, std::ios::binary) << "an older report, longer than the new one will be\r\n";
  const testing_support::CapturedRun run = verilune_.Run({"--file", a, "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + a + ",Yes,No,No\r\n");
}

TEST_F(VeriluneTrustTest, EveryFileThatDoesNotOpenIsNamedWithItsReason) {
  const fs::path folder = FolderWith("mixed", {{"b-locked.pdf", "problems/password.pdf"},
                                               {"a-good.pdf", "tagged.pdf"},
                                               {"c-damaged.pdf", "problems/damaged.pdf"}});
  { std::ofstream(folder / "d-text.pdf", std::ios::binary) << "just some text, no PDF at all\n"; }
  const fs::path csv = verilune_.scratch() / "mixed.csv";
  // Three of the four files fail, so the status is 1 and the summary counts 3.
  testing_support::CapturedRun run = verilune_.Run({"--folder", folder.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("\nFailed to open: 3\n"), std::string::npos) << run.out;
  const std::string prefix = "verilune: cannot open '" + folder.string();
  // Paths are joined with the platform's separator, so the expected messages use it too.
  const char separator = fs::path::preferred_separator;
  // Failures are named in name order, b, c, d, and a-good.pdf is absent because it opened. Text
  // renamed to .pdf gets the same reason as a damaged PDF.
  EXPECT_EQ(run.err, prefix + separator + "b-locked.pdf': it needs a password\n" + prefix + separator +
                         "c-damaged.pdf': not a PDF, or damaged beyond repair\n" + prefix + separator +
                         "d-text.pdf': not a PDF, or damaged beyond repair\n");

  // One file, answered in a message or in a report.
  const std::string locked = (folder / "b-locked.pdf").string();
  // A single file with no report: the reason, then the general failure line, and nothing on
  // standard output.
  run = verilune_.Run({locked});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "verilune: cannot open '" + locked +
                         "': it needs a password\nFailed to open or process the PDF.\n");
  const std::string missing = (folder / "missing.pdf").string();
  // With a report, a missing file still counts as an export that worked: the success line is
  // printed and the CSV holds only the header.
  run = verilune_.Run({"--file", missing, "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "CSV export completed successfully!\n");
  EXPECT_EQ(run.err, "verilune: cannot open '" + missing + "': no such file, or it cannot be read\n");
  EXPECT_EQ(ReadFile(csv), kHeader);
}

// The same tree made in opposite orders gives the same report, byte for byte
// once the two roots are set aside.
TEST_F(VeriluneTrustTest, OneTreeGivesTheSameRowsWhateverOrderItWasMadeIn) {
  // Names mix case, digits, an underscore and two subfolders whose names differ only in case and a
  // suffix; the reversed list creates the same tree in the opposite order.
  const std::vector<std::pair<std::string, const char*>> files = {{"b.pdf", "tagged.pdf"},
                                                                  {"A.pdf", "untagged.pdf"},
                                                                  {"a_z.PDF", "archive/pdfa-2b.pdf"},
                                                                  {"Sub/y.pdf", "tagged.pdf"},
                                                                  {"Sub/X.pdf", "accessible/pdfua-1.pdf"},
                                                                  {"sub2/q.pdf", "untagged.pdf"},
                                                                  {"10.pdf", "tagged.pdf"},
                                                                  {"9.pdf", "untagged.pdf"}};
  const std::vector<std::pair<std::string, const char*>> reversed(files.rbegin(), files.rend());
  std::vector<std::string> reports;
  // The lists are passed by pointer so each pair refers to the vector rather than holding a copy
  // of it.
  for (const auto& [name, list] : {std::pair{"forward", &files}, std::pair{"reversed", &reversed}}) {
    const fs::path root = FolderWith(name, *list);
    const fs::path csv = verilune_.scratch() / (std::string(name) + ".csv");
    const testing_support::CapturedRun run =
        verilune_.Run({"--folder", root.string(), "-r", "--csv", csv.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string report = ReadFile(csv);
    const std::string prefix = root.string();
    // Every occurrence of the root is replaced by ROOT, so rows from the two roots can be compared
    // directly.
    for (size_t at = report.find(prefix); at != std::string::npos; at = report.find(prefix, at))
      report.replace(at, prefix.size(), "ROOT");
    reports.push_back(report);
  }
  EXPECT_EQ(reports[0], reports[1]);
  const char s = fs::path::preferred_separator;
  const std::string root = "ROOT";
  // The expected order compares whole paths character by character, ignoring case. So "10.pdf"
  // comes before "9.pdf", "A.pdf" before "a_z.PDF" because '.' precedes '_', and "Sub/..." before
  // "sub2/...". Files and subfolder contents are interleaved by path.
  EXPECT_EQ(reports[0], std::string(kHeader) + root + s + "10.pdf,Yes,No,No\r\n" + root + s +
                            "9.pdf,No,No,No\r\n" + root + s + "A.pdf,No,No,No\r\n" + root + s +
                            "a_z.PDF,No,No,PDF/A-2b\r\n" + root + s + "b.pdf,Yes,No,No\r\n" + root + s +
                            "Sub" + s + "X.pdf,Yes,PDF/UA-1,No\r\n" + root + s + "Sub" + s +
                            "y.pdf,Yes,No,No\r\n" + root + s + "sub2" + s + "q.pdf,No,No,No\r\n");
}

TEST_F(VeriluneTrustTest, AFolderWithoutPdfFilesSaysSoAndPointsToItsSubfolders) {
  const fs::path empty = FolderWith("empty", {});
  const fs::path nested = FolderWith("nested", {{"deep/er/a.pdf", "tagged.pdf"}});
  const fs::path csv = verilune_.scratch() / "none.csv";
  // Nothing to check is a status of its own, for a pipeline pointed at the wrong folder.
  testing_support::CapturedRun run = verilune_.Run({"--folder", empty.string(), "--csv", csv.string()});
  // Nothing to check has its own status, 4, distinct from a failed file (1).
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.err, "verilune: no PDF files in '" + empty.string() + "'\n");
  // The PDF sits two levels down, so without --recursive the message also points to the
  // subfolders.
  run = verilune_.Run({"--folder", nested.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.err, "verilune: no PDF files in '" + nested.string() +
                         "'\nverilune: its subfolders hold PDF files: add --recursive to check them\n");
  // The same folder with -r finds the file: status 0 and no message.
  run = verilune_.Run({"--folder", nested.string(), "-r", "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(VeriluneTrustTest, ARerunSaysWhatItRerunsAndRememberedChoicesCanBeSwitchedOff) {
  const fs::path folder =
      FolderWith("remembered", {{"top.pdf", "tagged.pdf"}, {"sub/low.pdf", "untagged.pdf"}});
  const fs::path csv = verilune_.scratch() / "first.csv";
  // This first run is what later runs with no source repeat: the folder together with the
  // recursive choice.
  ASSERT_EQ(verilune_.Run({"--folder", folder.string(), "-r", "--csv", csv.string()}).exitCode, 0);

  // Given only a report, the run reruns the remembered folder with subfolders, says so on standard
  // error, and checks both files.
  testing_support::CapturedRun run = verilune_.Run({"--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "verilune: rerunning folder '" + folder.string() + "' with subfolders\n");
  EXPECT_NE(run.out.find("Files processed: 2\n"), std::string::npos) << run.out;

  // --no-recursive overrides the remembered choice, so only top.pdf is in the report; --no-open
  // keeps the report from being opened.
  run = verilune_.Run({"--no-recursive", "--no-open", "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "verilune: rerunning folder '" + folder.string() + "' without subfolders\n");
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + (folder / "top.pdf").string() + ",Yes,No,No\r\n");
  // The choice switched off is remembered as off.
  run = verilune_.Run({"--csv", csv.string()});
  EXPECT_EQ(run.err, "verilune: rerunning folder '" + folder.string() + "' without subfolders\n");

  const std::string file = (folder / "top.pdf").string();
  // A run on a single file replaces the remembered folder.
  ASSERT_EQ(verilune_.Run({file}).exitCode, 0);
  // With no arguments at all, that file is rerun and its answers are printed as for a single file.
  run = verilune_.Run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "verilune: rerunning file '" + file + "'\n");
  EXPECT_EQ(run.out, "File: " + file + "\nTagged: Yes\nPDF/UA Compliance: No\nPDF/A Compliance: No\n");
}

}  // namespace
}  // namespace e2e
