/*
 * Records one run of the plug-in's dialog by sitting between the host and its windowing driver.
 * Wrap keeps the real driver table and returns one whose Calls entries forward each call and
 * report dialog input, message boxes and save pickers to the RunCapture, while Watch adds the
 * journal's settled-document records. InputGiven starts a run and snapshots its description; the
 * first thing worth recording builds a RunRecorder that feeds a RunStore; DialogWaiting ends the
 * run, moves the filled CapturedRun into last_ and calls the OnRun callback. Message texts become
 * CSV rows through ReadFileResultMessage and ReadActiveResultMessage.
 */
#include "host/gui/run_capture.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "contract/csv.h"
#include "contract/dialog_ids.h"
#include "contract/messages.h"
#include "host/app/utf8_path.h"
#include "host/reports/report_writer.h"
#include "host/reports/run_recorder.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/driver_installation.h"

namespace host::gui {
namespace {

// Keeps what the recorder hands the reports, for the window.
class RunStore : public reports::ReportWriter {
 public:
  // Writes into the CapturedRun it is given, which BeginRecording creates and DialogWaiting later
  // moves to last_.
  explicit RunStore(CapturedRun& run) : run_(run) {}

  void Begin(const reports::RunDescription& run) override { run_.description = run; }
  // Each file becomes one entry, in the order the recorder adds them; the CSV row is copied when
  // present, otherwise the entry has none.
  void Add(const reports::FileRecord& record, const reports::CsvRecord* row) override {
    CapturedFile file{record, std::nullopt};
    if (row != nullptr) file.row = *row;
    run_.files.push_back(std::move(file));
  }
  bool Finish(const reports::ReportSummary& summary, const reports::RunEnd& end) override {
    run_.summary = summary;
    run_.end = end;
    return true;
  }

 private:
  CapturedRun& run_;
};

// The run as the command line would describe the same source.
reports::RunDescription Describe(const VuiDialog& dialog, const std::string& version,
                                 const std::string& activePath) {
  // The first checked radio among file, folder and Current PDF picks the source; with none checked
  // the source is kRemembered with an empty path, and only a folder source reads the subfolders
  // box.
  reports::RunDescription run;
  run.tool = "verilune";
  run.version = version;
  if (ui::IsChecked(dialog, contract::kRadioFile)) {
    run.sources.push_back({reports::SourceKind::kFile, ui::ControlText(dialog, contract::kEditFile)});
  } else if (ui::IsChecked(dialog, contract::kRadioFolder)) {
    run.sources.push_back({reports::SourceKind::kFolder, ui::ControlText(dialog, contract::kEditFolder)});
    run.recursive = ui::IsChecked(dialog, contract::kCheckSubfolders);
  } else if (ui::IsChecked(dialog, contract::kRadioCurrentPdf)) {
    run.sources.push_back({reports::SourceKind::kActive, activePath});
  } else {
    run.sources.push_back({reports::SourceKind::kRemembered, {}});
  }
  return run;
}

// A run starts on Enter or on a click on the run button; any other click only edits the dialog.
bool StartsRun(const VuiInput& input) {
  return input.kind == VuiInputEnter ||
         (input.kind == VuiInputClick && input.controlId == contract::kButtonRun);
}

}  // namespace

// Per-run state: inRun and dialogWindow name the dialog whose next wait for input ends the run,
// and description is taken when the run starts.
struct RunCapture::Inner {
  VuiDriver driver{};  // the windowing host's own table
  bool inRun = false;
  uint64_t dialogWindow = 0;
  reports::RunDescription description;
  std::unique_ptr<CapturedRun> run;
  std::unique_ptr<reports::RunRecorder> recorder;
  // sourceBegun means a picked CSV has opened a source in the recorder; csvWritten is cleared when
  // that CSV is reported missing and is reset to true for each new source.
  bool sourceBegun = false;
  bool csvWritten = true;
  // Answers message boxes told, waiting for their files to settle.
  std::vector<reports::CsvRecord> answers;
};

// Static entries of the wrapped table: context is the RunCapture, Driver is the table kept by
// Wrap, and an entry that table lacks answers 0, or cancel for Pick.
struct RunCapture::Calls {
  static RunCapture& Self(void* context) { return *static_cast<RunCapture*>(context); }
  static const VuiDriver& Driver(void* context) { return Self(context).inner_->driver; }

  static void BeginModal(void* context, const VuiDialog* dialog) {
    if (Driver(context).BeginModal) Driver(context).BeginModal(Driver(context).context, dialog);
  }

  // The order matters: the run's own dialog asking for input again ends the run before the wait,
  // and the input it then receives may start the next run.
  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    RunCapture& self = Self(context);
    if (self.inner_->inRun && dialog->window == self.inner_->dialogWindow) self.DialogWaiting();
    const VuiDriver& driver = Driver(context);
    const int32_t given = driver.NextInput ? driver.NextInput(driver.context, dialog, input) : 0;
    if (given != 0) self.InputGiven(*dialog, *input);
    return given;
  }

  static int32_t PollInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    const VuiDriver& driver = Driver(context);
    return driver.PollInput ? driver.PollInput(driver.context, dialog, input) : 0;
  }

  static void EndModal(void* context, const VuiDialog* dialog, int32_t result) {
    RunCapture& self = Self(context);
    if (self.inner_->inRun && dialog->window == self.inner_->dialogWindow) self.DialogWaiting();
    if (Driver(context).EndModal) Driver(context).EndModal(Driver(context).context, dialog, result);
  }

  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control) {
    if (Driver(context).ControlChanged)
      Driver(context).ControlChanged(Driver(context).context, dialog, control);
  }

  static void ShowTip(void* context, const VuiDialog* dialog, const VuiControl* control, const char* tip) {
    if (Driver(context).ShowTip) Driver(context).ShowTip(Driver(context).context, dialog, control, tip);
  }

  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box) {
    Self(context).MessageShown(box->text != nullptr ? box->text : "");
    const VuiDriver& driver = Driver(context);
    return driver.ShowMessageBox ? driver.ShowMessageBox(driver.context, box) : 0;
  }

  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result) {
    const VuiDriver& driver = Driver(context);
    const int32_t answer = driver.Pick ? driver.Pick(driver.context, picker, result) : VuiPickCancel;
    // Only a confirmed pick with at least one non-null path is reported, and only its first path.
    if (answer == VuiPickOk && result->count > 0 && result->paths != nullptr && result->paths[0] != nullptr)
      Self(context).Picked(*picker, result->paths[0]);
    return answer;
  }
};

RunCapture::RunCapture(std::string version)
    : version_(std::move(version)), inner_(std::make_unique<Inner>()) {}

RunCapture::~RunCapture() = default;

VuiDriver RunCapture::Wrap(const VuiDriver& inner) {
  inner_->driver = inner;
  // Keeps a copy of the real table for Calls to forward to.
  return ui::DriverTable<Calls>(this);
}

void RunCapture::Watch(OpenJournal& journal) {
  journal.Subscribe([this](const OpenRecord& record) { FileSettled(record); });
}

void RunCapture::InputGiven(const VuiDialog& dialog, const VuiInput& input) {
  // Input to other dialogs is ignored. A run still in hand is closed first so two runs never
  // merge, and the description is read from the dialog's controls at the moment the run starts.
  if (dialog.templateId != IDD_VERILUNE_DIALOG || !StartsRun(input)) return;
  if (inner_->inRun) DialogWaiting();
  inner_->inRun = true;
  inner_->dialogWindow = dialog.window;
  inner_->description = Describe(dialog, version_, ActivePath());
}

void RunCapture::BeginRecording() {
  // Every recording path calls this, but the recorder and its run are made once per run, on the
  // first thing worth recording, so a run that records nothing leaves last_ as it was.
  if (inner_->recorder != nullptr) return;
  inner_->run = std::make_unique<CapturedRun>();
  std::vector<std::unique_ptr<reports::ReportWriter>> writers;
  writers.push_back(std::make_unique<RunStore>(*inner_->run));
  inner_->recorder = std::make_unique<reports::RunRecorder>(std::move(writers));
  inner_->recorder->Begin(inner_->description);
}

void RunCapture::Picked(const VuiPicker& picker, const std::string& path) {
  // The plug-in's CSV report; the host's own pickers are not the run's.
  if (!inner_->inRun || picker.kind != VuiPickSave || picker.origin != VuiOriginClassLibrary) return;
  BeginRecording();
  // Each accepted save pick opens a new source and closes the previous one, passing whether its
  // CSV was written.
  if (inner_->sourceBegun) inner_->recorder->EndSource(inner_->csvWritten);
  inner_->recorder->BeginSource(PathFromUtf8(path), {});
  inner_->sourceBegun = true;
  inner_->csvWritten = true;
}

void RunCapture::MessageShown(const std::string& text) {
  if (!inner_->inRun) return;
  // The file named may hold an older report: its rows are not this run's.
  if (text.rfind(contract::kCsvNotCreated, 0) == 0) inner_->csvWritten = false;
  // File-run answers wait in `answers` until the journal reports their file settled, where
  // FileSettled pairs them with it.
  if (std::optional<reports::CsvRecord> row = ReadFileResultMessage(text)) inner_->answers.push_back(*row);
  // The active document is the host's own, opened before the run: only its
  // message tells of it.
  const std::vector<reports::RunSource>& sources = inner_->description.sources;
  const std::string activePath = ActivePath();
  // Only a Current PDF run with a known active path and no picked CSV reads the active-document
  // message.
  if (inner_->sourceBegun || activePath.empty() || sources.empty() ||
      sources[0].kind != reports::SourceKind::kActive)
    return;
  if (std::optional<reports::CsvRecord> row = ReadActiveResultMessage(text, activePath)) {
    BeginRecording();
    inner_->recorder->FileAnswered(*row);
  }
}

void RunCapture::FileSettled(const OpenRecord& record) {
  if (!inner_->inRun) return;
  BeginRecording();
  std::vector<reports::CsvRecord>& answers = inner_->answers;
  // Rows are paired with the record by their first field, the path, and a matched row is erased so
  // no second file can claim it. Without a match the record is added alone and counts as opened
  // unless its outcome is kNotOpened.
  if (!inner_->sourceBegun && record.outcome == OpenOutcome::kOpened && !answers.empty()) {
    auto it = std::find_if(answers.begin(), answers.end(),
                           [&](const reports::CsvRecord& row) { return row.fields[0] == record.path; });
    // A copy opened in the file's stead is recorded under the file's path.
    if (it == answers.end() && answers.size() == 1) it = answers.begin();
    if (it != answers.end()) {
      inner_->recorder->FileAnswered(*it, record.repaired, record.pdfUaDeclared);
      answers.erase(it);
      return;
    }
  }
  inner_->recorder->FileSettled(record.path, record.outcome != OpenOutcome::kNotOpened, record.reason,
                                record.repaired, record.pdfUaDeclared);
}

void RunCapture::DialogWaiting() {
  // Ends the run even when nothing was recorded and drops answers that no file claimed; only a run
  // whose recorder exists replaces last_ and reaches the OnRun callback.
  if (!inner_->inRun) return;
  inner_->inRun = false;
  inner_->answers.clear();
  if (inner_->recorder == nullptr) return;
  if (inner_->sourceBegun) inner_->recorder->EndSource(inner_->csvWritten);
  inner_->sourceBegun = false;
  inner_->csvWritten = true;
  inner_->recorder->Finish();
  inner_->recorder.reset();
  last_ = std::move(inner_->run);
  if (ended_) ended_(*last_);
}

std::string CsvRowText(const std::string& path, bool tagged, const std::string& pdfUa,
                       const std::string& pdfA) {
  return contract::CsvRow(path, tagged, pdfUa, pdfA);
}

namespace {

// "Tagged: Yes\nPDF/UA Compliance: ...\nPDF/A Compliance: ..." from `at` on,
// as `path`'s row.
std::optional<reports::CsvRecord> ReadAnswers(const std::string& text, size_t at, const std::string& path) {
  constexpr std::string_view kPdfUa = "\nPDF/UA Compliance: ";
  constexpr std::string_view kPdfA = "\nPDF/A Compliance: ";
  // The text must start at `at` with the tagged prefix. The yes/no answer runs up to the PDF/UA
  // line, the PDF/UA part runs up to the PDF/A line, which is searched only after it so the order
  // is enforced, and the PDF/A part runs to the end.
  if (text.compare(at, contract::kResultTagged.size(), contract::kResultTagged) != 0) return std::nullopt;
  at += contract::kResultTagged.size();
  const size_t pdfUaAt = text.find(kPdfUa, at);
  if (pdfUaAt == std::string::npos) return std::nullopt;
  const size_t pdfAAt = text.find(kPdfA, pdfUaAt);
  if (pdfAAt == std::string::npos) return std::nullopt;
  const std::string yesNo = text.substr(at, pdfUaAt - at);
  const std::string pdfUa = text.substr(pdfUaAt + kPdfUa.size(), pdfAAt - pdfUaAt - kPdfUa.size());
  const std::string pdfA = text.substr(pdfAAt + kPdfA.size());
  // A yes/no answer other than kYes or kNo, or a newline left in either part, for example from an
  // extra trailing line, rejects the message.
  if (yesNo != contract::kYes && yesNo != contract::kNo) return std::nullopt;
  if (pdfUa.find('\n') != std::string::npos || pdfA.find('\n') != std::string::npos) return std::nullopt;
  reports::CsvRecord row;
  row.fields = {path, yesNo, pdfUa, pdfA};
  row.raw = CsvRowText(path, yesNo == contract::kYes, pdfUa, pdfA);
  return row;
}

}  // namespace

std::optional<reports::CsvRecord> ReadFileResultMessage(const std::string& text) {
  // For a message of the file prefix, a path P, a newline and the answer lines, the last
  // newline-and-tagged match marks where P ends, so P may itself contain that text; a match that
  // falls inside the prefix is refused.
  if (text.rfind(contract::kResultFile, 0) != 0) return std::nullopt;
  // The path may hold anything; the answers after it do not.
  const size_t taggedAt = text.rfind("\n" + std::string(contract::kResultTagged));
  if (taggedAt == std::string::npos || taggedAt < contract::kResultFile.size()) return std::nullopt;
  const std::string path = text.substr(contract::kResultFile.size(), taggedAt - contract::kResultFile.size());
  return ReadAnswers(text, taggedAt + 1, path);
}

std::optional<reports::CsvRecord> ReadActiveResultMessage(const std::string& text, const std::string& path) {
  // A Current PDF message has no path line, so its answers start at the first character and the
  // caller supplies the path.
  return ReadAnswers(text, 0, path);
}

}  // namespace host::gui
