// What the window's table shows of a run: cells, filters, sort and counts.
#include "host/gui/run_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host::gui {
namespace {

// Builds a file that was opened and checked, with the given tagged flag and the optional PDF/UA
// and PDF/A answers, where an empty optional means the check found no such conformance; its reason
// stays empty.
CapturedFile Checked(const std::string& path, bool tagged, std::optional<std::string> pdfUa,
                     std::optional<std::string> pdfA) {
  CapturedFile file;
  file.record.path = path;
  file.record.opened = true;
  file.record.checked = true;
  file.record.tagged = tagged;
  file.record.pdfUa = std::move(pdfUa);
  file.record.pdfA = std::move(pdfA);
  return file;
}

// Builds a failed file: only the path and the reason are set, and the rest of the record keeps its
// default values.
CapturedFile Failed(const std::string& path, const std::string& reason) {
  CapturedFile file;
  file.record.path = path;
  file.record.reason = reason;
  return file;
}

// 0 tagged UA+A, 1 untagged, 2 failed, 3 tagged A only, 4 failed, 5 tagged UA only.
std::vector<CapturedFile> SixFiles() {
  // The paths mix capital and lower-case first letters and one ".PDF" extension, so a byte-order
  // sort and a case-blind search give different results on them; the failures at 2 and 4 sit
  // between checked files to show that rows keep their run order.
  return {Checked("/r/Beta.pdf", true, "PDF/UA-1", "PDF/A-2b"),
          Checked("/r/alpha.pdf", false, std::nullopt, std::nullopt),
          Failed("/r/sub/broken.pdf", "not a PDF, or damaged beyond repair"),
          Checked("/r/sub/Gamma.pdf", true, std::nullopt, "PDF/A-1a"),
          Failed("/r/locked.pdf", "it needs a password"),
          Checked("/r/delta.PDF", true, "PDF/UA-2", std::nullopt)};
}

TEST(RunViewTest, CellsShowAnswersOrTheReason) {
  const std::vector<CapturedFile> files = SixFiles();
  struct Case {
    size_t file;
    std::vector<std::string> cells;
  };
  // A checked file shows Yes or No and the answer strings, with an empty reason; an untagged file
  // whose answers are empty shows "No" in every answer column; a failed file shows empty answer
  // cells and only its reason.
  const Case cases[] = {
      {0, {"/r/Beta.pdf", "Yes", "PDF/UA-1", "PDF/A-2b", ""}},
      {1, {"/r/alpha.pdf", "No", "No", "No", ""}},
      {2, {"/r/sub/broken.pdf", "", "", "", "not a PDF, or damaged beyond repair"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells;
    // The cast walks every column in order (path, tagged, PDF/UA, PDF/A, reason), which matches
    // the order of each expected row below.
    for (size_t column = 0; column < kRunColumns; ++column)
      cells.push_back(CellText(files[c.file].record, static_cast<RunColumn>(column)));
    EXPECT_EQ(cells, c.cells) << c.file;
  }
  reports::FileRecord declared = files[1].record;
  // Marking a PDF/UA claim on an untagged record changes only that cell, from a plain "No" to the
  // longer note.
  declared.pdfUaDeclaredNotTagged = "PDF/UA-1";
  EXPECT_EQ(CellText(declared, RunColumn::kPdfUa), "No (declared, not tagged)");
  EXPECT_EQ(ColumnTitle(RunColumn::kPdfUa), "PDF/UA");
  EXPECT_EQ(FilterTitle(RunFilter::kFailed), "Failed");
}

TEST(RunViewTest, FiltersAndTextKeepTheRunsOrder) {
  const std::vector<CapturedFile> files = SixFiles();
  struct Case {
    RunFilter filter;
    std::string text;
    std::vector<size_t> rows;
  };
  // The "no PDF/UA" and "no PDF/A" filters keep only checked files that lack the answer, so
  // failures 2 and 4 never appear in them. Text matches the path without regard to case: "SUB/"
  // finds 2 and 3, and ".pdf" finds delta.PDF too. Filter and text both apply, so Failed with
  // "LOCK" leaves only 4.
  const Case cases[] = {
      {RunFilter::kAll, "", {0, 1, 2, 3, 4, 5}},
      {RunFilter::kFailed, "", {2, 4}},
      {RunFilter::kUntagged, "", {1}},
      {RunFilter::kNoPdfUa, "", {1, 3}},
      {RunFilter::kNoPdfA, "", {1, 5}},
      {RunFilter::kAll, "SUB/", {2, 3}},
      {RunFilter::kAll, ".pdf", {0, 1, 2, 3, 4, 5}},
      {RunFilter::kFailed, "LOCK", {4}},
      {RunFilter::kUntagged, "beta", {}},
  };
  for (const Case& c : cases) {
    RunViewQuery query;
    query.filter = c.filter;
    query.text = c.text;
    EXPECT_EQ(ViewRows(files, query), c.rows) << FilterTitle(c.filter) << " '" << c.text << "'";
  }
}

TEST(RunViewTest, EveryColumnSortsBothWaysWithFailuresFirstAndTiesInRunOrder) {
  const std::vector<CapturedFile> files = SixFiles();
  struct Case {
    RunColumn column;
    bool descending;
    std::vector<size_t> rows;
  };
  // Tagged ascending puts failures first, then No (1), then Yes (0, 3, 5). Descending reverses the
  // comparison, not the sequence: Yes rows stay 0, 3, 5 in run order, and failures move to the
  // end. For PDF/UA, an empty answer (1, 3) sorts before "PDF/UA-1" (0) and "PDF/UA-2" (5). For
  // reason, the empty reasons come first, and "it needs…" (4) comes before "not a PDF…" (2).
  const Case cases[] = {
      // Byte order: capitals first, as the paths' bytes are.
      {RunColumn::kPath, false, {0, 1, 5, 4, 3, 2}},   {RunColumn::kPath, true, {2, 3, 4, 5, 1, 0}},
      {RunColumn::kTagged, false, {2, 4, 1, 0, 3, 5}}, {RunColumn::kTagged, true, {0, 3, 5, 1, 2, 4}},
      {RunColumn::kPdfUa, false, {2, 4, 1, 3, 0, 5}},  {RunColumn::kPdfA, true, {0, 3, 1, 5, 2, 4}},
      {RunColumn::kReason, false, {0, 1, 3, 5, 4, 2}},
  };
  for (const Case& c : cases) {
    RunViewQuery query;
    query.sorted = true;
    query.sortColumn = c.column;
    query.descending = c.descending;
    EXPECT_EQ(ViewRows(files, query), c.rows) << ColumnTitle(c.column) << (c.descending ? " down" : " up");
  }
  // The filter runs before the sort: only 2 and 4 remain, and their reasons order them as 4, 2.
  RunViewQuery failedByReason;
  failedByReason.filter = RunFilter::kFailed;
  failedByReason.sorted = true;
  failedByReason.sortColumn = RunColumn::kReason;
  EXPECT_EQ(ViewRows(files, failedByReason), (std::vector<size_t>{4, 2}));
}

TEST(RunViewTest, AHundredThousandRowsFilterAndSort) {
  std::vector<CapturedFile> files;
  for (int i = 0; i < 100000; ++i) {
    // The numbers fall as i rises, so a path sort must reverse the input order to pass.
    const std::string path = "/big/" + std::to_string(99999 - i) + ".pdf";
    // Every tenth file fails, so 10,000 failures are left, and all of their paths are distinct.
    files.push_back(i % 10 == 0 ? Failed(path, "damaged")
                                : Checked(path, i % 2 == 0, std::nullopt, "PDF/A-1b"));
  }
  RunViewQuery query;
  query.filter = RunFilter::kFailed;
  query.sorted = true;
  query.sortColumn = RunColumn::kPath;
  const std::vector<size_t> rows = ViewRows(files, query);
  ASSERT_EQ(rows.size(), 10000u);
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(files[rows[i - 1]].record.path, files[rows[i]].record.path);
}

TEST(RunViewTest, CountsNameWhatIsShownWhenAFilterHidesRows) {
  reports::ReportSummary summary;
  summary.processed = 6;
  summary.tagged = 3;
  summary.pdfUa = 2;
  summary.pdfA = 2;
  summary.failed = 2;
  EXPECT_EQ(CountsText(summary, 6, 6), "6 files: 3 tagged, 2 PDF/UA, 2 PDF/A, 2 failed");
  // " - showing N" is added only when the shown count differs from the total.
  EXPECT_EQ(CountsText(summary, 6, 2), "6 files: 3 tagged, 2 PDF/UA, 2 PDF/A, 2 failed - showing 2");
  // The file count comes from the second argument, not from summary.processed, which is zero here;
  // a count of one gives the singular "file".
  EXPECT_EQ(CountsText(reports::ReportSummary{}, 1, 1), "1 file: 0 tagged, 0 PDF/UA, 0 PDF/A, 0 failed");
}

TEST(RunViewTest, TextIsFoundIgnoringCase) {
  EXPECT_TRUE(ContainsIgnoringCase("/Data/Report.PDF", "report.pdf"));
  // An empty search text is found in any string.
  EXPECT_TRUE(ContainsIgnoringCase("anything", ""));
  EXPECT_FALSE(ContainsIgnoringCase("/a.pdf", "/a.pdfx"));
  // The ASCII letters fold case, and the bytes after them match as given.
  EXPECT_TRUE(ContainsIgnoringCase("/caf\xC3\xA9.pdf", "CAF\xC3\xA9"));
}

}  // namespace
}  // namespace host::gui
