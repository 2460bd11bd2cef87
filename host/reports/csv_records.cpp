#include "host/reports/csv_records.h"

#include <system_error>

#include "host/reports/appended_file.h"

namespace reports {

bool CsvRecordParser::Next(CsvRecord* record) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t at = consumed_; at < pending_.size(); ++at) {
    const char c = pending_[at];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (at + 1 < pending_.size() && pending_[at + 1] == '"') {
        fields.back() += '"';
        ++at;
      } else if (at + 1 == pending_.size()) {
        return false;  // a doubled quote may still follow
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      std::string& last = fields.back();
      if (!last.empty() && last.back() == '\r') last.pop_back();
      record->fields = std::move(fields);
      record->raw.assign(pending_, consumed_, at + 1 - consumed_);
      consumed_ = at + 1;
      // Drop what was read once it outweighs what is left.
      if (consumed_ > 4096 && consumed_ * 2 > pending_.size()) {
        pending_.erase(0, consumed_);
        consumed_ = 0;
      }
      return true;
    } else {
      fields.back() += c;
    }
  }
  return false;
}

CsvFileTail::CsvFileTail(std::filesystem::path path) : path_(std::move(path)) {}

CsvFileTail::~CsvFileTail() = default;

bool CsvFileTail::Poll(std::vector<CsvRecord>* records) {
  if (file_ == nullptr) {
    // A device or a pipe would never end, or give back what was written.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec)) return false;
    auto file = std::make_unique<AppendedFile>(path_);
    if (!file->isOpen()) return false;
    file_ = std::move(file);
  }
  char buffer[16384];
  for (;;) {
    const std::ptrdiff_t got = file_->ReadAt(offset_, buffer, sizeof buffer);
    if (got <= 0) break;
    offset_ += got;
    parser_.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    // Short of the buffer: that was the end for now.
    if (static_cast<size_t>(got) < sizeof buffer) break;
  }
  CsvRecord record;
  while (parser_.Next(&record)) records->push_back(std::move(record));
  return true;
}

}  // namespace reports
