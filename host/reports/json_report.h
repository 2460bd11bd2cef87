// The JSON report, streamed: memory does not grow with the number of files.
//
// {"format":"verilune-report","format_version":1,"tool":…,"version":…,
//  "started":"2026-12-14T11:37:41+01:00","path_rule":…,"sources":[{"kind":…,"path":…}],"options":{…},
//  "files":[{"path":…,"opened":true,["repaired":true,]"tagged":…,"pdf_ua":…|null,"pdf_a":…|null}
//           |{"path":…,"opened":…,["repaired":true,]"reason":…}],
//
// "repaired", only when true: the PDF library repaired the file on open.
//  "summary":{"files_processed":…,"tagged":…,"pdf_ua":…,"pdf_a":…,"failed":…},
//  "complete":true|false,["files_seen":…,"files_total":…,]"duration_seconds":…}
//
// An interrupted run is not complete: it names the files it saw of those it
// had counted.
//
// Paths whose bytes are not UTF-8 follow kPathRule.
#ifndef HOST_REPORTS_JSON_REPORT_H_
#define HOST_REPORTS_JSON_REPORT_H_

#include <memory>

#include "host/reports/report_output.h"
#include "host/reports/report_writer.h"

namespace reports {

extern const char kPathRule[];

class JsonReportWriter : public ReportWriter {
 public:
  explicit JsonReportWriter(std::unique_ptr<ReportOutput> output);
  ~JsonReportWriter() override;

  void Begin(const RunDescription& run) override;
  void Add(const FileRecord& record, const CsvRecord* row) override;
  bool Finish(const ReportSummary& summary, const RunEnd& end) override;

 private:
  struct State;
  std::unique_ptr<ReportOutput> output_;
  std::unique_ptr<State> state_;
  bool judged_ = false;  // the run has requirements
};

}  // namespace reports

#endif  // HOST_REPORTS_JSON_REPORT_H_
