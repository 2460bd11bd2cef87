#include "host/cli/cli_driver.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "contract/dialog_ids.h"
#include "contract/messages.h"
#include "host/cli/run_interrupt.h"
#include "host/cli/system_reasons.h"
#include "host/cli/terminal_text.h"
#include "platform/ui/dialog_controls.h"

namespace host {
namespace {

constexpr int32_t kIdOk = 1;

}  // namespace

struct CliDriver::Calls {
  static void BeginModal(void* context, const VuiDialog*) {
    static_cast<CliDriver*>(context)->dialogShown_ = true;
  }

  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    auto* self = static_cast<CliDriver*>(context);
    if (self->next_ >= self->script_.size()) return 0;
    const Step& step = self->script_[self->next_++];
    if (step.kind == VuiInputClick && step.controlId == contract::kButtonRun && dialog != nullptr) {
      self->NoteChoice(*dialog);
      if (self->nothingRemembered_) {
        // Nothing to rerun: the dialog closes unrun, and nothing is saved.
        self->next_ = self->script_.size();
        *input = VuiInput{VuiInputClose, -1, 0, nullptr};
        return 1;
      }
    }
    *input = VuiInput{step.kind, step.controlId, step.value,
                      step.kind == VuiInputText ? step.text.c_str() : nullptr};
    return 1;
  }

  static int32_t PollInput(void* context, const VuiDialog*, VuiInput*) {
    auto* self = static_cast<CliDriver*>(context);
    // The batch pumps once after each file: the file's row is written and
    // flushed, and its failure, if any, is settled.
    if (self->journal_ != nullptr) self->journal_->Settle();
    if (!self->batchRunning_) return 0;
    ++self->batchFiles_;
    if (const int status = PendingInterrupt(); status != 0) {
      if (self->onStop_) self->onStop_();
      // The file in hand has settled; one held back for a copy settles now.
      if (self->journal_ != nullptr) self->journal_->Settle();
      const std::string holders = self->onInterrupt_ ? self->onInterrupt_() : "'" + self->csv_ + "' holds";
      self->PrintError("verilune: interrupted after " + std::to_string(self->batchFiles_) + " of " +
                       std::to_string(self->batchTotal_) + " files; " + holders + " the rows written so far");
      EndProcessNow(status);
    }
    return 0;
  }

  static void ControlChanged(void* context, const VuiDialog*, const VuiControl* control) {
    auto* self = static_cast<CliDriver*>(context);
    if (control->id == contract::kProgress) {
      self->BatchShown(control->visible != 0, control->rangeHigh);
      if (!control->visible) {
        self->progress_.Clear();
        return;
      }
      self->progress_.SetRange(control->rangeLow, control->rangeHigh);
      self->progress_.SetPosition(control->position);
    } else if (control->id == contract::kStatusLine && control->visible) {
      self->progress_.SetStatus(control->text != nullptr ? control->text : "");
    }
  }

  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box) {
    auto* self = static_cast<CliDriver*>(context);
    const std::string text = box->text != nullptr ? box->text : "";
    const MessageRoute route = RouteMessage(text, box->type);
    if (self->journal_ != nullptr) self->journal_->Settle();
    self->progress_.Clear();
    // Quiet, a message that leaves the run a success is not an error.
    const bool shown = !(route.toStandardOutput && self->holdInformation_) &&
                       !(self->quiet_ && route.status == kExitSuccess);
    if (shown) PrintLine(route.toStandardOutput ? self->out_ : self->err_, text);
    self->status_ = Worse(self->status_, route.status);
    self->messages_.push_back(text);
    if (text.starts_with(contract::kCsvNotCreated)) {
      const size_t from = contract::kCsvNotCreated.size();
      const std::string path = text.substr(from, text.find('\n', from) - from);
      if (const std::string why = WhyFileCannotBeWritten(path); !why.empty())
        self->PrintError("verilune: cannot create '" + path + "': " + why);
    }
    if (text.starts_with(contract::kSummaryTitle)) {
      // The counts follow in a NUL-terminated text, so strtol may read on.
      const std::string_view counts = std::string_view(text).substr(contract::kSummaryTitle.size());
      if (counts.starts_with(contract::kSummaryProcessed))
        self->filesProcessed_ = std::strtol(counts.data() + contract::kSummaryProcessed.size(), nullptr, 10);
    }
    return kIdOk;
  }

  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result) {
    auto* self = static_cast<CliDriver*>(context);
    // The only picker a run opens is the CSV report's save picker.
    if (picker->kind != VuiPickSave) return VuiPickCancel;
    if (self->csv_.empty()) {
      self->csvMissing_ = true;
      return VuiPickCancel;
    }
    self->pickedPath_ = self->csv_.c_str();
    self->reportPicked_ = true;
    result->count = 1;
    result->paths = &self->pickedPath_;
    return VuiPickOk;
  }
};

CliDriver::CliDriver(const RunRequest& options, std::FILE* out, std::FILE* err, bool terminal)
    : out_(out),
      err_(err),
      progress_(err, terminal && options.progress && !options.quiet),
      csv_(options.csv),
      quiet_(options.quiet),
      verbose_(options.verbose),
      installation_(ui::DriverTable<Calls>(this)) {
  auto click = [&](int32_t id) { script_.push_back({VuiInputClick, id, 0, {}}); };
  auto type = [&](int32_t id, const std::string& text) { script_.push_back({VuiInputText, id, 0, text}); };
  auto check = [&](int32_t id, bool on) { script_.push_back({VuiInputCheck, id, on ? 1 : 0, {}}); };
  const bool message = options.csv.empty();
  switch (options.source) {
    case RunSource::kFile:
      click(contract::kRadioFile);
      type(contract::kEditFile, options.path);
      check(contract::kCheckShowInAlert, message);
      check(contract::kCheckOpenCsv, options.open.value_or(false));
      break;
    case RunSource::kFolder:
      click(contract::kRadioFolder);
      type(contract::kEditFolder, options.path);
      check(contract::kCheckSubfolders, options.recursive.value_or(false));
      check(contract::kCheckOpenCsv, options.open.value_or(false));
      break;
    case RunSource::kActive:
      click(contract::kRadioCurrentPdf);
      check(contract::kCheckShowInAlert, message);
      check(contract::kCheckOpenCsv, options.open.value_or(false));
      break;
    case RunSource::kRemembered:
      remembered_ = true;
      // As reopening the dialog: only what was asked for changes.
      if (!message) check(contract::kCheckShowInAlert, false);
      if (options.recursive) check(contract::kCheckSubfolders, *options.recursive);
      if (options.open) check(contract::kCheckOpenCsv, *options.open);
      break;
  }
  click(contract::kButtonRun);
  script_.push_back({VuiInputClose, -1, 0, {}});
}

CliDriver::~CliDriver() {
  DeferInterrupts(false);
  progress_.Clear();
}

void CliDriver::Watch(OpenJournal& journal) {
  journal_ = &journal;
  subscription_ = journal.Subscribe([this](const OpenRecord& record) {
    if (record.outcome == OpenOutcome::kOpened) {
      if (verbose_) PrintError("verilune: checked '" + record.path + "'");
      return;
    }
    ++namedFailures_;
    PrintError("verilune: cannot open '" + record.path + "': " + record.reason);
  });
}

void CliDriver::Unwatch() {
  if (journal_ != nullptr) journal_->Unsubscribe(subscription_);
  journal_ = nullptr;
}

void CliDriver::PrintError(const std::string& line) {
  progress_.Clear();
  PrintLine(err_, line);
}

void CliDriver::NoteChoice(const VuiDialog& dialog) {
  DialogChoice choice;
  if (ui::IsChecked(dialog, contract::kRadioFile)) {
    choice.source = RunSource::kFile;
    choice.path = ui::ControlText(dialog, contract::kEditFile);
  } else if (ui::IsChecked(dialog, contract::kRadioFolder)) {
    choice.source = RunSource::kFolder;
    choice.path = ui::ControlText(dialog, contract::kEditFolder);
  } else if (ui::IsChecked(dialog, contract::kRadioCurrentPdf)) {
    choice.source = RunSource::kActive;
  }
  choice.subfolders = ui::IsChecked(dialog, contract::kCheckSubfolders);
  choice.openReport = ui::IsChecked(dialog, contract::kCheckOpenCsv);
  choice_ = choice;
  if (!remembered_) return;
  // The dialog's first opening: a file or folder source with no path.
  if ((choice.source == RunSource::kFile || choice.source == RunSource::kFolder) && choice.path.empty()) {
    nothingRemembered_ = true;
    return;
  }
  // A rerun says what it reruns, before anything of it is shown.
  if (quiet_) return;
  switch (choice.source) {
    case RunSource::kFile:
      PrintError("verilune: rerunning file '" + choice.path + "'");
      break;
    case RunSource::kFolder:
      PrintError("verilune: rerunning folder '" + choice.path + "'" +
                 (choice.subfolders ? " with subfolders" : " without subfolders"));
      break;
    case RunSource::kActive:
      PrintError("verilune: rerunning with the active document");
      break;
    case RunSource::kRemembered:
      break;
  }
}

void CliDriver::BatchShown(bool shown, int32_t total) {
  if (shown && !batchRunning_) batchFiles_ = 0;
  batchRunning_ = shown;
  batchTotal_ = total;
  // Between files the run can stop with its rows complete; elsewhere an
  // interrupt ends the process at once.
  DeferInterrupts(shown);
}

}  // namespace host
