// What the host window's table shows of a run, apart from how it is drawn:
// its columns and their cells, which files a filter keeps, the order a
// column sorts them in, and the counts above the table. The view is a vector
// of indexes into the run's files, so a window draws only the rows in sight.
#ifndef HOST_GUI_RUN_VIEW_H_
#define HOST_GUI_RUN_VIEW_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/gui/run_capture.h"

namespace host::gui {

enum class RunColumn { kPath, kTagged, kPdfUa, kPdfA, kReason };
inline constexpr size_t kRunColumns = 5;

enum class RunFilter { kAll, kFailed, kUntagged, kNoPdfUa, kNoPdfA };
inline constexpr size_t kRunFilters = 5;

// The column's heading ("Path", "Tagged", "PDF/UA", "PDF/A", "Reason").
std::string_view ColumnTitle(RunColumn column);
// The filter's name in the window's list ("All files", "Failed", ...).
std::string_view FilterTitle(RunFilter filter);

// A cell's text: "Yes"/"No", the part found or "No"; a file without answers
// has empty answer cells and its reason in the last column.
std::string CellText(const reports::FileRecord& record, RunColumn column);

// Whether `filter` keeps the file: failed are the files without answers;
// untagged, no PDF/UA and no PDF/A are checked files without that.
bool Keeps(RunFilter filter, const reports::FileRecord& record);

struct RunViewQuery {
  RunFilter filter = RunFilter::kAll;
  // Kept only when the path holds it, ignoring case; empty keeps all.
  std::string text;
  // Unsorted: the run's order.
  bool sorted = false;
  RunColumn sortColumn = RunColumn::kPath;
  bool descending = false;
};

// The files shown, as indexes into `files`, in the order shown. Sorting is
// stable: equal cells keep the run's order, whichever way.
std::vector<size_t> ViewRows(const std::vector<CapturedFile>& files, const RunViewQuery& query);

// The line above the table: the run's counts, and how many rows show when
// a filter hides some ("12 files: 5 tagged, ... - showing 2").
std::string CountsText(const reports::ReportSummary& summary, size_t files, size_t shown);

// Whether `haystack` holds `needle`, ASCII letters compared without case.
bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle);

}  // namespace host::gui

#endif  // HOST_GUI_RUN_VIEW_H_
