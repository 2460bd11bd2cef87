// The HTML report: one self-contained page (inline style and script, nothing
// fetched) with the headline counts, charts of the declarations, a table per
// folder and the sortable, filterable table of files.
//
// The files are written into the page's data as they come, before anything
// visible, so memory does not grow with them; what the page shows above the
// tables (counts, charts) and the folders' figures are written at the end
// from aggregates that grow only with the number of folders and of distinct
// declared values (those beyond kMaxChartValues share one bar). The page's
// script renders only the rows in view, so a page of 100,000 files stays
// responsive.
#ifndef HOST_REPORTS_HTML_REPORT_H_
#define HOST_REPORTS_HTML_REPORT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/reports/report_output.h"
#include "host/reports/report_writer.h"

namespace reports {

inline constexpr size_t kMaxChartValues = 24;

class HtmlReportWriter : public ReportWriter {
 public:
  // `separators` end a folder's name in a file's path.
  HtmlReportWriter(std::unique_ptr<ReportOutput> output, std::string_view separators);
  ~HtmlReportWriter() override;

  void Begin(const RunDescription& run) override;
  void Add(const FileRecord& record, const CsvRecord* row) override;
  bool Finish(const ReportSummary& summary, const RunEnd& end) override;

  struct Counts {
    int64_t files = 0;
    int64_t tagged = 0;
    int64_t pdfUa = 0;
    int64_t pdfA = 0;
    int64_t failed = 0;
  };

 private:
  void WriteSummary(const ReportSummary& summary, const RunEnd& end);
  void WriteFolderData();

  struct State;
  std::unique_ptr<ReportOutput> output_;
  std::unique_ptr<State> state_;
  std::string separators_;
  std::string started_;
  std::map<std::string, Counts> folders_;
  std::map<std::string, int64_t> pdfUaValues_;
  std::map<std::string, int64_t> pdfAValues_;
  int64_t otherPdfUa_ = 0;
  int64_t otherPdfA_ = 0;
  bool judged_ = false;  // the run has requirements
};

// `text` with &, <, >, " and ' as character references.
std::string HtmlEscape(std::string_view text);

}  // namespace reports

#endif  // HOST_REPORTS_HTML_REPORT_H_
