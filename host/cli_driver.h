// The command line's UI driver: it works the plug-in's dialog the way a user
// would for the options given, answers its pickers and message boxes, and
// passes every message on to the terminal.
#ifndef HOST_CLI_DRIVER_H_
#define HOST_CLI_DRIVER_H_

#include <cstdio>
#include <string>
#include <vector>

#include "host/cli_messages.h"
#include "host/cli_options.h"
#include "host/progress_line.h"
#include "platform/ui/ui_driver.h"

namespace host {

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
  // The CSV report's save picker was answered with a file.
  bool reportPicked() const { return reportPicked_; }
  // Information messages (the plug-in's success and summary) are kept, not
  // printed: the host reports the run itself.
  void HoldInformation(bool hold) { holdInformation_ = hold; }

 private:
  static void BeginModal(void* context, const VuiDialog* dialog);
  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control);
  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box);
  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result);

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
  ExitStatus status_ = kExitSuccess;
  bool dialogShown_ = false;
  bool csvMissing_ = false;
  bool reportPicked_ = false;
  bool holdInformation_ = false;
  std::vector<std::string> messages_;
};

}  // namespace host

#endif  // HOST_CLI_DRIVER_H_
