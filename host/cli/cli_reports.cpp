/*
 * Decides how one run's reports are fed and feeds them. The constructor chooses between two modes:
 * spooled, where each source's plug-in rows go to a temporary file and the host writes every
 * report, or the plug-in's own CSV, read back from where it lies. The host expects this order of
 * calls: Describe and OnRecord, then Open, then for each source SourceOptions, BeginSource and
 * EndSource, then Finish or FinishInterrupted. Watch feeds each file's open record to the same
 * RunRecorder that Open creates.
 */
#include "host/cli/cli_reports.h"

#include <random>
#include <system_error>

#include "contract/messages.h"
#include "host/app/utf8_path.h"
#include "host/cli/source_plan.h"
#include "host/reports/csv_report.h"
#include "host/reports/html_report.h"
#include "host/reports/json_report.h"
#include "host/reports/report_platform.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The two random numbers keep spool files of concurrent runs apart; an empty path means no spool
// folder, which Open reports as an error.
fs::path SpoolFile() {
  const fs::path folder = reports::SpoolFolder();
  if (folder.empty()) return {};
  std::random_device random;
  return folder / ("verilune-rows-" + std::to_string(random()) + std::to_string(random()) + ".csv");
}

}  // namespace

// For example, one --file source with --csv out.csv and no JSON or HTML is not spooled when
// out.csv is absent or a plain file, yet it is recorded because it is a single file; the same run
// with --csv - is spooled.
CliReports::CliReports(const RunRequest& options) : options_(options) {
  // The plug-in's own file can be read back only when it is a plain file
  // (not, say, a device); otherwise the host's reports need the spool.
  std::error_code ec;
  const fs::path csv = PathFromUtf8(options.csv);
  const bool csvReadable =
      !options.csv.empty() && options.csv != "-" && (!fs::exists(csv, ec) || fs::is_regular_file(csv, ec));
  const bool hostReports = !options.json.empty() || !options.html.empty();
  // Requirements judge every file from the rows read back.
  const bool judged = !options.requirements.empty();
  // A list or a folder with paths left out is the host's to report, however
  // many runs it became (none, too).
  spooled_ =
      WantsReport(options) && (options.sources.size() > 1 || NeedsPlan(options) || options.csv.empty() ||
                               options.csv == "-" || (!csvReadable && (hostReports || judged)));
  // With the plug-in's CSV alone, only a single file's failure needs the
  // record (a folder's summary tells its own).
  bool singleFile = false;
  // True when any source is a single file, even among folders.
  for (const RunSourceChoice& choice : options.sources)
    singleFile = singleFile || choice.source == RunSource::kFile;
  recording_ = spooled_ || (csvReadable && (hostReports || singleFile || judged));
  // The vector is cleared after the move, so copies made by SourceOptions never carry the list.
  sources_ = std::move(options_.sources);
  options_.sources.clear();
}

// Removal errors are ignored through `ec`; a spool that is already gone is not an error.
CliReports::~CliReports() {
  std::error_code ec;
  if (!spool_.empty()) fs::remove(spool_, ec);
}

// Writers open in the order CSV, JSON, HTML; the first failure returns with `error` set and no
// recorder, so Finish then succeeds with nothing to end.
bool CliReports::Open(const std::string& version, std::string* error) {
  std::vector<std::unique_ptr<reports::ReportWriter>> writers;
  auto open = [&](const std::string& path, const char* what) -> std::unique_ptr<reports::ReportOutput> {
    std::string reason;
    std::unique_ptr<reports::ReportOutput> output = reports::ReportOutput::Open(path, &reason);
    if (output == nullptr) *error = "cannot create the " + std::string(what) + " '" + path + "': " + reason;
    return output;
  };
  // The host writes a CSV only when spooled; otherwise the plug-in writes the user's CSV file
  // itself.
  if (spooled_ && !options_.csv.empty()) {
    auto output = open(options_.csv, "CSV report");
    if (output == nullptr) return false;
    writers.push_back(std::make_unique<reports::CsvReportWriter>(std::move(output)));
  }
  if (!options_.json.empty()) {
    auto output = open(options_.json, "JSON report");
    if (output == nullptr) return false;
    writers.push_back(std::make_unique<reports::JsonReportWriter>(std::move(output)));
  }
  if (!options_.html.empty()) {
    auto output = open(options_.html, "HTML report");
    if (output == nullptr) return false;
    writers.push_back(
        std::make_unique<reports::HtmlReportWriter>(std::move(output), reports::PathSeparators()));
  }
  if (spooled_) {
    spool_ = SpoolFile();
    if (spool_.empty()) {
      *error = "no private temporary folder for the plug-in's rows";
      return false;
    }
  }
  recorder_ = std::make_unique<reports::RunRecorder>(std::move(writers));
  // The listener is set before Begin, so it hears every record.
  if (heard_) recorder_->OnRecord(heard_);
  reports::RunDescription run;
  run.tool = "verilune";
  run.version = version;
  // With no sources, the run uses the dialog's remembered settings; described sources still
  // replace this entry.
  if (sources_.empty()) run.sources.push_back({reports::SourceKind::kRemembered, {}});
  if (!described_.empty()) {
    run.sources = described_;
  } else {
    for (const RunSourceChoice& choice : sources_)
      run.sources.push_back({KindOf(choice.source), choice.path});
  }
  run.requirements = options_.requirements;
  run.excludes = options_.excludes;
  run.recursive = options_.recursive.value_or(false);
  run.protectedMode = options_.protectedMode;
  recorder_->Begin(run);
  return true;
}

void CliReports::InsertSource(size_t index, RunSourceChoice choice) {
  // An index equal to the count appends, so a run may be added after the last one.
  sources_.insert(sources_.begin() + static_cast<std::ptrdiff_t>(index), std::move(choice));
}

size_t CliReports::SourceCount() const {
  // An empty list is still one run, with the remembered settings.
  return sources_.empty() ? 1 : sources_.size();
}

// When there are sources, `index` must be below their count.
RunRequest CliReports::SourceOptions(size_t index) const {
  RunRequest one = options_;
  if (!sources_.empty()) {
    one.source = sources_[index].source;
    one.path = sources_[index].path;
    if (sources_[index].recursive) one.recursive = sources_[index].recursive;
  }
  if (spooled_) {
    one.csv = Utf8FromPath(spool_);
    // Its rows are a temporary file, gone with the source: nothing to open,
    // whatever the dialog remembered.
    one.open = false;
  }
  // The host opens its page instead; the plug-in would open the CSV too.
  if (!ReportToOpen().empty()) one.open = false;
  return one;
}

// The HTML page comes first, because the host opens one report; a report on standard output is
// never opened.
std::string CliReports::ReportToOpen() const {
  if (!options_.open.value_or(false)) return {};
  if (!options_.html.empty() && options_.html != "-") return options_.html;
  if (spooled_ && !options_.csv.empty() && options_.csv != "-") return options_.csv;
  return {};
}

std::FILE* CliReports::informationStream() const {
  const bool taken = options_.csv == "-" || options_.json == "-" || options_.html == "-";
  return taken ? stderr : stdout;
}

// The old spool is deleted first, so the rows read back are this source's alone.
void CliReports::BeginSource(const CliDriver& driver) {
  if (!recording_) return;
  std::error_code ec;
  if (spooled_) fs::remove(spool_, ec);
  const fs::path csv = spooled_ ? spool_ : PathFromUtf8(options_.csv);
  recorder_->BeginSource(csv, [&driver] { return driver.reportPicked(); });
}

// rfind from position 0 is a prefix test: any message that begins with the not-created text marks
// the source as unwritten.
void CliReports::EndSource(const CliDriver& driver) {
  if (!recording_) return;
  bool written = driver.reportPicked();
  for (const std::string& message : driver.messages()) {
    // The plug-in then wrote no rows; the file named may hold an older report.
    if (message.rfind(contract::kCsvNotCreated, 0) == 0) written = false;
  }
  recorder_->EndSource(written);
  std::error_code ec;
  if (spooled_) fs::remove(spool_, ec);
}

bool CliReports::Finish(std::string* error) {
  if (recorder_ == nullptr) return true;
  if (recorder_->Finish()) return true;
  *error = "a report could not be written completely; the disk may be full or no longer reachable";
  return false;
}

// Names the reports in order; for example, csv "a.csv" and json "-" answer "'a.csv' and standard
// output hold".
std::string CliReports::FinishInterrupted(const CliDriver& driver) {
  if (recorder_ != nullptr) {
    if (recording_) recorder_->EndSource(driver.reportPicked());
    // The interrupt is what the user hears of, not a report's failure.
    recorder_->FinishInterrupted(driver.batchFiles(), driver.batchTotal());
    recorder_.reset();
  }
  std::vector<std::string> names;
  for (const std::string* report : {&options_.csv, &options_.json, &options_.html}) {
    if (report->empty()) continue;
    names.push_back(*report == "-" ? std::string("standard output") : "'" + *report + "'");
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text + (names.size() > 1 ? " hold" : " holds");
}

const reports::ReportSummary& CliReports::summary() const {
  // Before Open, or after an interrupt resets the recorder, this answers an empty summary.
  static const reports::ReportSummary kNone;
  return recorder_ != nullptr ? recorder_->summary() : kNone;
}

std::string CliReports::SummaryText(const reports::ReportSummary& s) {
  return contract::FolderSummary(s.processed, s.tagged, s.pdfUa, s.pdfA, s.failed);
}

// Records that arrive before Open, or in a run that is not recorded, are dropped; any outcome
// other than kNotOpened counts as opened.
void CliReports::Watch(OpenJournal& journal) {
  journal.Subscribe([this](const OpenRecord& record) {
    if (!recording_ || recorder_ == nullptr) return;
    recorder_->FileSettled(record.path, record.outcome != OpenOutcome::kNotOpened, record.reason,
                           record.repaired, record.pdfUaDeclared);
  });
}

// Dropped when Open has not made a recorder.
void CliReports::FolderUnread(const std::string& path, const std::string& reason) {
  if (recorder_ != nullptr) recorder_->FolderUnread(path, reason);
}

}  // namespace host
