// Pairing the documents the host opened with the rows the plug-in wrote.
#include "host/reports/run_recorder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scoped_temp_folder.h"

namespace reports {
namespace {

struct Seen {
  std::vector<FileRecord> records;
  std::vector<std::string> rows;  // raw, "" for none
  int begun = 0;
  int finished = 0;
};

class Collector : public ReportWriter {
 public:
  explicit Collector(Seen& seen) : seen_(seen) {}
  void Begin(const RunDescription&) override { ++seen_.begun; }
  void Add(const FileRecord& record, const CsvRecord* row) override {
    seen_.records.push_back(record);
    seen_.rows.push_back(row != nullptr ? row->raw : "");
  }
  bool Finish(const ReportSummary&) override {
    ++seen_.finished;
    return true;
  }

 private:
  Seen& seen_;
};

constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

class RunRecorderTest : public ::testing::Test {
 protected:
  RunRecorderTest() {
    std::vector<std::unique_ptr<ReportWriter>> writers;
    writers.push_back(std::make_unique<Collector>(seen_));
    recorder_ = std::make_unique<RunRecorder>(std::move(writers));
    recorder_->Begin(RunDescription{});
  }
  // The plug-in's side: it creates the report, then writes and flushes rows.
  void StartCsv(const std::string& name) {
    csvPath_ = temp_.path() / name;
    csv_.close();
    csv_.open(csvPath_, std::ios::binary | std::ios::trunc);
    csv_ << kHeader;
  }
  void Row(const std::string& row) { csv_ << row << "\r\n" << std::flush; }

  testing_support::ScopedTempFolder temp_;
  std::filesystem::path csvPath_;
  std::ofstream csv_;
  Seen seen_;
  std::unique_ptr<RunRecorder> recorder_;
};

TEST_F(RunRecorderTest, EachOpenBecomesOneRecordInOrder) {
  StartCsv("a.csv");
  recorder_->BeginSource(csvPath_, nullptr, false);
  recorder_->DocumentOpened("/d/one.pdf", true, "");
  Row("/d/one.pdf,Yes,PDF/UA-1,No");
  recorder_->DocumentClosed();
  recorder_->DocumentOpened("/d/missing.pdf", false, "no such file, or it cannot be read");
  recorder_->DocumentOpened("/d/throws.pdf", true, "");
  recorder_->DocumentClosed();  // no row: its checks raised an error
  recorder_->DocumentOpened("/d/two,three.pdf", true, "");
  Row("\"/d/two,three.pdf\",No,No,PDF/A-2b");
  recorder_->DocumentClosed();
  recorder_->DocumentOpened("/d/last-fails.pdf", false, "it needs a password");
  recorder_->EndSource(true);
  ASSERT_TRUE(recorder_->Finish());

  ASSERT_EQ(seen_.records.size(), 5u);
  const auto& r = seen_.records;
  EXPECT_EQ(r[0].path, "/d/one.pdf");
  EXPECT_TRUE(r[0].checked && r[0].tagged);
  EXPECT_EQ(r[0].pdfUa, "PDF/UA-1");
  EXPECT_EQ(r[0].pdfA, std::nullopt);
  EXPECT_EQ(seen_.rows[0], "/d/one.pdf,Yes,PDF/UA-1,No\r\n");
  EXPECT_EQ(r[1].path, "/d/missing.pdf");
  EXPECT_FALSE(r[1].opened || r[1].checked);
  EXPECT_EQ(r[1].reason, "no such file, or it cannot be read");
  EXPECT_EQ(seen_.rows[1], "");
  EXPECT_EQ(r[2].path, "/d/throws.pdf");
  EXPECT_TRUE(r[2].opened);
  EXPECT_FALSE(r[2].checked);
  EXPECT_EQ(r[2].reason, kReasonChecksFailed);
  EXPECT_EQ(r[3].path, "/d/two,three.pdf");
  EXPECT_EQ(r[3].pdfA, "PDF/A-2b");
  EXPECT_EQ(r[4].reason, "it needs a password");
  const ReportSummary& s = recorder_->summary();
  EXPECT_EQ(s.processed, 5);
  EXPECT_EQ(s.tagged, 1);
  EXPECT_EQ(s.pdfUa, 1);
  EXPECT_EQ(s.pdfA, 1);
  EXPECT_EQ(s.failed, 3);
  EXPECT_EQ(seen_.begun, 1);
  EXPECT_EQ(seen_.finished, 1);
}

TEST_F(RunRecorderTest, ASandboxedRetryFromATemporaryCopyIsTheSameFile) {
  StartCsv("b.csv");
  recorder_->BeginSource(csvPath_, nullptr, true);
  recorder_->DocumentOpened("/locked/a.pdf", false, "no such file, or it cannot be read");
  recorder_->DocumentOpened("/tmp/vantrel-0/VantrelVerilune-42-1.pdf", true, "");
  Row("/locked/a.pdf,No,No,No");
  recorder_->DocumentClosed();
  recorder_->DocumentOpened("/locked/b.pdf", false, "no such file, or it cannot be read");
  recorder_->DocumentOpened("/tmp/vantrel-0/VantrelVerilune-42-2.pdf", false,
                            "not a PDF, or damaged beyond repair");
  recorder_->EndSource(true);
  ASSERT_EQ(seen_.records.size(), 2u);
  EXPECT_EQ(seen_.records[0].path, "/locked/a.pdf");
  EXPECT_TRUE(seen_.records[0].checked);
  EXPECT_EQ(seen_.records[1].path, "/locked/b.pdf");
  EXPECT_EQ(
      seen_.records[1].reason,
      "no such file, or it cannot be read; its temporary copy did not open either: not a PDF, or damaged "
      "beyond repair");
  EXPECT_EQ(recorder_->summary().processed, 2);
}

TEST_F(RunRecorderTest, ACopyNamedLikeOneIsItsOwnFileOutsideTheSandbox) {
  StartCsv("c.csv");
  recorder_->BeginSource(csvPath_, nullptr, false);
  recorder_->DocumentOpened("/d/a.pdf", false, "it needs a password");
  recorder_->DocumentOpened("/d/VantrelVerilune-1-1.pdf", true, "");
  Row("/d/VantrelVerilune-1-1.pdf,No,No,No");
  recorder_->DocumentClosed();
  recorder_->EndSource(true);
  EXPECT_EQ(recorder_->summary().processed, 2);
  EXPECT_EQ(recorder_->summary().failed, 1);
}

TEST_F(RunRecorderTest, AnOlderReportIsNotReadBeforeThePluginMadeItsOwn) {
  // A report of an earlier run lies where the plug-in will write.
  StartCsv("d.csv");
  Row("/old/stale.pdf,Yes,No,No");
  bool picked = false;
  recorder_->BeginSource(
      csvPath_, [&] { return picked; }, false);
  recorder_->DocumentOpened("/d/active.pdf", true, "");  // the host's own open, before the run
  StartCsv("d.csv");
  picked = true;
  Row("/d/active.pdf,Yes,No,No");
  recorder_->EndSource(true);
  ASSERT_EQ(seen_.records.size(), 1u);
  EXPECT_EQ(seen_.records[0].path, "/d/active.pdf");
  EXPECT_TRUE(seen_.records[0].checked);
}

TEST_F(RunRecorderTest, NothingIsReportedWhenThePluginCouldNotCreateItsReport) {
  StartCsv("e.csv");
  Row("/old/stale.pdf,Yes,No,No");
  bool picked = false;
  recorder_->BeginSource(
      csvPath_, [&] { return picked; }, false);
  recorder_->DocumentOpened("/d/active.pdf", true, "");
  picked = true;  // and then the plug-in could not create the file
  recorder_->EndSource(false);
  EXPECT_TRUE(seen_.records.empty());
}

TEST_F(RunRecorderTest, SeveralSourcesAddUp) {
  StartCsv("f1.csv");
  recorder_->BeginSource(csvPath_, nullptr, false);
  recorder_->DocumentOpened("/a.pdf", true, "");
  Row("/a.pdf,Yes,No,No");
  recorder_->DocumentClosed();
  recorder_->EndSource(true);
  StartCsv("f2.csv");
  recorder_->BeginSource(csvPath_, nullptr, false);
  recorder_->DocumentOpened("/b.pdf", false, "it needs a password");
  recorder_->DocumentOpened("/c.pdf", true, "");
  Row("/c.pdf,No,PDF/UA-2,No");
  recorder_->DocumentClosed();
  recorder_->EndSource(true);
  EXPECT_EQ(seen_.records.size(), 3u);
  EXPECT_EQ(seen_.records[1].path, "/b.pdf");
  const ReportSummary& s = recorder_->summary();
  EXPECT_EQ(s.processed, 3);
  EXPECT_EQ(s.tagged, 1);
  EXPECT_EQ(s.pdfUa, 1);
  EXPECT_EQ(s.failed, 1);
}

}  // namespace
}  // namespace reports
