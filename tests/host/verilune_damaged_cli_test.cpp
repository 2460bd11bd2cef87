// The damaged-file set through the installed `verilune`, a folder into a CSV
// report: the run ends normally, every file is a row or a counted failure,
// and the summary adds up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/host/installed_verilune.h"
#include "tests/support/damaged_pdfs.h"

namespace e2e {
namespace {

// The number after `label` in the summary; -1 when it is missing.
long SummaryCount(const std::string& out, const std::string& label) {
  const size_t at = out.find(label + ": ");
  if (at == std::string::npos) return -1;
  return std::stol(out.substr(at + label.size() + 2));
}

// Records of a CSV text; a line end inside a quoted field is part of it (a
// damaged packet can give a value that runs over several lines).
long CsvRecords(const std::string& text) {
  long records = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == '\n' && !quoted) ++records;
  }
  return records;
}

TEST(VeriluneDamagedCliTest, EveryFileIsARowOrACountedFailure) {
  InstalledVerilune verilune;
  fixtures::DamagedSetOptions options;
  options.paddedFileSize = uint64_t{3} << 30;
  const fs::path set = verilune.scratch() / "set";
  const std::vector<fs::path> files = fixtures::WriteDamagedSet(set, options);
  const fs::path csv = verilune.scratch() / "damaged.csv";

  const testing_support::CapturedRun run = verilune.Run({"--folder", set.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1) << "some files do not open";
  EXPECT_EQ(run.err, "");
  const std::string report = ReadFile(csv);
  const long rows = CsvRecords(report) - 1;
  const long processed = SummaryCount(run.out, "Files processed");
  const long failed = SummaryCount(run.out, "Failed to open");
  EXPECT_EQ(processed, static_cast<long>(files.size())) << run.out;
  EXPECT_GT(failed, 0) << run.out;
  EXPECT_EQ(rows + failed, processed) << run.out;
  EXPECT_GE(processed, SummaryCount(run.out, "Tagged"));
  std::printf("damaged set through verilune: %ld files, %ld rows, %ld failed to open\n", processed, rows,
              failed);
}

}  // namespace
}  // namespace e2e
