// Reading back the plug-in's CSV report while it is being written: whole
// records only, each with its fields unquoted and its bytes as written.
#ifndef HOST_REPORTS_CSV_RECORDS_H_
#define HOST_REPORTS_CSV_RECORDS_H_

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

class AppendedFile;

struct CsvRecord {
  std::vector<std::string> fields;
  std::string raw;  // the record's bytes with its line end
};

// Splits bytes fed in any pieces into records. A field in double quotes may
// hold commas, doubled quotes and line ends; a record ends at a line feed
// outside quotes, a carriage return before it belonging to the line end.
class CsvRecordParser {
 public:
  void Feed(std::string_view bytes) { pending_.append(bytes); }
  // The next whole record; false when the bytes so far end inside one.
  bool Next(CsvRecord* record);
  // Bytes fed that no whole record holds yet.
  size_t PendingBytes() const { return pending_.size() - consumed_; }

 private:
  std::string pending_;
  size_t consumed_ = 0;
};

// Follows a CSV file that another writer in this process appends to, each
// look reading on from where the last one ended.
class CsvFileTail {
 public:
  explicit CsvFileTail(std::filesystem::path path);
  ~CsvFileTail();
  // Appends the records completed since the last call; false while the file
  // cannot be opened.
  bool Poll(std::vector<CsvRecord>* records);
  size_t PendingBytes() const { return parser_.PendingBytes(); }

 private:
  std::filesystem::path path_;
  std::unique_ptr<AppendedFile> file_;
  int64_t offset_ = 0;
  CsvRecordParser parser_;
};

}  // namespace reports

#endif  // HOST_REPORTS_CSV_RECORDS_H_
