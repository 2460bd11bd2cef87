#include "host/reports/run_recorder.h"

#include <regex>

#include "host/utf8_path.h"

namespace reports {
namespace {

constexpr size_t kCsvFields = 4;

std::optional<std::string> Declared(const std::string& value) {
  if (value == "No") return std::nullopt;
  return value;
}

}  // namespace

bool IsPluginTemporaryCopy(const std::string& path) {
  static const std::regex kName("VantrelVerilune-[0-9]+-[0-9]+\\.pdf");
  const std::string name = host::Utf8FromPath(host::PathFromUtf8(path).filename());
  return std::regex_match(name, kName);
}

RunRecorder::RunRecorder(std::vector<std::unique_ptr<ReportWriter>> writers) : writers_(std::move(writers)) {}

void RunRecorder::Begin(const RunDescription& run) {
  for (auto& writer : writers_) writer->Begin(run);
}

void RunRecorder::BeginSource(std::filesystem::path csv, std::function<bool()> csvReady,
                              bool copiesAfterFailure) {
  tail_ = std::make_unique<CsvFileTail>(std::move(csv));
  csvReady_ = std::move(csvReady);
  headerSeen_ = false;
  copiesAfterFailure_ = copiesAfterFailure;
  pending_.reset();
}

void RunRecorder::DocumentOpened(const std::string& path, bool opened, const std::string& reason) {
  // Rows come only for documents that opened; a closed one has read its own.
  if (pending_ && pending_->opened) ReadRows();
  if (pending_ && !pending_->opened && copiesAfterFailure_ && IsPluginTemporaryCopy(path)) {
    pending_->opened = opened;
    if (!opened) pending_->reason += "; its temporary copy did not open either: " + reason;
    return;
  }
  if (pending_) Close(*pending_);
  pending_ = Attempt{path, opened, reason};
}

void RunRecorder::DocumentClosed() {
  ReadRows();
  if (pending_) {
    Close(*pending_);
    pending_.reset();
  }
}

void RunRecorder::EndSource(bool csvWritten) {
  if (csvWritten) {
    ReadRows();
    if (pending_) Close(*pending_);
  }
  pending_.reset();
  tail_.reset();
}

bool RunRecorder::Finish() {
  bool ok = true;
  for (auto& writer : writers_) ok = writer->Finish(summary_) && ok;
  return ok;
}

void RunRecorder::ReadRows() {
  if (tail_ == nullptr || (csvReady_ && !csvReady_())) return;
  std::vector<CsvRecord> rows;
  tail_->Poll(&rows);
  for (const CsvRecord& row : rows) {
    if (!headerSeen_) {
      headerSeen_ = true;
      continue;
    }
    TakeRow(row);
  }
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
  pending_.reset();
  Emit(record, &row);
}

void RunRecorder::Close(const Attempt& attempt) {
  FileRecord record;
  record.path = attempt.path;
  record.opened = attempt.opened;
  record.reason = attempt.opened ? kReasonChecksFailed : attempt.reason;
  Emit(record, nullptr);
}

void RunRecorder::Emit(const FileRecord& record, const CsvRecord* row) {
  summary_.Add(record);
  for (auto& writer : writers_) writer->Add(record, row);
}

}  // namespace reports
