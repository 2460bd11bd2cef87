// The installed `verilune` choosing its files and judging them: --require
// over the samples, --files-from, several files answered each in a message,
// --exclude against a tree; option lines and the statuses they end with.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "tests/host/installed_verilune.h"

namespace e2e {
namespace {

// Every usage error ends with this hint. The leading newline puts it on its own line after the
// message, and in the cases below each status-2 answer ends with it and leaves standard output
// empty.
constexpr char kTryHelp[] = "\nTry 'verilune --help'.\n";

// Each test owns one InstalledVerilune. Its scratch() folder receives the lists, trees and reports
// the test writes.
class VeriluneListsCliTest : public ::testing::Test {
 protected:
  // make_preferred turns the slashes written in the tests into the platform's separator. For
  // example, "archive/pdfa-2b.pdf" becomes archive\pdfa-2b.pdf on Windows, so the string matches
  // the path verilune prints in messages and rows.
  std::string Sample(const std::string& relative) {
    return (InstalledSamples() / fs::path(relative).make_preferred()).string();
  }
  InstalledVerilune verilune_;
};

// The four lines one file is answered with on standard output when no report is asked for. ua and
// a are what the tool prints: "No", or a part such as "PDF/UA-1" or "PDF/A-2a".
std::string Result(const std::string& path, const std::string& tagged, const std::string& ua,
                   const std::string& a) {
  return "File: " + path + "\nTagged: " + tagged + "\nPDF/UA Compliance: " + ua + "\nPDF/A Compliance: " + a +
         "\n";
}

// Splits at '\n' and drops each separator but keeps any '\r'. "a\nb\n" gives "a", "b", because the
// loop stops when begin reaches the size, so a final newline adds no empty line. Empty text gives
// no lines, and "a\n\nb" gives "a", "", "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = text.find('\n', begin);
    // With no newline left, end is npos and is passed as the length, so substr takes the rest of
    // the text.
    lines.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return lines;
}

// Each case runs verilune once and compares the status, standard output and standard error
// exactly. In these cases 0 means every requirement was met, 2 a usage error, 3 an unmet
// requirement and 1 a file that did not open. Status 1 wins over 3 when both happen.
TEST_F(VeriluneListsCliTest, OptionLinesAndTheirStatuses) {
  const std::string tagged = Sample("tagged.pdf");
  const std::string untagged = Sample("untagged.pdf");
  const std::string both = Sample("accessible/pdfua-1-pdfa-2a.pdf");
  const std::string archived = Sample("archive/pdfa-2b.pdf");
  const std::string password = Sample("problems/password.pdf");
  // Never created, so --files-from cannot read it. The expected message ends in the system's own
  // error text.
  const std::string missingList = (verilune_.scratch() / "no-list.txt").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  // "pdf-a-2" is met by a PDF/A-2a file, but "pdf-a-2b" is not. Where a level is named it must
  // match the file's level. An unmet requirement still prints the file's answer before exiting
  // with 3.
  const Case cases[] = {
      {{"--require", "pdf-x", tagged},
       2,
       "",
       "verilune: unknown requirement 'pdf-x' for --require: use tagged, pdf-ua, pdf-ua-1, pdf-ua-2, pdf-a, "
       "pdf-a-1 to pdf-a-4, or a part and level such as pdf-a-2b" +
           std::string(kTryHelp)},
      {{"--require", "tagged", tagged}, 0, Result(tagged, "Yes", "No", "No"), ""},
      {{"--require", "pdf-ua", untagged},
       3,
       Result(untagged, "No", "No", "No"),
       "verilune: does not meet --require pdf-ua: '" + untagged + "' (PDF/UA: No)\n"},
      {{"--require", "pdf-ua-1", "--require", "pdf-a-2", both},
       0,
       Result(both, "Yes", "PDF/UA-1", "PDF/A-2a"),
       ""},
      {{"--require", "pdf-a-2b", "--require", "tagged", archived},
       3,
       Result(archived, "No", "No", "PDF/A-2b"),
       "verilune: does not meet --require tagged: '" + archived + "' (Tagged: No)\n"},
      {{"--require", "pdf-a-2b", both},
       3,
       Result(both, "Yes", "PDF/UA-1", "PDF/A-2a"),
       "verilune: does not meet --require pdf-a-2b: '" + both + "' (PDF/A: PDF/A-2a)\n"},
      // A file that fails says more than one that does not meet a requirement.
      {{"--require", "pdf-ua", untagged, password},
       1,
       Result(untagged, "No", "No", "No"),
       "verilune: does not meet --require pdf-ua: '" + untagged + "' (PDF/UA: No)\nverilune: cannot open '" +
           password + "': it needs a password\nFailed to open or process the PDF.\n"},
      // Several files without a report: a message each.
      {{tagged, both},
       0,
       Result(tagged, "Yes", "No", "No") + Result(both, "Yes", "PDF/UA-1", "PDF/A-2a"),
       ""},
      {{"--files-from", missingList},
       2,
       "",
       "verilune: cannot read the list of files '" + missingList + "': No such file or directory" +
           std::string(kTryHelp)},
      {{"-0", tagged},
       2,
       "",
       "verilune: -0 (--null) is how the list of --files-from is read: give --files-from FILE" +
           std::string(kTryHelp)},
      {{"--exclude", "*.pdf", tagged},
       2,
       "",
       "verilune: --exclude leaves paths out of a folder's walk: give a folder (PATH or --folder)" +
           std::string(kTryHelp)},
  };
  // Every case has at least two arguments, so c.args[1] is always in range when it labels a
  // failing case.
  for (const Case& c : cases) {
    const testing_support::CapturedRun run = verilune_.Run(c.args);
    EXPECT_EQ(run.exitCode, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.err, c.err) << c.args[0] << " " << c.args[1];
  }
}

// Runs the samples folder recursively under requirements and checks the messages, the reports and
// the status that results.
TEST_F(VeriluneListsCliTest, RequireOverTheSamples) {
  const fs::path plain = verilune_.scratch() / "plain.csv";
  // A baseline run without --require. It exits 1 because damaged.pdf and password.pdf do not open.
  ASSERT_EQ(verilune_.Run({InstalledSamples().string(), "-r", "--csv", plain.string()}).exitCode, 1);

  const fs::path csv = verilune_.scratch() / "r.csv";
  const fs::path json = verilune_.scratch() / "r.json";
  // The same walk with --require pdf-a and both reports, so each can be compared against the
  // baseline.
  testing_support::CapturedRun run = verilune_.Run({InstalledSamples().string(), "-r", "--require", "pdf-a",
                                                    "--csv", csv.string(), "--json", json.string()});
  // Two samples do not open: that outranks the requirement.
  EXPECT_EQ(run.exitCode, 1);
  // Standard error also holds the two open failures. Only the requirement lines are kept, in the
  // order they came.
  std::vector<std::string> unmet;
  for (const std::string& line : Lines(run.err)) {
    if (line.starts_with("verilune: does not meet")) unmet.push_back(line);
  }
  std::vector<std::string> expected;
  // These are the five samples that open with no PDF/A part, listed in the walk's order. The other
  // five opened samples carry PDF/A-1b, 2a, 2b, 3u or 4.
  for (const char* file : {"accessible/pdfua-1.pdf", "accessible/UNTAGGED-CLAIMS-UA.PDF",
                           "archive/older/no-metadata.pdf", "tagged.pdf", "untagged.pdf"})
    expected.push_back("verilune: does not meet --require pdf-a: '" + Sample(file) + "' (PDF/A: No)");
  EXPECT_EQ(unmet, expected) << run.err;
  // The CSV does not change for a requirement.
  EXPECT_EQ(ReadFile(csv), ReadFile(plain));
  const std::string document = ReadFile(json);
  // The JSON report echoes the requirements it was given and counts the five unmet files.
  EXPECT_NE(document.find("\"require\":[\"pdf-a\"]"), std::string::npos);
  EXPECT_NE(document.find("\"not_meeting_requirements\":5"), std::string::npos);
  // pdfa-4.pdf meets the requirement and has an empty unmet list. A record with a null pdf_a lists
  // "pdf-a" as unmet.
  EXPECT_NE(document.find("\"pdf_a\":\"PDF/A-4\",\"meets_requirements\":true,\"unmet\":[]"),
            std::string::npos);
  EXPECT_NE(document.find("\"pdf_a\":null,\"meets_requirements\":false,\"unmet\":[\"pdf-a\"]"),
            std::string::npos);
  // A file that did not open cannot be judged.
  EXPECT_NE(document.find("\"reason\":\"it needs a password\",\"meets_requirements\":null"),
            std::string::npos);

  // Without the failures the run ends with the requirement's own status.
  run = verilune_.Run({InstalledSamples().string(), "-r", "--exclude", "problems", "--require", "tagged",
                       "--require", "pdf-ua", "--json", "-"});
  // With problems excluded no file fails to open, so the unmet requirements decide the status.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  // A file missing several requirements gets one line. The requirements and the answers behind
  // them are each joined by ", ", in the order they were given.
  EXPECT_NE(run.err.find("verilune: does not meet --require tagged, --require pdf-ua: '" +
                         Sample("untagged.pdf") + "' (Tagged: No, PDF/UA: No)\n"),
            std::string::npos)
      << run.err;
  // tagged.pdf meets --require tagged, so only pdf-ua is named for it.
  EXPECT_NE(
      run.err.find("verilune: does not meet --require pdf-ua: '" + Sample("tagged.pdf") + "' (PDF/UA: No)\n"),
      std::string::npos)
      << run.err;
}

// The list's files, in its order, into one report: the rows a folder run
// gives when the list is that folder's walk; a path that names nothing fails.
TEST_F(VeriluneListsCliTest, FilesFromAList) {
  // The baseline CSV of a recursive walk over the samples. The list written below is built from
  // it.
  const fs::path plain = verilune_.scratch() / "plain.csv";
  ASSERT_EQ(verilune_.Run({InstalledSamples().string(), "-r", "--csv", plain.string()}).exitCode, 1);
  std::vector<std::string> walk;
  for (const std::string& line : Lines(ReadFile(plain))) {
    // Takes the text before the first comma of each row as its path, skipping the header. This
    // holds because no sample path contains a comma.
    if (!line.empty() && !line.starts_with("File Path,")) walk.push_back(line.substr(0, line.find(',')));
  }
  // Ten rows: the twelve samples less the two that do not open.
  ASSERT_EQ(walk.size(), 10u);
  // The two that fail have no row: they go where the walk meets them.
  const fs::path list = verilune_.scratch() / "all.txt";
  {
    // Opened in binary so "\n" is written as is on every platform. The password line ends in
    // "\r\n", so the list mixes both line ends.
    std::ofstream out(list, std::ios::binary);
    for (const std::string& path : walk) {
      // damaged.pdf and password.pdf sort before repaired-xref.pdf in problems. Putting them here
      // gives the list the walk's full order of twelve files.
      if (path == Sample("problems/repaired-xref.pdf"))
        out << Sample("problems/damaged.pdf") << "\n" << Sample("problems/password.pdf") << "\r\n";
      out << path << "\n";
    }
  }
  const fs::path csv = verilune_.scratch() / "list.csv";
  testing_support::CapturedRun run = verilune_.Run({"--files-from", list.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  // The rows equal the folder run's rows. The count of 12 includes the 2 failures.
  EXPECT_EQ(ReadFile(csv), ReadFile(plain));
  EXPECT_EQ(run.out,
            "Processing complete.\nFiles processed: 12\nTagged: 5\nPDF/UA compliant: 2\nPDF/A compliant: 5\n"
            "Failed to open: 2\n");

  // In the list's own order; a missing path is a failure, named.
  const std::string missing = (verilune_.scratch() / "gone.pdf").string();
  {
    std::ofstream out(list, std::ios::binary);
    // Not in name order, and with a missing path in the middle, so the report has to follow the
    // list to match.
    out << Sample("untagged.pdf") << "\n" << missing << "\n" << Sample("archive/pdfa-4.pdf") << "\n";
  }
  const fs::path json = verilune_.scratch() / "list.json";
  run = verilune_.Run({"--files-from", list.string(), "--json", json.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("verilune: cannot open '" + missing + "': "), std::string::npos) << run.err;
  const std::string document = ReadFile(json);
  // Captures every "path" value in the report. The first one is the list's own record.
  const std::regex path("\"path\":\"([^\"]*)\"");
  std::vector<std::string> paths;
  for (auto it = std::sregex_iterator(document.begin(), document.end(), path); it != std::sregex_iterator();
       ++it)
    paths.push_back((*it)[1].str());
  // The list first, as a source of its own; then its files.
  ASSERT_EQ(paths.size(), 4u) << document;
  EXPECT_NE(document.find("{\"kind\":\"list\""), std::string::npos);
  // The regex matches the two characters of a JSON-escaped backslash, and each pair becomes one
  // backslash. Windows paths then compare equal to Sample's output, while POSIX paths contain none
  // and are left unchanged.
  EXPECT_EQ(std::regex_replace(paths[1], std::regex("\\\\\\\\"), "\\"), Sample("untagged.pdf"));
  EXPECT_EQ(std::regex_replace(paths[2], std::regex("\\\\\\\\"), "\\"), missing);
  EXPECT_EQ(std::regex_replace(paths[3], std::regex("\\\\\\\\"), "\\"), Sample("archive/pdfa-4.pdf"));
  // Only gone.pdf counts as failed.
  EXPECT_NE(document.find("\"failed\":1"), std::string::npos);

  // An empty list checks nothing, and says so.
  { std::ofstream out(list, std::ios::binary); }
  run = verilune_.Run({"--files-from", list.string(), "--csv", csv.string()});
  EXPECT_EQ(run.err, "verilune: no PDF files in '" + list.string() + "'\n");
  // Nothing to check exits with 4. The CSV is still written, holding its header only.
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(ReadFile(csv), "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n");
}

// Left out of the walk, the count and every report alike; what stays keeps
// the plain run's order and rows.
TEST_F(VeriluneListsCliTest, ExcludeAgainstATree) {
  const fs::path tree = verilune_.scratch() / "tree";
  // Works on a copy under scratch. The baseline is taken from the same copy, so its rows name the
  // same paths as the excluded run.
  fs::copy(InstalledSamples(), tree, fs::copy_options::recursive);
  const fs::path plain = verilune_.scratch() / "plain.csv";
  ASSERT_EQ(verilune_.Run({tree.string(), "-r", "--csv", plain.string()}).exitCode, 1);

  const fs::path csv = verilune_.scratch() / "x.csv";
  const fs::path json = verilune_.scratch() / "x.json";
  const fs::path html = verilune_.scratch() / "x.html";
  const testing_support::CapturedRun run = verilune_.Run(
      {tree.string(), "-r", "--exclude", "archive/older", "--exclude", "*.PDF", "--exclude", "problems/[dp]*",
       "--csv", csv.string(), "--json", json.string(), "--html", html.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Ten opened files less three gives 7. Tagged drops from 5 to 4 without no-metadata.pdf, PDF/A
  // drops from 5 to 4 without pdfa-1b.pdf, and nothing fails, so the status is 0.
  EXPECT_EQ(run.out,
            "Processing complete.\nFiles processed: 7\nTagged: 4\nPDF/UA compliant: 2\nPDF/A compliant: 4\n"
            "Failed to open: 0\n");
  std::string kept;
  for (const std::string& line : Lines(ReadFile(plain))) {
    // Drops the baseline rows the patterns remove. The header contains neither word and is kept,
    // and the two failures never had rows.
    if (line.empty() || line.find("older") != std::string::npos || line.find("CLAIMS") != std::string::npos)
      continue;
    // Each line still ends in '\r', so appending "\n" restores the report's CR LF.
    kept += line + "\n";
  }
  EXPECT_EQ(ReadFile(csv), kept);
  const std::string document = ReadFile(json);
  // The patterns are echoed exactly as given, in their order.
  EXPECT_NE(document.find("\"exclude\":[\"archive/older\",\"*.PDF\",\"problems/[dp]*\"]"), std::string::npos);
  EXPECT_NE(document.find("\"files_processed\":7,"), std::string::npos);
  EXPECT_EQ(document.find("/older/"), std::string::npos);
  // The HTML report joins the patterns with ", ".
  EXPECT_NE(
      ReadFile(html).find("Excluded: <span class=\"excluded\">archive/older, *.PDF, problems/[dp]*</span>"),
      std::string::npos);
}

}  // namespace
}  // namespace e2e
