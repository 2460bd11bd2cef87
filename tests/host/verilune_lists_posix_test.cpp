// `find … -print0 | verilune --files-from - -0 --json -`: a pipeline of names
// only POSIX file systems hold, with line ends and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/host/installed_verilune.h"

namespace e2e {
namespace {

TEST(VeriluneListsPosixTest, NulSeparatedNamesFromAPipe) {
  InstalledVerilune verilune;
  const fs::path folder = verilune.scratch() / "odd";
  fs::create_directories(folder);
  const std::string lineEnd = (folder / "two\nlines.pdf").string();
  const std::string latin1 = (folder / "caf\xE9.pdf").string();
  const std::string plain = (folder / "plain.pdf").string();
  fs::copy_file(InstalledSamples() / "accessible" / "pdfua-1.pdf", lineEnd);
  fs::copy_file(InstalledSamples() / "archive" / "pdfa-2b.pdf", latin1);
  fs::copy_file(InstalledSamples() / "untagged.pdf", plain);

  // Sorted by bytes: "caf\xE9" < "plain" < "two\nlines".
  const std::string pipeline =
      "find \"$1\" -name '*.pdf' -print0 | LC_ALL=C sort -z | \"$0\" --files-from - -0 --json - --require "
      "pdf-ua";
  testing_support::CapturedRun run = testing_support::RunCaptured(
      "/bin/sh", {"-c", pipeline, InstalledProgram().string(), folder.string()}, verilune.scratch());
  EXPECT_EQ(run.exitCode, 3) << run.err;
  // The report has standard output: the summary goes with the messages.
  EXPECT_EQ(run.err, "verilune: does not meet --require pdf-ua: '" + latin1 + "' (PDF/UA: No)\n" +
                         "verilune: does not meet --require pdf-ua: '" + plain + "' (PDF/UA: No)\n" +
                         "Processing complete.\nFiles processed: 3\nTagged: 1\nPDF/UA compliant: 1\n"
                         "PDF/A compliant: 1\nFailed to open: 0\n");
  const std::string& json = run.out;
  const size_t first = json.find("caf\xEF\xBF\xBD.pdf\",\"path_base64\":\"");
  const size_t second = json.find("plain.pdf\"", first);
  const size_t third = json.find("two\\nlines.pdf\"", second);
  EXPECT_NE(first, std::string::npos) << json;
  EXPECT_NE(second, std::string::npos) << json;
  EXPECT_NE(third, std::string::npos) << json;
  EXPECT_NE(json.find("\"pdf_ua\":\"PDF/UA-1\",\"pdf_a\":null,\"meets_requirements\":true"),
            std::string::npos);
  EXPECT_NE(json.find("\"kind\":\"list\",\"path\":\"-\""), std::string::npos);
  EXPECT_NE(json.find("\"files_processed\":3,"), std::string::npos);

  // Read by lines the same bytes are other names, which do not exist: each
  // fails, named, and nothing else is checked.
  const fs::path list = verilune.scratch() / "list";
  std::ofstream(list, std::ios::binary) << lineEnd << "\n";
  run = verilune.Run({"--files-from", list.string(), "--json", "-"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("verilune: cannot open '" + (folder / "two").string() + "': "), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\"files_processed\":2,\"tagged\":0,\"pdf_ua\":0,\"pdf_a\":0,\"failed\":2"),
            std::string::npos)
      << run.out;
}

// A walk that a link leads into a folder by another path first goes past the
// listed files of that folder: they are checked all the same, each in the
// list's order, as is a listed file that is not there.
TEST(VeriluneListsPosixTest, AListedFileAWalkPassesByThroughALink) {
  InstalledVerilune verilune;
  const fs::path tree = verilune.scratch() / "tree";
  fs::create_directories(tree / "a");
  fs::create_directories(tree / "b");
  fs::create_directories(tree / "c");
  fs::copy_file(InstalledSamples() / "tagged.pdf", tree / "a" / "1.pdf");
  fs::copy_file(InstalledSamples() / "untagged.pdf", tree / "b" / "x.pdf");
  fs::copy_file(InstalledSamples() / "accessible" / "pdfua-1.pdf", tree / "b" / "y.pdf");
  fs::copy_file(InstalledSamples() / "archive" / "pdfa-2b.pdf", tree / "c" / "2.pdf");
  fs::copy_file(InstalledSamples() / "archive" / "pdfa-4.pdf", tree / "c" / "3.pdf");
  // Walked before b by name, so the walk meets b's files as a/link/...
  fs::create_directory_symlink("../b", tree / "a" / "link");
  const std::vector<std::string> listed = {
      (tree / "a" / "1.pdf").string(), (tree / "b" / "x.pdf").string(),    (tree / "b" / "y.pdf").string(),
      (tree / "c" / "2.pdf").string(), (tree / "c" / "gone.pdf").string(), (tree / "c" / "3.pdf").string()};
  const fs::path list = verilune.scratch() / "list";
  {
    std::ofstream out(list, std::ios::binary);
    for (const std::string& path : listed) out << path << "\n";
  }
  const fs::path csv = verilune.scratch() / "r.csv";
  const fs::path json = verilune.scratch() / "r.json";
  const testing_support::CapturedRun run =
      verilune.Run({"--files-from", list.string(), "--csv", csv.string(), "--json", json.string(), "-v"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  std::string checked;
  for (const std::string& path : listed) {
    checked += path.ends_with("gone.pdf")
                   ? "verilune: cannot open '" + path + "': no such file, or it cannot be read\n"
                   : "verilune: checked '" + path + "'\n";
  }
  EXPECT_EQ(run.err, checked);
  EXPECT_EQ(ReadFile(csv), "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n" + listed[0] +
                               ",Yes,No,No\r\n" + listed[1] + ",No,No,No\r\n" + listed[2] +
                               ",Yes,PDF/UA-1,No\r\n" + listed[3] + ",No,No,PDF/A-2b\r\n" + listed[5] +
                               ",No,No,PDF/A-4\r\n");
  const std::string report = ReadFile(json);
  size_t at = 0;
  for (const std::string& path : listed) {
    at = report.find("\"path\":\"" + path + "\"", at);
    EXPECT_NE(at, std::string::npos) << path << "\n" << report;
  }
  EXPECT_NE(report.find("\"files_processed\":6,"), std::string::npos) << report;
}

}  // namespace
}  // namespace e2e
