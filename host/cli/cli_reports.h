// The reports of one `verilune` run: the plug-in's CSV and the host's own
// JSON and HTML, over one or several sources run in turn through the dialog.
//
// With one source and --csv FILE the plug-in writes FILE itself, as it
// always did. Otherwise (several sources, standard output, or no CSV asked
// for) it writes each source's rows to a file in the user's private
// temporary folder, and the host copies them into its reports. Either way
// the host reads the plug-in's rows back as they are flushed and pairs them
// with the documents it opened for it.
#ifndef HOST_CLI_CLI_REPORTS_H_
#define HOST_CLI_CLI_REPORTS_H_

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/cli/cli_driver.h"
#include "host/cli/cli_options.h"
#include "host/model/open_journal.h"
#include "host/reports/run_recorder.h"

namespace host {

class CliReports {
 public:
  explicit CliReports(const RunRequest& options);
  ~CliReports();

  // Creates the host's own reports; false with `error` for the user.
  bool Open(const std::string& version, std::string* error);
  // How the reports name the sources, when not as the runs (a list of files
  // as one); before Open.
  void Describe(std::vector<reports::RunSource> sources) { described_ = std::move(sources); }
  // Hears of each file recorded, judged against the run's requirements.
  void OnRecord(std::function<void(const reports::FileRecord&)> heard) { heard_ = std::move(heard); }

  // The options for the `index`-th source's run through the dialog.
  RunRequest SourceOptions(size_t index) const;
  size_t SourceCount() const;
  // A run added before the `index`-th, for files a run walked past.
  void InsertSource(size_t index, RunSourceChoice choice);

  // The plug-in's messages of success and its summaries are the host's to
  // give: the CSV they speak of is not the user's.
  bool holdsInformation() const { return spooled_; }
  // The report the host opens after the run for --open: the HTML page when
  // there is one, else the CSV report when the host writes it; empty when
  // the plug-in opens its own CSV report, or nothing is to be opened.
  std::string ReportToOpen() const;
  // Where information goes: standard error when a report takes standard output.
  std::FILE* informationStream() const;

  void BeginSource(const CliDriver& driver);
  void EndSource(const CliDriver& driver);
  // Ends every report; false with `error` when one was not written whole.
  bool Finish(std::string* error);
  // Ends the source in hand and every report, as an interrupt stops the run;
  // answers which reports hold its rows ("'a.csv' and 'a.json' hold").
  std::string FinishInterrupted(const CliDriver& driver);

  const reports::ReportSummary& summary() const;

  // The plug-in's summary text for these counts.
  static std::string SummaryText(const reports::ReportSummary& summary);

  // Takes each file's record from the host's record of opens.
  void Watch(OpenJournal& journal);
  // A folder of the run could not be read; the host's reports list it.
  void FolderUnread(const std::string& path, const std::string& reason);

 private:
  // Without its sources, which `sources_` holds: a list may hold many
  // thousands, and each run's options are a copy.
  RunRequest options_;
  std::vector<RunSourceChoice> sources_;
  bool recording_ = false;
  bool spooled_ = false;
  std::filesystem::path spool_;
  std::unique_ptr<reports::RunRecorder> recorder_;
  std::vector<reports::RunSource> described_;
  std::function<void(const reports::FileRecord&)> heard_;
};

}  // namespace host

#endif  // HOST_CLI_CLI_REPORTS_H_
