// The installed `verilune` as scripts run it: short options together, quiet
// and verbose runs, the version, a folder with nothing to check, and what the
// host's reports add to the plug-in's answers (a PDF/UA declaration of an
// untagged file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/installed_verilune.h"
#include "tests/support/pdf_fixtures.h"

namespace e2e {
namespace {

constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";
constexpr char kTry[] = "Try 'verilune --help'.\n";

std::string Summary(int processed, int tagged, int failed) {
  return "Processing complete.\nFiles processed: " + std::to_string(processed) +
         "\nTagged: " + std::to_string(tagged) +
         "\nPDF/UA compliant: 0\nPDF/A compliant: 0\nFailed to open: " + std::to_string(failed) + "\n";
}

class VeriluneRunCliTest : public ::testing::Test {
 protected:
  VeriluneRunCliTest()
      : folder_(verilune_.scratch() / "in"),
        sub_(folder_ / "sub"),
        empty_(verilune_.scratch() / "empty"),
        nested_(verilune_.scratch() / "nested"),
        csv_(verilune_.scratch() / "r.csv") {
    fs::create_directories(sub_);
    fs::create_directories(empty_);
    fs::create_directories(nested_ / "inner");
    fs::copy_file(InstalledSamples() / "tagged.pdf", nested_ / "inner" / "c.pdf");
    fs::copy_file(InstalledSamples() / "tagged.pdf", folder_ / "a.pdf");
    fs::copy_file(InstalledSamples() / "untagged.pdf", sub_ / "b.pdf");
    fs::copy_file(InstalledSamples() / "problems" / "damaged.pdf", verilune_.scratch() / "damaged.pdf");
  }

  std::string A() const { return (folder_ / "a.pdf").string(); }
  std::string B() const { return (sub_ / "b.pdf").string(); }
  std::string Damaged() const { return (verilune_.scratch() / "damaged.pdf").string(); }

  InstalledVerilune verilune_;
  const fs::path folder_;
  const fs::path sub_;
  const fs::path empty_;
  const fs::path nested_;  // its one PDF file in a subfolder
  const fs::path csv_;
};

// Each line of options as a script gives it: the exit status, what reaches
// standard output and standard error, and the CSV report's rows when one is
// written.
TEST_F(VeriluneRunCliTest, OptionLinesAndTheirStatuses) {
  const std::string csv = csv_.string();
  const std::string folder = folder_.string();
  const std::string damagedLine =
      "verilune: cannot open '" + Damaged() + "': not a PDF, or damaged beyond repair\n";
  const std::string rows = std::string(kHeader) + A() + ",Yes,No,No\r\n" + B() + ",No,No,No\r\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    std::string csv;  // the report's bytes; empty: none is written
  };
  const Case cases[] = {
      {{"-V"}, 0, "verilune 1.1.0\n", "", ""},
      // Short options together, the last taking the next argument or the rest.
      {{"-rq", folder, "--csv", csv}, 0, "", "", rows},
      {{"-ro", csv, folder}, 0, "CSV export completed successfully!\n" + Summary(2, 1, 0), "", rows},
      {{"-qro" + csv, folder}, 0, "", "", rows},
      {{"-rx", folder}, 2, "", "verilune: unknown option '-x' in '-rx'\n" + std::string(kTry), ""},
      {{folder, "-ro"}, 2, "", "verilune: option '-o' needs a value\n" + std::string(kTry), ""},
      {{"-q", "-v", folder},
       2,
       "",
       "verilune: --quiet and --verbose ask for opposites: give one\n" + std::string(kTry),
       ""},
      // Quiet: neither the answers nor the summary, only what went wrong.
      {{"-q", A()}, 0, "", "", ""},
      {{"--quiet", Damaged()}, 1, "", damagedLine + "Failed to open or process the PDF.\n", ""},
      // Verbose: each file named as it is checked, beside the answers.
      {{"-rv", folder, "-o", csv},
       0,
       "CSV export completed successfully!\n" + Summary(2, 1, 0),
       "verilune: checked '" + A() + "'\nverilune: checked '" + B() + "'\n",
       rows},
      // Two sources: the host gives the summary of both.
      {{"-v", Damaged(), A(), "--csv", csv},
       1,
       Summary(2, 1, 1),
       damagedLine + "verilune: checked '" + A() + "'\n",
       std::string(kHeader) + A() + ",Yes,No,No\r\n"},
      // No PDF file to check: its own status, quiet or not.
      {{empty_.string(), "--csv", csv},
       4,
       "CSV export completed successfully!\n" + Summary(0, 0, 0),
       "verilune: no PDF files in '" + empty_.string() + "'\n",
       kHeader},
      {{"-q", empty_.string(), "--csv", csv},
       4,
       "",
       "verilune: no PDF files in '" + empty_.string() + "'\n",
       kHeader},
      {{"-q", nested_.string(), "--csv", csv},
       4,
       "",
       "verilune: no PDF files in '" + nested_.string() +
           "'\nverilune: its subfolders hold PDF files: add --recursive to check them\n",
       kHeader},
      // A failed file outranks a folder with nothing to check.
      {{"-q", Damaged(), empty_.string(), "--csv", csv},
       1,
       "",
       damagedLine + "verilune: no PDF files in '" + empty_.string() + "'\n",
       kHeader},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    fs::remove(csv_);
    const testing_support::CapturedRun run = verilune_.Run(c.args);
    EXPECT_EQ(run.exitCode, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(fs::exists(csv_) ? ReadFile(csv_) : "", c.csv);
  }
}

// An untagged file whose metadata declares PDF/UA: the plug-in's rule stands
// (PDF/UA "No", not counted) and the CSV is as ever; the JSON report says
// what it declares in a member of its own.
TEST_F(VeriluneRunCliTest, AnUntaggedFileDeclaringPdfUaIsShownAsDeclaredNotTagged) {
  const fs::path claims = verilune_.scratch() / "claims";
  fs::create_directories(claims);
  struct File {
    const char* name;
    fixtures::MarkInfo markInfo;
    std::string attributes;
    std::string body;
    std::string csvRow;
    std::string jsonAnswers;
  };
  const File files[] = {
      {"1-attribute.pdf", fixtures::MarkInfo::kMissing, "pdfuaid:part=\"1\"", "", ",No,No,No",
       "\"tagged\":false,\"pdf_ua\":null,\"pdf_ua_note\":\"declared, not "
       "tagged\",\"pdf_ua_declared\":\"PDF/UA-1\","
       "\"pdf_a\":null}"},
      {"2-element.pdf", fixtures::MarkInfo::kMarkedFalse, "pdfaid:part=\"2\" pdfaid:conformance=\"B\"",
       "<pdfuaid:part> 2 </pdfuaid:part>", ",No,No,PDF/A-2b",
       "\"tagged\":false,\"pdf_ua\":null,\"pdf_ua_note\":\"declared, not "
       "tagged\",\"pdf_ua_declared\":\"PDF/UA-2\","
       "\"pdf_a\":\"PDF/A-2b\"}"},
      {"3-revision.pdf", fixtures::MarkInfo::kMissing, "pdfuaid:rev=\"2024\"", "", ",No,No,No",
       "\"tagged\":false,\"pdf_ua\":null,\"pdf_ua_note\":\"declared, not "
       "tagged\",\"pdf_ua_declared\":\"PDF/UA\","
       "\"pdf_a\":null}"},
      // Tagged, the declaration counts as always; untagged without one, nothing is added.
      {"4-tagged.pdf", fixtures::MarkInfo::kMarkedTrue, "pdfuaid:part=\"1\"", "", ",Yes,PDF/UA-1,No",
       "\"tagged\":true,\"pdf_ua\":\"PDF/UA-1\",\"pdf_a\":null}"},
      {"5-plain.pdf", fixtures::MarkInfo::kMissing, "pdfuaid:partial=\"1\"", "", ",No,No,No",
       "\"tagged\":false,\"pdf_ua\":null,\"pdf_a\":null}"},
  };
  std::string csvRows = kHeader;
  for (const File& file : files) {
    fixtures::PdfSpec spec;
    spec.markInfo = file.markInfo;
    spec.metadata = fixtures::XmpPacket(file.attributes, file.body);
    fixtures::WritePdf(claims / file.name, spec);
    csvRows += (claims / file.name).string() + file.csvRow + "\r\n";
  }
  const fs::path json = verilune_.scratch() / "r.json";
  const testing_support::CapturedRun run =
      verilune_.Run({claims.string(), "--csv", csv_.string(), "--json", json.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "CSV export completed successfully!\nProcessing complete.\nFiles processed: 5\nTagged: 1\n"
            "PDF/UA compliant: 1\nPDF/A compliant: 1\nFailed to open: 0\n");
  EXPECT_EQ(ReadFile(csv_), csvRows);
  const std::string report = ReadFile(json);
  for (const File& file : files) {
    const size_t at = report.find(file.name);
    ASSERT_NE(at, std::string::npos) << file.name << "\n" << report;
    const std::string record = report.substr(at, report.find('\n', at) - at);
    EXPECT_NE(record.find("\"opened\":true," + file.jsonAnswers), std::string::npos) << record;
  }
  EXPECT_NE(
      report.find("\"summary\":{\"files_processed\":5,\"tagged\":1,\"pdf_ua\":1,\"pdf_a\":1,\"failed\":0}"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find("\"unread_folders\":[]"), std::string::npos) << report;
}

}  // namespace
}  // namespace e2e
