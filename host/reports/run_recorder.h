// Turns what the host sees of a run into one record per file, in the run's
// order, and hands each to the reports: the host's record of each file the
// plug-in opened (settled when it closed or failed to open), and the rows
// the plug-in writes to its CSV report, read back as they are written.
//
// When a file's checks succeed the plug-in writes and flushes its row before
// closing it, so the rows read when a file settles are that file's; a file
// that did not open, or that closed without a row, has none.
#ifndef HOST_REPORTS_RUN_RECORDER_H_
#define HOST_REPORTS_RUN_RECORDER_H_

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/reports/csv_records.h"
#include "host/reports/report_writer.h"
#include "host/reports/requirements.h"
#include "host/reports/run_clock.h"

namespace reports {

inline constexpr char kReasonChecksFailed[] = "it opened, but checking it raised a host error";

class RunRecorder {
 public:
  explicit RunRecorder(std::vector<std::unique_ptr<ReportWriter>> writers, RunClock clock = ReadSystemClock);

  // Stamps the run's start on `run`.
  void Begin(RunDescription run);

  // One source's run through the dialog starts: its rows go to `csv`, which
  // holds them (and not an older report) once `csvReady` answers true.
  void BeginSource(std::filesystem::path csv, std::function<bool()> csvReady);
  // The host's record of one file settled: `opened` when the host opened it;
  // `reason` why it failed (empty when nothing failed); `repaired` when the
  // PDF library repaired it on open; `pdfUaDeclared` what its metadata
  // declares of PDF/UA, tagged or not.
  void FileSettled(const std::string& path, bool opened, const std::string& reason, bool repaired = false,
                   const std::optional<std::string>& pdfUaDeclared = std::nullopt);
  // A file opened and checked whose answers reached the host otherwise than
  // in the CSV (a message box): `row` as the plug-in would have written it.
  void FileAnswered(const CsvRecord& row, bool repaired = false,
                    const std::optional<std::string>& pdfUaDeclared = std::nullopt);
  // A folder of the run could not be read: the reports name it at the end.
  void FolderUnread(const std::string& path, const std::string& reason);
  // `csvWritten` false: the plug-in did not create its report, so nothing it
  // checked in this source was reported.
  void EndSource(bool csvWritten);

  // Ends every report; false when one could not be written completely.
  bool Finish();
  // Ends every report of a run interrupted after `seen` of the `total` files
  // the source in hand counted.
  bool FinishInterrupted(int64_t seen, int64_t total);

  const ReportSummary& summary() const { return summary_; }

  // Hears of each file as it goes to the reports, judged against the run's
  // requirements.
  void OnRecord(std::function<void(const FileRecord&)> heard) { heard_ = std::move(heard); }

 private:
  // Answers how many rows it took.
  size_t ReadRows();
  void TakeRow(const CsvRecord& row);
  void Emit(FileRecord record, const CsvRecord* row);
  bool End(RunEnd end);

  std::vector<std::unique_ptr<ReportWriter>> writers_;
  std::unique_ptr<CsvFileTail> tail_;
  std::function<bool()> csvReady_;
  bool headerSeen_ = false;
  // Whether the file whose rows are being read was repaired on open, and
  // what its metadata declares of PDF/UA.
  bool settlingRepaired_ = false;
  std::optional<std::string> settlingPdfUa_;
  std::vector<UnreadFolder> unreadFolders_;
  ReportSummary summary_;
  std::vector<Requirement> requirements_;
  std::function<void(const FileRecord&)> heard_;
  // The files of the sources before the one in hand.
  int64_t processedBefore_ = 0;
  RunClock clock_;
  ClockReading started_;
};

}  // namespace reports

#endif  // HOST_REPORTS_RUN_RECORDER_H_
