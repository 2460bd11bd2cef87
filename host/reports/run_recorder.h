// Turns what the host sees of a run into one record per file, in the run's
// order, and hands each to the reports: the documents the host opens and
// closes for the plug-in, and the rows the plug-in writes to its CSV report,
// read back as they are written.
//
// A file's check opens it (a sandboxed plug-in may open a temporary copy
// after the file itself failed), then, when the checks succeed, writes and
// flushes its row before closing it. So a row belongs to the file opened
// last; a file whose open failed, or that closed without a row, has none.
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

namespace reports {

inline constexpr char kReasonChecksFailed[] = "it opened, but checking it raised a host error";

class RunRecorder {
 public:
  explicit RunRecorder(std::vector<std::unique_ptr<ReportWriter>> writers);

  void Begin(const RunDescription& run);

  // One source's run through the dialog starts: its rows go to `csv`, which
  // holds them (and not an older report) once `csvReady` answers true. With
  // `copiesAfterFailure` (a sandboxed plug-in) an open of a temporary copy
  // after a failed open is the same file's second try.
  void BeginSource(std::filesystem::path csv, std::function<bool()> csvReady, bool copiesAfterFailure);
  void DocumentOpened(const std::string& path, bool opened, const std::string& reason);
  void DocumentClosed();
  // `csvWritten` false: the plug-in did not create its report, so nothing it
  // checked in this source was reported.
  void EndSource(bool csvWritten);

  // Ends every report; false when one could not be written completely.
  bool Finish();

  const ReportSummary& summary() const { return summary_; }

 private:
  struct Attempt {
    std::string path;
    bool opened = false;
    std::string reason;
  };

  void ReadRows();
  void TakeRow(const CsvRecord& row);
  void Close(const Attempt& attempt);
  void Emit(const FileRecord& record, const CsvRecord* row);

  std::vector<std::unique_ptr<ReportWriter>> writers_;
  std::unique_ptr<CsvFileTail> tail_;
  std::function<bool()> csvReady_;
  bool headerSeen_ = false;
  bool copiesAfterFailure_ = false;
  std::optional<Attempt> pending_;
  ReportSummary summary_;
};

// Whether `path` names a temporary copy the plug-in makes of a file it could
// not open where it lies.
bool IsPluginTemporaryCopy(const std::string& path);

}  // namespace reports

#endif  // HOST_REPORTS_RUN_RECORDER_H_
