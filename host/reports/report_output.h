// Where a report goes: a file, or standard output for "-".
#ifndef HOST_REPORTS_REPORT_OUTPUT_H_
#define HOST_REPORTS_REPORT_OUTPUT_H_

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace reports {

inline constexpr std::string_view kStandardOutputName = "-";

class ReportOutput {
 public:
  // `path` is UTF-8; "-" is standard output, switched to binary so line ends
  // pass unchanged. None, with `error` set, when the file cannot be created.
  static std::unique_ptr<ReportOutput> Open(const std::string& path, std::string* error);
  // Gathers what `write` puts (tests, and pages built in memory).
  static std::unique_ptr<ReportOutput> ToString(std::string* text);
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  void Write(std::string_view bytes);
  // Flushes and closes; false when any write failed.
  bool Close();

 private:
  ReportOutput() = default;
  std::ofstream file_;
  std::FILE* stream_ = nullptr;
  std::string* text_ = nullptr;
  bool failed_ = false;
  bool closed_ = false;
};

// A RapidJSON output stream over a report output. With `scriptSafe` every
// "<" (which in JSON text stands only inside strings) is written as \u003c,
// so the text can sit in an HTML script element.
class JsonOutputStream {
 public:
  typedef char Ch;
  JsonOutputStream(ReportOutput& out, bool scriptSafe) : out_(out), scriptSafe_(scriptSafe) {}
  ~JsonOutputStream() { Flush(); }
  JsonOutputStream(const JsonOutputStream&) = delete;
  JsonOutputStream& operator=(const JsonOutputStream&) = delete;

  void Put(char c) {
    if (scriptSafe_ && c == '<') {
      buffer_ += "\\u003c";
    } else {
      buffer_ += c;
    }
    if (buffer_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (buffer_.empty()) return;
    out_.Write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  ReportOutput& out_;
  bool scriptSafe_;
  std::string buffer_;
};

}  // namespace reports

#endif  // HOST_REPORTS_REPORT_OUTPUT_H_
