// A report the host writes as the run goes: the run first, then each file in
// the run's order, then the summary.
#ifndef HOST_REPORTS_REPORT_WRITER_H_
#define HOST_REPORTS_REPORT_WRITER_H_

#include "host/reports/csv_records.h"
#include "host/reports/report_record.h"

namespace reports {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  virtual void Begin(const RunDescription& run) = 0;
  // `row` is the plug-in's own CSV record of a checked file; none for a
  // file without answers.
  virtual void Add(const FileRecord& record, const CsvRecord* row) = 0;
  // Ends the report; false when it could not be written completely.
  virtual bool Finish(const ReportSummary& summary, const RunEnd& end) = 0;
};

}  // namespace reports

#endif  // HOST_REPORTS_REPORT_WRITER_H_
