/*
 * Turns what the run reports, the plug-in's CSV rows and the files that gave none, into file
 * records for every writer. Begin stamps the start, keeps the requirements that parse and begins
 * each writer; each source is bracketed by BeginSource, which tails that source's CSV file, and
 * EndSource; FileSettled, FileAnswered and EndSource produce records through TakeRow and Emit,
 * which judges each record, counts it in the summary and passes it to every writer and then to
 * heard_. One of Finish or FinishInterrupted ends every writer with the summary, the duration and
 * the unread folders.
 */
#include "host/reports/run_recorder.h"

#include "contract/csv.h"

namespace reports {
namespace {

// The plug-in's mark for no identified declaration becomes no value; any other text is kept as
// declared.
std::optional<std::string> Declared(const std::string& value) {
  if (value == contract::kNotIdentified) return std::nullopt;
  return value;
}

}  // namespace

RunRecorder::RunRecorder(std::vector<std::unique_ptr<ReportWriter>> writers, RunClock clock)
    : writers_(std::move(writers)), clock_(std::move(clock)) {}

void RunRecorder::Begin(RunDescription run) {
  started_ = clock_();
  // The stamp comes from the recorder's clock, replacing whatever the caller put there.
  run.started = Rfc3339(started_.unixSeconds, started_.offsetSeconds);
  // Refused before the run when they name nothing known.
  for (const std::string& name : run.requirements) {
    if (std::optional<Requirement> requirement = ParseRequirement(name))
      requirements_.push_back(*requirement);
  }
  for (auto& writer : writers_) writer->Begin(run);
}

void RunRecorder::BeginSource(std::filesystem::path csv, std::function<bool()> csvReady) {
  // Each source has its own CSV, so the header is expected again and the count before it is kept
  // for an interrupted run.
  tail_ = std::make_unique<CsvFileTail>(std::move(csv));
  csvReady_ = std::move(csvReady);
  headerSeen_ = false;
  processedBefore_ = summary_.processed;
}

void RunRecorder::FileSettled(const std::string& path, bool opened, const std::string& reason, bool repaired,
                              const std::optional<std::string>& pdfUaDeclared) {
  // Rows come only for documents that opened.
  settlingRepaired_ = repaired;
  settlingPdfUa_ = pdfUaDeclared;
  const size_t rows = opened ? ReadRows() : 0;
  settlingRepaired_ = false;
  settlingPdfUa_.reset();
  // Any row taken means the CSV told of the file; only when none came is a record without answers
  // made.
  if (rows > 0) return;
  FileRecord record;
  record.path = path;
  record.opened = opened;
  record.repaired = repaired;
  // An empty reason is reported as kReasonChecksFailed.
  record.reason = reason.empty() ? kReasonChecksFailed : reason;
  Emit(std::move(record), nullptr);
}

void RunRecorder::FileAnswered(const CsvRecord& row, bool repaired,
                               const std::optional<std::string>& pdfUaDeclared) {
  settlingRepaired_ = repaired;
  settlingPdfUa_ = pdfUaDeclared;
  TakeRow(row);
  settlingRepaired_ = false;
  settlingPdfUa_.reset();
}

void RunRecorder::EndSource(bool csvWritten) {
  // Rows the plug-in wrote after the last file settled are taken before the tail is dropped.
  if (csvWritten) ReadRows();
  tail_.reset();
}

void RunRecorder::FolderUnread(const std::string& path, const std::string& reason) {
  unreadFolders_.push_back({path, reason});
}

bool RunRecorder::Finish() {
  // A default RunEnd is complete.
  return End(RunEnd{});
}

bool RunRecorder::FinishInterrupted(int64_t seen, int64_t total) {
  RunEnd end;
  end.complete = false;
  // Counts from the plug-in cover only the current source: 10 files processed before it and 3 seen
  // of 8 give 13 of 18.
  end.filesSeen = processedBefore_ + seen;
  end.filesTotal = processedBefore_ + total;
  return End(end);
}

bool RunRecorder::End(RunEnd end) {
  // Taken from the steady readings, so the duration is the run's elapsed time.
  end.duration = std::chrono::duration_cast<std::chrono::milliseconds>(clock_().steady - started_.steady);
  end.unreadFolders = unreadFolders_;
  bool ok = true;
  // Each writer's Finish is called before ok is tested, so one failing writer does not stop the
  // others finishing.
  for (auto& writer : writers_) ok = writer->Finish(summary_, end) && ok;
  return ok;
}

size_t RunRecorder::ReadRows() {
  // Nothing is read without a source, or while csvReady reports the CSV not ready.
  if (tail_ == nullptr || (csvReady_ && !csvReady_())) return 0;
  std::vector<CsvRecord> rows;
  tail_->Poll(&rows);
  size_t taken = 0;
  for (const CsvRecord& row : rows) {
    // The first row of each source's CSV is its header and is skipped.
    if (!headerSeen_) {
      headerSeen_ = true;
      continue;
    }
    TakeRow(row);
    ++taken;
  }
  return taken;
}

void RunRecorder::TakeRow(const CsvRecord& row) {
  FileRecord record;
  record.path = row.fields.empty() ? std::string() : row.fields[contract::kCsvPath];
  record.opened = true;
  record.checked = true;
  record.repaired = settlingRepaired_;
  // A row shorter than the plug-in's columns keeps the defaults: untagged, with no declarations.
  if (row.fields.size() >= contract::kCsvColumns) {
    record.tagged = row.fields[contract::kCsvTagged] == contract::kYes;
    record.pdfUa = Declared(row.fields[contract::kCsvPdfUa]);
    record.pdfA = Declared(row.fields[contract::kCsvPdfA]);
    // The plug-in answers "No" for an untagged file whatever it declares.
    if (!record.tagged) record.pdfUaDeclaredNotTagged = settlingPdfUa_;
  }
  Emit(std::move(record), &row);
}

void RunRecorder::Emit(FileRecord record, const CsvRecord* row) {
  // Judged before counting, so the summary's unmet count sees the result.
  record.unmet = UnmetRequirements(requirements_, record);
  summary_.Add(record);
  for (auto& writer : writers_) writer->Add(record, row);
  // heard_ is optional and hears each record after every writer has it.
  if (heard_) heard_(record);
}

}  // namespace reports
