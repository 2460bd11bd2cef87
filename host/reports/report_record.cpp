/*
 * Folds each file into the run's counts and names each kind of source as the reports write it.
 */
#include "host/reports/report_record.h"

namespace reports {

void ReportSummary::Add(const FileRecord& record) {
  ++processed;
  // A file without answers counts only as processed and failed, never toward the answers or unmet.
  if (!record.checked) {
    ++failed;
    return;
  }
  if (record.tagged) ++tagged;
  if (record.pdfUa) ++pdfUa;
  if (record.pdfA) ++pdfA;
  if (record.unmet && !record.unmet->empty()) ++unmet;
}

const char* SourceKindName(SourceKind kind) {
  switch (kind) {
    case SourceKind::kFile:
      return "file";
    case SourceKind::kFolder:
      return "folder";
    case SourceKind::kActive:
      return "active";
    case SourceKind::kRemembered:
      return "remembered";
    case SourceKind::kList:
      return "list";
  }
  // Reached only by a value outside the enumerators.
  return "file";
}

}  // namespace reports
