/*
 * Computes what the run table shows without drawing it. CellText gives each column's text, Keeps
 * and ContainsIgnoringCase decide which files pass the query, and ViewRows combines them into
 * indexes, sorted by the chosen column's cell text when asked. CountsText builds the summary line.
 */
#include "host/gui/run_view.h"

#include <algorithm>
#include <array>

#include "contract/csv.h"

namespace host::gui {
namespace {

// Lowercases ASCII only; bytes outside A to Z compare as they are.
char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view ColumnTitle(RunColumn column) {
  // Indexed by the enum's value, so this order must follow RunColumn's.
  static constexpr std::array<std::string_view, kRunColumns> kTitles = {"Path", "Tagged", "PDF/UA", "PDF/A",
                                                                        "Reason"};
  return kTitles[static_cast<size_t>(column)];
}

std::string_view FilterTitle(RunFilter filter) {
  static constexpr std::array<std::string_view, kRunFilters> kTitles = {"All files", "Failed", "Untagged",
                                                                        "No PDF/UA", "No PDF/A"};
  return kTitles[static_cast<size_t>(filter)];
}

std::string CellText(const reports::FileRecord& record, RunColumn column) {
  switch (column) {
    case RunColumn::kPath:
      return record.path;
    case RunColumn::kTagged:
      // Unchecked files, the ones without answers, leave their answer cells empty and show their
      // reason instead.
      if (!record.checked) return {};
      return record.tagged ? contract::kYes : contract::kNo;
    case RunColumn::kPdfUa:
      if (!record.checked) return {};
      if (record.pdfUaDeclaredNotTagged)
        return std::string(contract::kNo) + " (" + reports::kDeclaredNotTagged + ")";
      return record.pdfUa.value_or(contract::kNo);
    case RunColumn::kPdfA:
      if (!record.checked) return {};
      return record.pdfA.value_or(contract::kNo);
    case RunColumn::kReason:
      return record.checked ? std::string() : record.reason;
  }
  return {};
}

bool Keeps(RunFilter filter, const reports::FileRecord& record) {
  switch (filter) {
    case RunFilter::kAll:
      return true;
    case RunFilter::kFailed:
      return !record.checked;
    case RunFilter::kUntagged:
      return record.checked && !record.tagged;
    case RunFilter::kNoPdfUa:
      // A missing PDF/UA or PDF/A part, not its text, marks the file as lacking it, and failed
      // files are never kept by these three filters.
      return record.checked && !record.pdfUa;
    case RunFilter::kNoPdfA:
      return record.checked && !record.pdfA;
  }
  return false;
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [](char a, char b) { return Fold(a) == Fold(b); }) != haystack.end();
}

std::vector<size_t> ViewRows(const std::vector<CapturedFile>& files, const RunViewQuery& query) {
  std::vector<size_t> rows;
  rows.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const reports::FileRecord& record = files[i].record;
    if (Keeps(query.filter, record) && ContainsIgnoringCase(record.path, query.text)) rows.push_back(i);
  }
  if (!query.sorted) return rows;
  // Each cell made once, not at every comparison: 100,000 rows sort at once.
  std::vector<std::string> keys(files.size());
  std::vector<bool> checked(files.size());
  for (size_t i : rows) {
    keys[i] = CellText(files[i].record, query.sortColumn);
    checked[i] = files[i].record.checked;
  }
  // On answer columns a failed file, whose cells are empty, sorts before every checked file when
  // ascending and after them when descending, rather than mixing in by text.
  const bool answers = query.sortColumn != RunColumn::kPath && query.sortColumn != RunColumn::kReason;
  auto less = [&](size_t a, size_t b) {
    if (answers && checked[a] != checked[b]) return !checked[a];
    return keys[a] < keys[b];
  };
  if (query.descending) {
    // Swapping the arguments reverses the order without reversing equal rows, so ties keep the
    // run's order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) { return less(b, a); });
  } else {
    std::stable_sort(rows.begin(), rows.end(), less);
  }
  return rows;
}

std::string CountsText(const reports::ReportSummary& summary, size_t files, size_t shown) {
  // For example one file that is tagged gives "1 file: 1 tagged, 0 PDF/UA, 0 PDF/A, 0 failed"; the
  // showing part is added only when the filter or search hides rows.
  std::string text = std::to_string(files) + (files == 1 ? " file: " : " files: ");
  text += std::to_string(summary.tagged) + " tagged, ";
  text += std::to_string(summary.pdfUa) + " PDF/UA, ";
  text += std::to_string(summary.pdfA) + " PDF/A, ";
  text += std::to_string(summary.failed) + " failed";
  if (shown != files) text += " - showing " + std::to_string(shown);
  return text;
}

}  // namespace host::gui
