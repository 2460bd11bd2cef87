// The installed `verilune` writing the host's reports: JSON and HTML beside
// the plug-in's CSV, reports on standard output, several sources in one run.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/reports/csv_report.h"
#include "tests/host/reports/reports_cli_support.h"

namespace e2e {
namespace {

// The plug-in's own summary for the installed samples read with -r: 12 processed, of which 2 fail
// to open.
constexpr char kSamplesSummary[] =
    "Processing complete.\n"
    "Files processed: 12\n"
    "Tagged: 5\n"
    "PDF/UA compliant: 2\n"
    "PDF/A compliant: 5\n"
    "Failed to open: 2\n";

// Paths are compared in this form against verilune's messages and reports.
std::string Path(const fs::path& p) {
  return p.string();
}

class VeriluneReportsCliTest : public ::testing::Test {
 protected:
  fs::path Scratch(const std::string& name) const { return verilune_.scratch() / name; }
  InstalledVerilune verilune_;
};

TEST_F(VeriluneReportsCliTest, JsonAndHtmlAgreeWithTheCsvRowForRow) {
  const fs::path csv = Scratch("r.csv"), json = Scratch("r.json"), html = Scratch("r.html");
  const testing_support::CapturedRun run = verilune_.Run(
      {Path(InstalledSamples()), "-r", "--csv", Path(csv), "--json", Path(json), "--html", Path(html)});
  // Exit 1 means the run finished but some files failed; usage errors give 2, as the last test
  // shows.
  EXPECT_EQ(run.exitCode, 1) << "two samples do not open";
  // The plug-in wrote the CSV itself and told its own summary.
  EXPECT_EQ(run.out, std::string("CSV export completed successfully!\n") + kSamplesSummary);
  // Each failed file named once, with the reason the reports give.
  const fs::path problems = InstalledSamples() / "problems";
  // Failures come in the order the walk met them, damaged.pdf before password.pdf, one line each.
  EXPECT_EQ(run.err, "verilune: cannot open '" + Path(problems / "damaged.pdf") +
                         "': not a PDF, or damaged beyond repair\nverilune: cannot open '" +
                         Path(problems / "password.pdf") + "': it needs a password\n");

  const std::vector<reports::CsvRecord> rows = CsvRecords(ReadFile(csv));
  // Eleven lines: the header and ten rows. That is the 12 files processed less the 2 that failed,
  // since the CSV has rows only for opened files.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].raw, reports::kCsvHeader);
  rapidjson::Document doc;
  ParseJson(ReadFile(json), &doc);
  // The JSON's checked files must equal the CSV's row paths, order included.
  EXPECT_EQ(CheckedFiles(doc), CsvFiles(rows)) << "the same files, in the same order";

  EXPECT_STREQ(doc["tool"].GetString(), "verilune");
  ASSERT_EQ(doc["sources"].Size(), 1u);
  EXPECT_STREQ(doc["sources"][0]["kind"].GetString(), "folder");
  EXPECT_EQ(doc["sources"][0]["path"].GetString(), Path(InstalledSamples()));
  EXPECT_TRUE(doc["options"]["recursive"].GetBool());
  const auto& files = doc["files"];
  // Unlike the CSV, the JSON lists all 12 files, failures included.
  ASSERT_EQ(files.Size(), 12u);
  std::vector<std::pair<std::string, std::string>> failed;
  for (const auto& f : files.GetArray()) {
    // In these samples a reason marks only a file that failed to open, so it must carry opened
    // false.
    if (f.HasMember("reason")) {
      EXPECT_FALSE(f["opened"].GetBool());
      failed.emplace_back(f["path"].GetString(), f["reason"].GetString());
    } else {
      EXPECT_TRUE(f["opened"].GetBool());
    }
    // Only the file with a broken cross-reference table was repaired on open.
    const bool repairedOnOpen = std::string(f["path"].GetString()).ends_with("repaired-xref.pdf");
    // repaired is left out for every other file rather than written as false.
    EXPECT_EQ(f.HasMember("repaired"), repairedOnOpen) << f["path"].GetString();
    if (f.HasMember("repaired")) {
      EXPECT_TRUE(f["repaired"].GetBool());
    }
  }
  // Sorted so the check does not depend on the order the files were met; the expected list is
  // already in sorted order.
  std::sort(failed.begin(), failed.end());
  const std::vector<std::pair<std::string, std::string>> expectedFailures = {
      {Path(InstalledSamples() / "problems" / "damaged.pdf"), "not a PDF, or damaged beyond repair"},
      {Path(InstalledSamples() / "problems" / "password.pdf"), "it needs a password"},
  };
  EXPECT_EQ(failed, expectedFailures);
  const auto& s = doc["summary"];
  EXPECT_EQ(s["files_processed"].GetInt(), 12);
  EXPECT_EQ(s["tagged"].GetInt(), 5);
  EXPECT_EQ(s["pdf_ua"].GetInt(), 2);
  EXPECT_EQ(s["pdf_a"].GetInt(), 5);
  EXPECT_EQ(s["failed"].GetInt(), 2);

  // The page carries the same files in the same order.
  const std::string page = ReadFile(html);
  // The page embeds its file table as JSON inside this script element; the text up to the next
  // closing script tag is parsed as one array.
  const std::string open = "<script type=\"application/json\" id=\"verilune-files\">";
  const size_t begin = page.find(open) + open.size();
  const std::string data = page.substr(begin, page.find("</script>", begin) - begin);
  rapidjson::Document pageFiles;
  pageFiles.Parse(data.c_str(), data.size());
  ASSERT_FALSE(pageFiles.HasParseError());
  ASSERT_EQ(pageFiles.Size(), files.Size());
  for (rapidjson::SizeType i = 0; i < files.Size(); ++i) {
    // Each page entry is an array. [0] is the path; [1] is tagged as 1 or 0, or -1 when the JSON
    // has no tagged member; [5] is repaired as 1 or 0, with absence counted as 0.
    EXPECT_STREQ(pageFiles[i][0].GetString(), files[i]["path"].GetString());
    EXPECT_EQ(pageFiles[i][1].GetInt(),
              files[i].HasMember("tagged") ? (files[i]["tagged"].GetBool() ? 1 : 0) : -1);
    EXPECT_EQ(pageFiles[i][5].GetInt(),
              files[i].HasMember("repaired") && files[i]["repaired"].GetBool() ? 1 : 0);
  }
  // The failed counter must show 2 in exactly this markup, with its link to the failed filter.
  EXPECT_NE(
      page.find("<div class=\"count\" id=\"count-failed\"><dt><a href=\"#filter=failed\">Failed</a></dt><dd>"
                "<span class=\"n\">2</span>"),
      std::string::npos);
}

TEST_F(VeriluneReportsCliTest, ReportsOnStandardOutputMessagesOnStandardError) {
  const fs::path csv = Scratch("file.csv");
  // -o writes the plug-in's CSV to a file, giving the bytes the standard-output form must match.
  ASSERT_EQ(verilune_.Run({Path(InstalledSamples()), "-r", "-o", Path(csv)}).exitCode, 1);
  const std::string fromFile = ReadFile(csv);

  testing_support::CapturedRun run = RunRaw(verilune_, {Path(InstalledSamples()), "-r", "--csv", "-"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, fromFile) << "the same bytes as the plug-in's own file";
  // Every message on standard error; the plug-in's success message spoke of
  // a file the user never named, so only the summary is told.
  EXPECT_NE(run.err.find("Processing complete."), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("CSV export completed"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Failed to open: 2"), std::string::npos) << run.err;

  // Here the JSON goes to standard output while a named CSV is written beside it, so the plug-in's
  // success message is kept.
  run = RunRaw(verilune_,
               {Path(InstalledSamples()), "-r", "--json", "-", "--csv", Path(Scratch("beside.csv"))});
  EXPECT_EQ(run.exitCode, 1);
  rapidjson::Document doc;
  ParseJson(run.out, &doc);
  EXPECT_EQ(doc["summary"]["files_processed"].GetInt(), 12);
  EXPECT_EQ(CheckedFiles(doc), CsvFiles(CsvRecords(ReadFile(Scratch("beside.csv")))));
  EXPECT_NE(run.err.find("CSV export completed successfully!"), std::string::npos)
      << "the plug-in wrote the named CSV itself: " << run.err;

  // One file, no CSV named: the plug-in's rows still reach the JSON.
  const fs::path one = InstalledSamples() / "accessible" / "pdfua-1-pdfa-2a.pdf";
  // A single file with no CSV named; exit 0, as it opens and no file fails.
  run = RunRaw(verilune_, {"--file", Path(one), "--json", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ParseJson(run.out, &doc);
  ASSERT_EQ(doc["files"].Size(), 1u);
  EXPECT_STREQ(doc["files"][0]["pdf_a"].GetString(), "PDF/A-2a");
}

TEST_F(VeriluneReportsCliTest, SeveralSourcesIntoOneReport) {
  const fs::path a = InstalledSamples() / "tagged.pdf";
  const fs::path b = InstalledSamples() / "problems" / "password.pdf";
  const fs::path folder = InstalledSamples() / "archive";
  // Each source alone, as the plug-in reports it.
  std::string expectedRows;
  // Each source is run alone, writing alone.csv afresh. Its rows, with the header cut off and
  // joined in source order, are what the combined CSV must hold after its one header.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--file", Path(a)}, {"--file", Path(b)}, {"--folder", Path(folder), "-r"}}) {
    std::vector<std::string> withCsv = args;
    withCsv.insert(withCsv.end(), {"--csv", Path(Scratch("alone.csv"))});
    // The exit code is not checked, since the run on password.pdf alone has a file that fails.
    verilune_.Run(withCsv);
    const std::string alone = ReadFile(Scratch("alone.csv"));
    // rfind from position 0 tests that the file starts with the header.
    ASSERT_EQ(alone.rfind(reports::kCsvHeader, 0), 0u);
    expectedRows += alone.substr(reports::kCsvHeader.size());
  }

  const fs::path all = Scratch("all.csv"), json = Scratch("all.json");
  const testing_support::CapturedRun run =
      verilune_.Run({Path(a), Path(b), Path(folder), "-r", "--csv", Path(all), "--json", Path(json)});
  EXPECT_EQ(run.exitCode, 1) << "one file does not open";
  // Six processed: a.pdf, b.pdf and the archive folder's four files; b.pdf is the one failure.
  EXPECT_EQ(run.out,
            "Processing complete.\nFiles processed: 6\nTagged: 2\nPDF/UA compliant: 0\nPDF/A compliant: 3\n"
            "Failed to open: 1\n");
  EXPECT_EQ(run.err, "verilune: cannot open '" + Path(b) + "': it needs a password\n");
  EXPECT_EQ(ReadFile(all), std::string(reports::kCsvHeader) + expectedRows) << "one header, every row";

  rapidjson::Document doc;
  ParseJson(ReadFile(json), &doc);
  ASSERT_EQ(doc["sources"].Size(), 3u);
  // Sources are listed in the order given, each with its kind.
  EXPECT_STREQ(doc["sources"][0]["kind"].GetString(), "file");
  EXPECT_STREQ(doc["sources"][2]["kind"].GetString(), "folder");
  ASSERT_EQ(doc["files"].Size(), 6u);
  EXPECT_EQ(doc["files"][0]["path"].GetString(), Path(a));
  EXPECT_EQ(doc["files"][1]["path"].GetString(), Path(b));
  EXPECT_STREQ(doc["files"][1]["reason"].GetString(), "it needs a password");
  EXPECT_EQ(CheckedFiles(doc), CsvFiles(CsvRecords(ReadFile(all))));
  EXPECT_EQ(doc["summary"]["files_processed"].GetInt(), 6);
  EXPECT_EQ(doc["summary"]["failed"].GetInt(), 1);
}

TEST_F(VeriluneReportsCliTest, UsageOfTheReportOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::string a = Path(InstalledSamples() / "tagged.pdf");
  // Each case is a usage error: exit 2, then the message and the help hint on standard error.
  const Case cases[] = {
      {{a, Path(InstalledSamples()), "-r"},
       "several sources go into one report: name it with --csv, --json or --html"},
      {{a, "--csv", "-", "--json", "-"}, "only one report can go to standard output ('-')"},
      {{"--active", a, a, "--json", "x.json"},
       "--active checks the one document it opens: give no other source"},
      {{a, a, "--json", "x.json", "--open"},
       "--open opens the HTML page, else the CSV report: name one with --html FILE or --csv FILE"},
  };
  for (const Case& c : cases) {
    const testing_support::CapturedRun run = verilune_.Run(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "verilune: " + c.error + "\nTry 'verilune --help'.\n");
  }
  // A report that cannot be created is a run failure, exit 1 rather than 2.
  const testing_support::CapturedRun run =
      verilune_.Run({a, "--json", Path(Scratch("no-such-folder") / "r.json")});
  EXPECT_EQ(run.exitCode, 1);
  // Only the start of the message is checked, up to the colon after the path; the rest is not
  // compared.
  EXPECT_EQ(run.err.rfind("verilune: cannot create the JSON report '" +
                              Path(Scratch("no-such-folder") / "r.json") + "': ",
                          0),
            0u)
      << run.err;
}

}  // namespace
}  // namespace e2e
