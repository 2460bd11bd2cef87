#include "host/reports/csv_records.h"

#include <system_error>

#include "host/reports/appended_file.h"

namespace reports {

bool CsvRecordParser::Next(CsvRecord* record) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  // A field's bytes are taken a stretch at a time, up to the next character
  // that means something where the field stands.
  for (size_t at = consumed_; at < pending_.size();) {
    if (quoted) {
      const size_t quote = pending_.find('"', at);
      if (quote == std::string::npos) return false;
      fields.back().append(pending_, at, quote - at);
      if (quote + 1 == pending_.size()) return false;  // a doubled quote may still follow
      if (pending_[quote + 1] == '"') {
        fields.back() += '"';
        at = quote + 2;
      } else {
        quoted = false;
        at = quote + 1;
      }
      continue;
    }
    const size_t stop = pending_.find_first_of(",\"\n", at);
    if (stop == std::string::npos) return false;
    fields.back().append(pending_, at, stop - at);
    at = stop + 1;
    if (pending_[stop] == '"') {
      quoted = true;
    } else if (pending_[stop] == ',') {
      fields.emplace_back();
    } else {
      std::string& last = fields.back();
      if (!last.empty() && last.back() == '\r') last.pop_back();
      record->fields = std::move(fields);
      record->raw.assign(pending_, consumed_, at - consumed_);
      consumed_ = at;
      // Drop what was read once it outweighs what is left.
      if (consumed_ > 4096 && consumed_ * 2 > pending_.size()) {
        pending_.erase(0, consumed_);
        consumed_ = 0;
      }
      return true;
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
