// The CSV report the host writes itself when a run has several sources or
// goes to standard output: one header, then each row exactly as the plug-in
// wrote it.
#ifndef HOST_REPORTS_CSV_REPORT_H_
#define HOST_REPORTS_CSV_REPORT_H_

#include <memory>
#include <string>

#include "contract/csv.h"

#include "host/reports/report_output.h"
#include "host/reports/report_writer.h"

namespace reports {

// The plug-in's header line, with its line end.
inline const std::string kCsvHeader = std::string(contract::kCsvHeader) + std::string(contract::kCsvLineEnd);

class CsvReportWriter : public ReportWriter {
 public:
  explicit CsvReportWriter(std::unique_ptr<ReportOutput> output) : output_(std::move(output)) {}

  void Begin(const RunDescription&) override { output_->Write(kCsvHeader); }
  // Files without answers have no row, as in the plug-in's own report.
  void Add(const FileRecord&, const CsvRecord* row) override {
    if (row != nullptr) output_->Write(row->raw);
  }
  bool Finish(const ReportSummary&, const RunEnd&) override { return output_->Close(); }

 private:
  std::unique_ptr<ReportOutput> output_;
};

}  // namespace reports

#endif  // HOST_REPORTS_CSV_REPORT_H_
