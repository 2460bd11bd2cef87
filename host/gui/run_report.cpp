/*
 * Turns a captured run into report files and opens them. kKinds ties each ReportKind to its
 * extension and error name. The picker helpers map indexes and file names to kinds, and
 * SaveRunReport opens an output, picks the matching writer and replays the run into it in the
 * order the store received it. WriteBrowserPage saves the HTML page under a random name in the
 * spool folder, and OpenWithDesktop hands a path to the shell.
 */
#include "host/gui/run_report.h"

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "host/app/utf8_path.h"
#include "host/reports/csv_report.h"
#include "host/reports/html_report.h"
#include "host/reports/json_report.h"
#include "host/reports/report_platform.h"
#include "platform/shell_open.h"
#include "platform/utf.h"

namespace host::gui {
namespace {

namespace fs = std::filesystem;

struct KindInfo {
  ReportKind kind;
  const char* extension;
  const char* name;  // as the command line names the report in its errors
};

// Listed in ReportKind's order, because InfoOf and ReportKindAt index this array by the enum's
// value.
constexpr std::array<KindInfo, 3> kKinds = {{
    {ReportKind::kCsv, ".csv", "CSV report"},
    {ReportKind::kJson, ".json", "JSON report"},
    {ReportKind::kHtml, ".html", "HTML report"},
}};

const KindInfo& InfoOf(ReportKind kind) {
  return kKinds[static_cast<size_t>(kind)];
}

// Only ASCII letters are folded; all other bytes, UTF-8 sequences included, are kept as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::unique_ptr<reports::ReportWriter> WriterFor(ReportKind kind,
                                                 std::unique_ptr<reports::ReportOutput> output) {
  switch (kind) {
    case ReportKind::kCsv:
      return std::make_unique<reports::CsvReportWriter>(std::move(output));
    case ReportKind::kJson:
      return std::make_unique<reports::JsonReportWriter>(std::move(output));
    case ReportKind::kHtml:
      break;
  }
  // kHtml, and any value outside the enum, gets the HTML writer with the platform's path
  // separators.
  return std::make_unique<reports::HtmlReportWriter>(std::move(output), reports::PathSeparators());
}

// The run handed to a writer as the recorder handed it to the store.
bool Replay(const CapturedRun& run, reports::ReportWriter& writer) {
  writer.Begin(run.description);
  for (const CapturedFile& file : run.files) writer.Add(file.record, file.row ? &*file.row : nullptr);
  return writer.Finish(run.summary, run.end);
}

}  // namespace

const char* ReportPickerFilter() {
  return "CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json|HTML Pages (*.html;*.htm)|*.html;*.htm||";
}

ReportKind ReportKindAt(int index) {
  // An index outside the three types falls back to CSV.
  if (index < 0 || index >= static_cast<int>(kKinds.size())) return ReportKind::kCsv;
  return kKinds[static_cast<size_t>(index)].kind;
}

const char* ReportExtension(ReportKind kind) {
  return InfoOf(kind).extension;
}

std::optional<ReportKind> ReportKindOf(const std::string& path) {
  const std::string lower = Lower(path);
  // ".htm" is not in kKinds, so it is checked first; for example "Page.HTM" lowercases to
  // "page.htm" and answers kHtml.
  if (EndsWith(lower, ".htm")) return ReportKind::kHtml;
  for (const KindInfo& info : kKinds) {
    if (EndsWith(lower, info.extension)) return info.kind;
  }
  return std::nullopt;
}

std::string WithReportExtension(const std::string& path, ReportKind kind) {
  // For example ("out.json", kCsv) gives "out.json.csv", while ("a.htm", kHtml) is returned
  // unchanged.
  if (ReportKindOf(path) == kind) return path;
  return path + ReportExtension(kind);
}

bool SaveRunReport(const CapturedRun& run, ReportKind kind, const std::string& path, std::string* error) {
  const KindInfo& info = InfoOf(kind);
  std::string reason;
  std::unique_ptr<reports::ReportOutput> output = reports::ReportOutput::Open(path, &reason);
  if (output == nullptr) {
    *error = "Cannot create the " + std::string(info.name) + " '" + path + "': " + reason;
    return false;
  }
  const std::unique_ptr<reports::ReportWriter> writer = WriterFor(kind, std::move(output));
  // Success is decided only by the writer's answer from Finish.
  if (Replay(run, *writer)) return true;
  *error = "The " + std::string(info.name) + " '" + path +
           "' could not be written completely; the disk may be full or no longer reachable.";
  return false;
}

fs::path WriteBrowserPage(const CapturedRun& run, std::string* error) {
  const fs::path folder = reports::SpoolFolder();
  if (folder.empty()) {
    *error = "There is no private temporary folder for the report.";
    return {};
  }
  std::random_device random;
  // Two random numbers in the name keep a new page from easily reusing the name of an earlier one
  // in the same folder.
  const fs::path page =
      folder / ("verilune-report-" + std::to_string(random()) + std::to_string(random()) + ".html");
  if (!SaveRunReport(run, ReportKind::kHtml, Utf8FromPath(page), error)) return {};
  return page;
}

bool OpenWithDesktop(const std::string& path, std::string* error) {
  // Above 32 is success, as ShellExecuteW answers.
  constexpr int kShellOpened = 32;
  if (platform::ShellOpen(platform::Utf8ToUtf16(path), platform::ShellOpenWait::kNot) > kShellOpened)
    return true;
  *error = "No program could open '" + path + "'.";
  return false;
}

}  // namespace host::gui
