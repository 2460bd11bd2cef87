#include "host/reports/run_recorder.h"

namespace reports {
namespace {

constexpr size_t kCsvFields = 4;

std::optional<std::string> Declared(const std::string& value) {
  if (value == "No") return std::nullopt;
  return value;
}

}  // namespace

RunRecorder::RunRecorder(std::vector<std::unique_ptr<ReportWriter>> writers) : writers_(std::move(writers)) {}

void RunRecorder::Begin(const RunDescription& run) {
  for (auto& writer : writers_) writer->Begin(run);
}

void RunRecorder::BeginSource(std::filesystem::path csv, std::function<bool()> csvReady) {
  tail_ = std::make_unique<CsvFileTail>(std::move(csv));
  csvReady_ = std::move(csvReady);
  headerSeen_ = false;
}

void RunRecorder::FileSettled(const std::string& path, bool opened, const std::string& reason) {
  // Rows come only for documents that opened.
  if (opened && ReadRows() > 0) return;
  FileRecord record;
  record.path = path;
  record.opened = opened;
  record.reason = reason.empty() ? kReasonChecksFailed : reason;
  Emit(record, nullptr);
}

void RunRecorder::EndSource(bool csvWritten) {
  if (csvWritten) ReadRows();
  tail_.reset();
}

bool RunRecorder::Finish() {
  bool ok = true;
  for (auto& writer : writers_) ok = writer->Finish(summary_) && ok;
  return ok;
}

size_t RunRecorder::ReadRows() {
  if (tail_ == nullptr || (csvReady_ && !csvReady_())) return 0;
  std::vector<CsvRecord> rows;
  tail_->Poll(&rows);
  size_t taken = 0;
  for (const CsvRecord& row : rows) {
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
  record.path = row.fields.empty() ? std::string() : row.fields[0];
  record.opened = true;
  record.checked = true;
  if (row.fields.size() >= kCsvFields) {
    record.tagged = row.fields[1] == "Yes";
    record.pdfUa = Declared(row.fields[2]);
    record.pdfA = Declared(row.fields[3]);
  }
  Emit(record, &row);
}

void RunRecorder::Emit(const FileRecord& record, const CsvRecord* row) {
  summary_.Add(record);
  for (auto& writer : writers_) writer->Add(record, row);
}

}  // namespace reports
