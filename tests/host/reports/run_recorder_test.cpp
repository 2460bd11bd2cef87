// Pairing the documents the host opened with the rows the plug-in wrote.
#include "host/reports/run_recorder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scoped_temp_folder.h"

namespace reports {
namespace {

// Holds everything the recorder hands its writer, for the assertions. rows runs parallel to
// records, with one entry per Add: the row's raw text, or "" when Add got no row. begun and
// finished count the Begin and Finish calls.
struct Seen {
  std::vector<FileRecord> records;
  RunDescription run;
  RunEnd end;
  std::vector<std::string> rows;  // raw, "" for none
  int begun = 0;
  int finished = 0;
};

// Only copies into a Seen it does not own. The fixture declares seen_ before recorder_, so the
// recorder and this writer are destroyed while seen_ still exists.
class Collector : public ReportWriter {
 public:
  explicit Collector(Seen& seen) : seen_(seen) {}
  void Begin(const RunDescription& run) override {
    seen_.run = run;
    ++seen_.begun;
  }
  void Add(const FileRecord& record, const CsvRecord* row) override {
    seen_.records.push_back(record);
    seen_.rows.push_back(row != nullptr ? row->raw : "");
  }
  // Always answers true, so a false from the recorder's Finish in these tests cannot come from
  // this writer.
  bool Finish(const ReportSummary&, const RunEnd& end) override {
    seen_.end = end;
    ++seen_.finished;
    return true;
  }

 private:
  Seen& seen_;
};

// Rows written by Row end in "\r\n" as this header does, and a row's raw text keeps that ending,
// as the first test expects.
constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

class RunRecorderTest : public ::testing::Test {
 protected:
  RunRecorderTest() {
    std::vector<std::unique_ptr<ReportWriter>> writers;
    writers.push_back(std::make_unique<Collector>(seen_));
    // A fixed clock, a little later at each reading.
    recorder_ = std::make_unique<RunRecorder>(std::move(writers), [this] {
      // Every reading gives kStart at +01:00, and each steady time is 1500 ms past the last. The
      // stamp test therefore expects 11:37:41+01:00 and a duration of exactly 1500 ms.
      ClockReading reading;
      reading.unixSeconds = kStart;
      reading.offsetSeconds = 3600;
      reading.steady =
          std::chrono::steady_clock::time_point() + std::chrono::milliseconds(1500) * readings_++;
      return reading;
    });
    // Begun here so every test starts inside a run, with the writer's Begin already called once.
    recorder_->Begin(RunDescription{});
  }
  // The plug-in's side: it creates the report, then writes and flushes rows.
  void StartCsv(const std::string& name) {
    csvPath_ = temp_.path() / name;
    csv_.close();
    // Truncating lets a test reopen a name that already holds rows, as the plug-in does when it
    // makes its report over an older one; binary keeps "\r\n" as written.
    csv_.open(csvPath_, std::ios::binary | std::ios::trunc);
    csv_ << kHeader;
  }
  // Flushed at once so the row is in the file before the recorder next hears of a settled file or
  // an ended source.
  void Row(const std::string& row) { csv_ << row << "\r\n" << std::flush; }

  testing_support::ScopedTempFolder temp_;
  std::filesystem::path csvPath_;
  std::ofstream csv_;
  Seen seen_;
  std::unique_ptr<RunRecorder> recorder_;
  int readings_ = 0;
  static constexpr int64_t kStart = 1797244661;  // 2026-12-14T10:37:41Z
};

TEST_F(RunRecorderTest, EachSettledFileBecomesOneRecordInOrder) {
  StartCsv("a.csv");
  recorder_->BeginSource(csvPath_, nullptr);
  Row("/d/one.pdf,Yes,PDF/UA-1,No");
  recorder_->FileSettled("/d/one.pdf", true, "");
  recorder_->FileSettled("/d/missing.pdf", false, "no such file, or it cannot be read");
  recorder_->FileSettled("/d/throws.pdf", true, "damaged: an object it needs cannot be read");
  recorder_->FileSettled("/d/quiet.pdf", true, "");  // closed without a row or an error
  Row("\"/d/two,three.pdf\",No,No,PDF/A-2b");
  recorder_->FileSettled("/d/two,three.pdf", true, "");
  recorder_->FileSettled("/d/last-fails.pdf", false, "it needs a password");
  recorder_->EndSource(true);
  ASSERT_TRUE(recorder_->Finish());

  // Six settled files give six records in call order. The summary counts one tagged (only one.pdf
  // says Yes), one PDF/UA, one PDF/A (two,three.pdf) and four failed: missing, throws, quiet and
  // last-fails.
  ASSERT_EQ(seen_.records.size(), 6u);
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
  // Opened yet not checked: an error after opening leaves the file unchecked, with that error as
  // its reason.
  EXPECT_FALSE(r[2].checked);
  EXPECT_EQ(r[2].reason, "damaged: an object it needs cannot be read");
  EXPECT_EQ(r[3].reason, kReasonChecksFailed);
  EXPECT_EQ(r[4].path, "/d/two,three.pdf");
  EXPECT_EQ(r[4].pdfA, "PDF/A-2b");
  EXPECT_EQ(r[5].reason, "it needs a password");
  const ReportSummary& s = recorder_->summary();
  EXPECT_EQ(s.processed, 6);
  EXPECT_EQ(s.tagged, 1);
  EXPECT_EQ(s.pdfUa, 1);
  EXPECT_EQ(s.pdfA, 1);
  EXPECT_EQ(s.failed, 4);
  EXPECT_EQ(seen_.begun, 1);
  EXPECT_EQ(seen_.finished, 1);
}

TEST_F(RunRecorderTest, AnOlderReportIsNotReadBeforeThePluginMadeItsOwn) {
  // A report of an earlier run lies where the plug-in will write.
  StartCsv("d.csv");
  Row("/old/stale.pdf,Yes,No,No");
  bool picked = false;
  // The predicate holds off reading until it answers true, so the stale row written before is
  // never taken.
  recorder_->BeginSource(csvPath_, [&] { return picked; });
  StartCsv("d.csv");
  picked = true;
  Row("/d/active.pdf,Yes,No,No");
  // There is no FileSettled call here, yet the row still becomes a checked record, so rows left
  // when a source ends are recorded too.
  recorder_->EndSource(true);
  ASSERT_EQ(seen_.records.size(), 1u);
  EXPECT_EQ(seen_.records[0].path, "/d/active.pdf");
  EXPECT_TRUE(seen_.records[0].checked);
}

TEST_F(RunRecorderTest, NothingIsReportedWhenThePluginCouldNotCreateItsReport) {
  StartCsv("e.csv");
  Row("/old/stale.pdf,Yes,No,No");
  bool picked = false;
  recorder_->BeginSource(csvPath_, [&] { return picked; });
  picked = true;  // and then the plug-in could not create the file
  // false means the plug-in made no report, so even the stale row, with the predicate now true,
  // gives no record.
  recorder_->EndSource(false);
  EXPECT_TRUE(seen_.records.empty());
}

TEST_F(RunRecorderTest, SeveralSourcesAddUp) {
  StartCsv("f1.csv");
  recorder_->BeginSource(csvPath_, nullptr);
  Row("/a.pdf,Yes,No,No");
  recorder_->FileSettled("/a.pdf", true, "");
  recorder_->EndSource(true);
  StartCsv("f2.csv");
  recorder_->BeginSource(csvPath_, nullptr);
  recorder_->FileSettled("/b.pdf", false, "it needs a password");
  Row("/c.pdf,No,PDF/UA-2,No");
  recorder_->FileSettled("/c.pdf", true, "");
  recorder_->EndSource(true);
  EXPECT_EQ(seen_.records.size(), 3u);
  EXPECT_EQ(seen_.records[1].path, "/b.pdf");
  const ReportSummary& s = recorder_->summary();
  EXPECT_EQ(s.processed, 3);
  EXPECT_EQ(s.tagged, 1);
  EXPECT_EQ(s.pdfUa, 1);
  EXPECT_EQ(s.failed, 1);
}

TEST_F(RunRecorderTest, TheRunIsStampedWithItsStartAndDuration) {
  EXPECT_EQ(seen_.run.started, "2026-12-14T11:37:41+01:00");
  ASSERT_TRUE(recorder_->Finish());
  EXPECT_TRUE(seen_.end.complete);
  EXPECT_EQ(seen_.end.duration, std::chrono::milliseconds(1500));
}

TEST_F(RunRecorderTest, AnInterruptedRunCountsTheSourcesBeforeIt) {
  StartCsv("g1.csv");
  recorder_->BeginSource(csvPath_, nullptr);
  recorder_->FileSettled("/a.pdf", false, "it needs a password");
  recorder_->FileSettled("/b.pdf", false, "it needs a password");
  recorder_->EndSource(true);
  StartCsv("g2.csv");
  recorder_->BeginSource(csvPath_, nullptr);
  Row("/c.pdf,No,No,No");
  recorder_->FileSettled("/c.pdf", true, "");
  recorder_->EndSource(true);
  // The batch in hand saw 1 of its 40 files.
  ASSERT_TRUE(recorder_->FinishInterrupted(1, 40));
  EXPECT_FALSE(seen_.end.complete);
  // The test requires 3 seen and 42 in all: g1's two files plus the 1 and 40 passed for the batch
  // in hand.
  EXPECT_EQ(seen_.end.filesSeen, 3);
  EXPECT_EQ(seen_.end.filesTotal, 42);
  EXPECT_EQ(seen_.finished, 1);
}

}  // namespace
}  // namespace reports
