// The command line's UI driver: it works the plug-in's dialog the way a user
// would for the options given, answers its pickers and message boxes, and
// passes every message on to the terminal.
#ifndef HOST_CLI_DRIVER_H_
#define HOST_CLI_DRIVER_H_

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/cli_messages.h"
#include "host/cli_options.h"
#include "host/open_journal.h"
#include "host/progress_line.h"
#include "platform/ui/ui_driver.h"

namespace host {

// What the dialog was set to when the run started, read from its controls.
struct DialogChoice {
  CliSource source = CliSource::kRemembered;  // kRemembered: none of the three
  std::string path;                           // the file or folder edit box
  bool subfolders = false;
  bool openReport = false;
};

class CliDriver {
 public:
  // Installs itself as the process's UI driver until destroyed. Messages go
  // to `out` (information) and `err` (warnings, errors); the progress line
  // to `err` when `terminal`.
  CliDriver(const CliOptions& options, std::FILE* out, std::FILE* err, bool terminal);
  ~CliDriver();
  CliDriver(const CliDriver&) = delete;
  CliDriver& operator=(const CliDriver&) = delete;

  // What the messages shown so far call for.
  ExitStatus status() const { return status_; }
  bool dialogShown() const { return dialogShown_; }
  // The run wanted a CSV report and none was named.
  bool csvMissing() const { return csvMissing_; }
  // The texts of the message boxes shown, in order.
  const std::vector<std::string>& messages() const { return messages_; }

  // Prints a line for every file of the run that does not open or whose
  // checks fail, as the journal settles it; `journal` outlives the run, not
  // necessarily this driver.
  void Watch(OpenJournal& journal);
  // The failed files named so far.
  int namedFailures() const { return namedFailures_; }
  // The dialog's choice when its run was started; none before.
  const std::optional<DialogChoice>& choice() const { return choice_; }
  // The files a folder run processed, from its summary; none without one.
  std::optional<long> filesProcessed() const { return filesProcessed_; }

 private:
  static void BeginModal(void* context, const VuiDialog* dialog);
  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static int32_t PollInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control);
  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box);
  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result);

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
  OpenJournal* journal_ = nullptr;
  int namedFailures_ = 0;
  std::optional<DialogChoice> choice_;
  std::optional<long> filesProcessed_;
  bool batchRunning_ = false;
  int32_t batchTotal_ = 0;
  int32_t batchFiles_ = 0;
  ExitStatus status_ = kExitSuccess;
  bool dialogShown_ = false;
  bool csvMissing_ = false;
  std::vector<std::string> messages_;
};

}  // namespace host

#endif  // HOST_CLI_DRIVER_H_
