// The damaged-file set through the installed `verilune`, a folder into a CSV
// report: the run ends normally, every file is a row or a counted failure,
// and the summary adds up. Then what the file system can put in the way: a
// name that is not UTF-8, a path longer than the system takes, a file the
// user may not read.
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/host/installed_verilune.h"
#include "tests/host/installed_verilune_as_nobody_posix.h"
#include "tests/support/damaged_pdfs.h"
#include "tests/support/pdf_fixtures.h"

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
  const std::string report = ReadFile(csv);
  const long rows = CsvRecords(report) - 1;
  const long processed = SummaryCount(run.out, "Files processed");
  const long failed = SummaryCount(run.out, "Failed to open");
  EXPECT_EQ(processed, static_cast<long>(files.size())) << run.out;
  EXPECT_GT(failed, 0) << run.out;
  EXPECT_EQ(rows + failed, processed) << run.out;
  // Every failed file is named, once, with its reason.
  long named = 0;
  for (size_t at = run.err.find("verilune: cannot open '"); at != std::string::npos;
       at = run.err.find("verilune: cannot open '", at + 1)) {
    ++named;
    const size_t end = run.err.find('\n', at);
    EXPECT_NE(run.err.substr(at, end - at).find("': "), std::string::npos);
  }
  EXPECT_EQ(named, failed) << run.err;
  EXPECT_EQ(static_cast<long>(std::count(run.err.begin(), run.err.end(), '\n')), failed) << run.err;
  EXPECT_GE(processed, SummaryCount(run.out, "Tagged"));
  std::printf("damaged set through verilune: %ld files, %ld rows, %ld failed to open\n", processed, rows,
              failed);
}

constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

std::string Summary(int processed, int tagged, int failed) {
  return "CSV export completed successfully!\nProcessing complete.\nFiles processed: " +
         std::to_string(processed) + "\nTagged: " + std::to_string(tagged) +
         "\nPDF/UA compliant: 0\nPDF/A compliant: 0\nFailed to open: " + std::to_string(failed) + "\n";
}

void WriteTaggedPdf(const fs::path& path) {
  fixtures::PdfSpec spec;
  spec.markInfo = fixtures::MarkInfo::kMarkedTrue;
  fixtures::WritePdf(path, spec);
}

// The row and the message carry the name's bytes as the file system gave
// them, with nothing replaced.
TEST(VeriluneFileSystemCliTest, NameThatIsNotUtf8IsARowAsTheSystemGaveIt) {
  InstalledVerilune verilune;
  const fs::path folder = verilune.scratch() / "latin1";
  fs::create_directories(folder);
  const fs::path file = folder / "caf\xE9-\xFF\xFE.pdf";
  WriteTaggedPdf(file);
  const fs::path csv = verilune.scratch() / "names.csv";

  testing_support::CapturedRun run = verilune.Run({"--folder", folder.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, Summary(1, 1, 0));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + file.string() + ",Yes,No,No\r\n");

  run = verilune.Run({file.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "File: " + file.string() + "\nTagged: Yes\nPDF/UA Compliance: No\nPDF/A Compliance: No\n");
}

// A file whose full path is longer than the system takes, in a folder that
// still lists: it fails to open and is counted, alone or in a folder run.
TEST(VeriluneFileSystemCliTest, PathLongerThanTheSystemTakesIsACountedFailure) {
  InstalledVerilune verilune;
  const fs::path root = verilune.scratch() / "long";
  fs::path folder = root;
  while (folder.native().size() < 3900) folder /= std::string(200, 'd');
  fs::create_directories(folder);
  const std::string name = std::string(200, 'f') + ".pdf";
  const fs::path far = folder / name;
  ASSERT_GT(far.native().size(), size_t{PATH_MAX});
  WriteTaggedPdf(root / "near.pdf");
  // Moved in from inside the folder: the full path is too long to name.
  WriteTaggedPdf(root / "short.pdf");
  const int dir = open(folder.c_str(), O_DIRECTORY | O_RDONLY);
  ASSERT_GE(dir, 0);
  ASSERT_EQ(renameat(AT_FDCWD, (root / "short.pdf").c_str(), dir, name.c_str()), 0);
  const fs::path csv = verilune.scratch() / "long.csv";

  testing_support::CapturedRun run =
      verilune.Run({"--folder", root.string(), "--recursive", "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, Summary(2, 1, 1));
  EXPECT_EQ(run.err, "verilune: cannot open '" + far.string() + "': no such file, or it cannot be read\n");
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + (root / "near.pdf").string() + ",Yes,No,No\r\n");

  run = verilune.Run({"--file", far.string(), "--csv", csv.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "CSV export completed successfully!\n");
  EXPECT_EQ(run.err, "verilune: cannot open '" + far.string() + "': no such file, or it cannot be read\n");
  EXPECT_EQ(ReadFile(csv), kHeader);

  // Nor could the scratch folder's clean-up name it.
  unlinkat(dir, name.c_str(), 0);
  close(dir);
}

// The suite runs as root, who reads everything: the run is made as another
// user, for whom one of two files is unreadable.
TEST(VeriluneFileSystemCliTest, UnreadableFileIsACountedFailureForAnotherUser) {
  InstalledVerilune verilune;
  const fs::path folder = verilune.scratch() / "in";
  const fs::path out = verilune.scratch() / "out";
  fs::create_directories(folder);
  fs::create_directories(out);
  WriteTaggedPdf(folder / "readable.pdf");
  WriteTaggedPdf(folder / "private.pdf");
  fs::permissions(verilune.scratch(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder / "readable.pdf",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::permissions(folder / "private.pdf", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(out, fs::perms::all);
  const fs::path csv = out / "private.csv";
  const InstalledVeriluneAsNobody nobody;

  testing_support::CapturedRun run =
      nobody.Run({"--folder", folder.string(), "--csv", csv.string()}, verilune.scratch());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, Summary(2, 1, 1));
  EXPECT_EQ(run.err, "verilune: cannot open '" + (folder / "private.pdf").string() +
                         "': no such file, or it cannot be read\n");
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + (folder / "readable.pdf").string() + ",Yes,No,No\r\n");

  run = nobody.Run({"--file", (folder / "private.pdf").string()}, verilune.scratch());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "verilune: cannot open '" + (folder / "private.pdf").string() +
                         "': no such file, or it cannot be read\nFailed to open or process the PDF.\n");
}

}  // namespace
}  // namespace e2e
