/*
 * Sends a report's bytes to one of three targets: standard output for "-", a file created afresh
 * in binary mode, or a string the caller owns. Write tries the string first, then the stream, then
 * the file; after the first failed write every later write does nothing, and Close reports that
 * failure.
 */
#include "host/reports/report_output.h"

#include <cerrno>
#include <cstring>

#include "host/app/utf8_path.h"
#include "host/reports/report_platform.h"

namespace reports {

std::unique_ptr<ReportOutput> ReportOutput::Open(const std::string& path, std::string* error) {
  std::unique_ptr<ReportOutput> output(new ReportOutput());
  if (path == kStandardOutputName) {
    // Text already buffered on standard output goes out before its mode changes.
    std::fflush(stdout);
    UseBinaryMode(stdout);
    output->stream_ = stdout;
    return output;
  }
  // Cleared so that a failure that sets no errno is not reported with a stale one.
  errno = 0;
  output->file_.open(host::PathFromUtf8(path), std::ios::out | std::ios::trunc | std::ios::binary);
  if (!output->file_.is_open()) {
    *error = errno != 0 ? std::strerror(errno) : "it cannot be created";
    return nullptr;
  }
  return output;
}

std::unique_ptr<ReportOutput> ReportOutput::ToString(std::string* text) {
  std::unique_ptr<ReportOutput> output(new ReportOutput());
  output->text_ = text;
  return output;
}

ReportOutput::~ReportOutput() {
  Close();
}

void ReportOutput::Write(std::string_view bytes) {
  if (closed_ || failed_) return;
  if (text_ != nullptr) {
    text_->append(bytes);
  } else if (stream_ != nullptr) {
    failed_ = std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size();
  } else {
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    failed_ = !file_;
  }
}

bool ReportOutput::Close() {
  // Closing again changes nothing and returns the same answer; the destructor relies on this.
  if (closed_) return !failed_;
  closed_ = true;
  // Standard output is flushed, never closed; a string target has nothing to flush.
  if (stream_ != nullptr) {
    if (std::fflush(stream_) != 0) failed_ = true;
  } else if (file_.is_open()) {
    file_.close();
    if (!file_) failed_ = true;
  }
  return !failed_;
}

}  // namespace reports
