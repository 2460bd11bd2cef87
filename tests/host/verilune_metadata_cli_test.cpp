// A metadata bomb through the installed `verilune`: a small file whose
// metadata inflates to 256 MiB fails its checks with the host's reason in a
// folder run, a one-file report and a one-file message, and is never
// answered; the file beside it is answered as ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/host/installed_verilune.h"
#include "tests/support/pdf_fixtures.h"

namespace e2e {
namespace {

// Four times the host's bound, from about 256 KB of compressed bytes.
constexpr std::uint64_t kBombSize = std::uint64_t{256} << 20;
constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

// Read whole, both files would be tagged PDF/UA-1 and PDF/A-2b documents: the
// bomb's zeros are dropped from the text the checks get.
fixtures::PdfSpec Claiming(bool bomb) {
  const std::string packet =
      fixtures::XmpPacket("pdfuaid:part=\"1\" pdfaid:part=\"2\" pdfaid:conformance=\"B\"");
  fixtures::PdfSpec spec;
  spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
  if (bomb) {
    spec.encodedMetadata = fixtures::DeflatedPadded(packet, kBombSize, '\0');
  } else {
    spec.metadata = packet;
  }
  return spec;
}

class VeriluneMetadataCliTest : public ::testing::Test {
 protected:
  VeriluneMetadataCliTest() : folder_(verilune_.scratch() / "in"), bomb_(folder_ / "bomb.pdf") {
    fs::create_directories(folder_);
    fixtures::WritePdf(bomb_, Claiming(true));
    fixtures::WritePdf(folder_ / "good.pdf", Claiming(false));
  }

  std::string Named() const {
    return "verilune: cannot open '" + bomb_.string() + "': its metadata is larger than 64 MiB\n";
  }

  InstalledVerilune verilune_;
  const fs::path folder_;
  const fs::path bomb_;
};

TEST_F(VeriluneMetadataCliTest, TheBombIsSmallAndFailsItsChecksInAFolderRun) {
  ASSERT_LT(fs::file_size(bomb_), std::uintmax_t{1} << 20);
  const fs::path csv = verilune_.scratch() / "folder.csv";
  testing_support::CapturedRun run = verilune_.Run({"--folder", folder_.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "CSV export completed successfully!\nProcessing complete.\nFiles processed: 2\nTagged: 1\n"
            "PDF/UA compliant: 1\nPDF/A compliant: 1\nFailed to open: 1\n");
  EXPECT_EQ(run.err, Named());
  EXPECT_EQ(ReadFile(csv),
            std::string(kHeader) + (folder_ / "good.pdf").string() + ",Yes,PDF/UA-1,PDF/A-2b\r\n");

  // The host's own report carries the reason.
  const fs::path json = verilune_.scratch() / "folder.json";
  run = verilune_.Run({"--folder", folder_.string(), "--json", json.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, Named());
  const std::string report = ReadFile(json);
  const size_t line = report.find("bomb.pdf");
  ASSERT_NE(line, std::string::npos) << report;
  const std::string record = report.substr(line, report.find('\n', line) - line);
  EXPECT_NE(record.find("\"opened\":true,\"reason\":\"its metadata is larger than 64 MiB\"}"),
            std::string::npos)
      << record;
}

TEST_F(VeriluneMetadataCliTest, TheBombAloneFailsInAReportAndInAMessage) {
  const fs::path csv = verilune_.scratch() / "one.csv";
  testing_support::CapturedRun run = verilune_.Run({"--file", bomb_.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "CSV export completed successfully!\n");
  EXPECT_EQ(run.err, Named());
  EXPECT_EQ(ReadFile(csv), kHeader);

  // The plug-in's message comes while the document is open; the host names
  // the file when it is closed.
  run = verilune_.Run({bomb_.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Failed to open or process the PDF.\n" + Named());
}

}  // namespace
}  // namespace e2e
