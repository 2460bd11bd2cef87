/*
 * Scripts the plug-in's dialog for one command line run and answers the UI callbacks it raises.
 * The constructor turns the options into a list of steps ending with a Run click and a close, then
 * installs static callbacks that reach the driver through the context pointer. NextInput hands out
 * the steps in order, ControlChanged feeds the progress line, ShowMessageBox routes each message
 * to a stream and folds its status in, and Pick answers the save picker with the CSV path. The
 * destructor uninstalls the callbacks.
 */
#include "host/cli_driver.h"

namespace host {
namespace {

// The controls of the plug-in's dialog (template 101) the command line works.
constexpr int32_t kRadioFile = 102;
constexpr int32_t kRadioFolder = 103;
constexpr int32_t kEditFile = 104;
constexpr int32_t kEditFolder = 106;
constexpr int32_t kCheckSubfolders = 108;
constexpr int32_t kButtonRun = 109;
constexpr int32_t kRadioCurrentPdf = 110;
constexpr int32_t kCheckOpenCsv = 111;
constexpr int32_t kCheckShowInAlert = 112;
constexpr int32_t kProgress = 114;
constexpr int32_t kStatusLine = 115;

constexpr int32_t kIdOk = 1;

}  // namespace

CliDriver::CliDriver(const CliOptions& options, std::FILE* out, std::FILE* err, bool terminal)
    : out_(out), err_(err), progress_(err, terminal), csv_(options.csv) {
  // The lambdas only append to script_; nothing reaches the dialog until NextInput hands the steps
  // out.
  auto click = [&](int32_t id) { script_.push_back({VuiInputClick, id, 0, {}}); };
  auto type = [&](int32_t id, const std::string& text) { script_.push_back({VuiInputText, id, 0, text}); };
  auto check = [&](int32_t id, bool on) { script_.push_back({VuiInputCheck, id, on ? 1 : 0, {}}); };
  // Without a CSV report the result is asked for in a message box; with one, that alert is
  // switched off.
  const bool message = options.csv.empty();
  switch (options.source) {
    case CliSource::kFile:
      click(kRadioFile);
      type(kEditFile, options.path);
      check(kCheckShowInAlert, message);
      check(kCheckOpenCsv, options.open);
      break;
    case CliSource::kFolder:
      click(kRadioFolder);
      type(kEditFolder, options.path);
      check(kCheckSubfolders, options.recursive);
      check(kCheckOpenCsv, options.open);
      break;
    case CliSource::kActive:
      click(kRadioCurrentPdf);
      check(kCheckShowInAlert, message);
      check(kCheckOpenCsv, options.open);
      break;
    case CliSource::kRemembered:
      // As reopening the dialog: only what was asked for changes.
      if (!message) check(kCheckShowInAlert, false);
      if (options.recursive) check(kCheckSubfolders, true);
      if (options.open) check(kCheckOpenCsv, true);
      break;
  }
  // Run follows every setting so the dialog starts with them in place; the close step after it
  // ends the dialog.
  click(kButtonRun);
  script_.push_back({VuiInputClose, -1, 0, {}});

  VuiDriver driver{};
  driver.size = sizeof(driver);
  driver.context = this;
  driver.BeginModal = &BeginModal;
  driver.NextInput = &NextInput;
  driver.ControlChanged = &ControlChanged;
  driver.ShowMessageBox = &ShowMessageBox;
  driver.Pick = &Pick;
  VuiInstallDriver(&driver);
}

CliDriver::~CliDriver() {
  VuiInstallDriver(nullptr);
  progress_.Clear();
}

void CliDriver::BeginModal(void* context, const VuiDialog*) {
  static_cast<CliDriver*>(context)->dialogShown_ = true;
}

int32_t CliDriver::NextInput(void* context, const VuiDialog*, VuiInput* input) {
  auto* self = static_cast<CliDriver*>(context);
  // Past the last step it returns 0 instead of a step.
  if (self->next_ >= self->script_.size()) return 0;
  // The step is copied out and next_ advances; the text pointer points into the step's string,
  // which stays in script_ as long as the driver lives.
  const Step& step = self->script_[self->next_++];
  *input = VuiInput{step.kind, step.controlId, step.value,
                    step.kind == VuiInputText ? step.text.c_str() : nullptr};
  return 1;
}

void CliDriver::ControlChanged(void* context, const VuiDialog*, const VuiControl* control) {
  auto* self = static_cast<CliDriver*>(context);
  if (control->id == kProgress) {
    // A hidden progress bar clears the line instead of leaving stale numbers on it.
    if (!control->visible) {
      self->progress_.Clear();
      return;
    }
    self->progress_.SetRange(control->rangeLow, control->rangeHigh);
    self->progress_.SetPosition(control->position);
  } else if (control->id == kStatusLine && control->visible) {
    self->progress_.SetStatus(control->text != nullptr ? control->text : "");
  }
}

int32_t CliDriver::ShowMessageBox(void* context, const VuiMessageBox* box) {
  auto* self = static_cast<CliDriver*>(context);
  const std::string text = box->text != nullptr ? box->text : "";
  const MessageRoute route = RouteMessage(text, box->type);
  self->progress_.Clear();
  // Held-back information is still recorded below, only not printed; warnings and errors always
  // print.
  if (!(route.toStandardOutput && self->holdInformation_)) {
    std::FILE* stream = route.toStandardOutput ? self->out_ : self->err_;
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
  }
  // Worse keeps the status from getting milder, so a later information message does not lower an
  // earlier error.
  self->status_ = Worse(self->status_, route.status);
  self->messages_.push_back(text);
  return kIdOk;
}

int32_t CliDriver::Pick(void* context, const VuiPicker* picker, VuiPickResult* result) {
  auto* self = static_cast<CliDriver*>(context);
  // The only picker a run opens is the CSV report's save picker.
  if (picker->kind != VuiPickSave) return VuiPickCancel;
  if (self->csv_.empty()) {
    self->csvMissing_ = true;
    return VuiPickCancel;
  }
  // The path points into csv_, which lives as long as the driver; result->paths borrows it.
  self->pickedPath_ = self->csv_.c_str();
  self->reportPicked_ = true;
  result->count = 1;
  result->paths = &self->pickedPath_;
  return VuiPickOk;
}

}  // namespace host
