// The command line's UI driver: it works the plug-in's dialog the way a user
// would for the options given, answers its pickers and message boxes, and
// passes every message on to the terminal.
#ifndef HOST_CLI_CLI_DRIVER_H_
#define HOST_CLI_CLI_DRIVER_H_

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/cli_messages.h"
#include "host/cli/cli_options.h"
#include "host/cli/progress_line.h"
#include "host/model/open_journal.h"
#include "platform/ui/driver_installation.h"
#include "platform/ui/ui_driver.h"

namespace host {

// What the dialog was set to when the run started, read from its controls.
struct DialogChoice {
  RunSource source = RunSource::kRemembered;  // kRemembered: none of the three
  std::string path;                           // the file or folder edit box
  bool subfolders = false;
  bool openReport = false;
};

class CliDriver {
 public:
  // Installs itself as the process's UI driver until destroyed. Messages go
  // to `out` (information) and `err` (warnings, errors); the progress line
  // to `err` when `terminal`. Quiet, only what makes the run fail is printed;
  // verbose, each file is named as it settles.
  CliDriver(const RunRequest& options, std::FILE* out, std::FILE* err, bool terminal);
  ~CliDriver();
  CliDriver(const CliDriver&) = delete;
  CliDriver& operator=(const CliDriver&) = delete;

  // What the messages shown so far call for.
  ExitStatus status() const { return status_; }
  bool dialogShown() const { return dialogShown_; }
  // The run wanted a CSV report and none was named.
  bool csvMissing() const { return csvMissing_; }
  // A rerun was asked for and the dialog remembered no source: it closed
  // without running.
  bool nothingRemembered() const { return nothingRemembered_; }
  // The texts of the message boxes shown, in order.
  const std::vector<std::string>& messages() const { return messages_; }
  // The CSV report's save picker was answered with a file.
  bool reportPicked() const { return reportPicked_; }
  // Information messages (the plug-in's success and summary) are kept, not
  // printed: the host reports the run itself.
  void HoldInformation(bool hold) { holdInformation_ = hold; }

  // Prints a line for every file of the run that does not open or whose
  // checks fail, as the journal settles it; `journal` outlives the run, not
  // necessarily this driver.
  void Watch(OpenJournal& journal);
  // Stops hearing of the journal, before a driver of the next source watches it.
  void Unwatch();
  // On an interrupt, before the process ends: ends the reports and answers
  // what holds the rows written so far ("'all.csv' holds", "'r.json' and
  // 'r.html' hold"). None: the CSV report the plug-in writes.
  void OnInterrupt(std::function<std::string()> finish) { onInterrupt_ = std::move(finish); }
  // Called first when an interrupt stops a run between files: what must
  // end before the process does.
  void OnStop(std::function<void()> stop) { onStop_ = std::move(stop); }
  // Prints a line of the host's own on standard error, the progress line
  // cleared first.
  void Announce(const std::string& line) { PrintError(line); }
  // The failed files named so far.
  int namedFailures() const { return namedFailures_; }
  // The dialog's choice when its run was started; none before.
  const std::optional<DialogChoice>& choice() const { return choice_; }
  // The folder batch under way: the files it has seen, of those it counted.
  int32_t batchFiles() const { return batchFiles_; }
  int32_t batchTotal() const { return batchTotal_; }
  // The files a folder run processed, from its summary; none without one.
  std::optional<long> filesProcessed() const { return filesProcessed_; }

 private:
  struct Calls;  // the driver's callbacks

  void NoteChoice(const VuiDialog& dialog);
  void BatchShown(bool shown, int32_t total);
  void PrintError(const std::string& line);

  struct Step {
    VuiInputKind kind;
    int32_t controlId;
    int32_t value;
    std::string text;
  };

  std::vector<Step> script_;
  size_t next_ = 0;
  std::FILE* out_;
  std::FILE* err_;
  ProgressLine progress_;
  std::string csv_;
  const char* pickedPath_ = nullptr;
  bool remembered_ = false;
  bool nothingRemembered_ = false;
  OpenJournal* journal_ = nullptr;
  size_t subscription_ = 0;
  std::function<std::string()> onInterrupt_;
  std::function<void()> onStop_;
  int namedFailures_ = 0;
  std::optional<DialogChoice> choice_;
  std::optional<long> filesProcessed_;
  bool batchRunning_ = false;
  int32_t batchTotal_ = 0;
  int32_t batchFiles_ = 0;
  ExitStatus status_ = kExitSuccess;
  bool dialogShown_ = false;
  bool csvMissing_ = false;
  bool reportPicked_ = false;
  bool holdInformation_ = false;
  bool quiet_ = false;
  bool verbose_ = false;
  std::vector<std::string> messages_;
  ui::DriverInstallation installation_;  // last: gone first
};

}  // namespace host

#endif  // HOST_CLI_CLI_DRIVER_H_
