// The last run of the plug-in's dialog as the host saw it, kept in memory so
// the window can show its files and write its reports afterwards.
//
// A run is what one input to the dialog (a click on Export/Check, Enter)
// sets going, up to the dialog's next wait for input. The host records it as
// the command line does: the rows the plug-in writes to the CSV report the
// person picked, read back as they are flushed, paired with the host's own
// record of every document opened (so files that failed to open are there
// too, with the reason). A file run whose result went to a message box has
// no CSV: its answers are read from that message.
#ifndef HOST_GUI_RUN_CAPTURE_H_
#define HOST_GUI_RUN_CAPTURE_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/model/open_journal.h"
#include "host/reports/csv_records.h"
#include "host/reports/report_record.h"
#include "platform/ui/ui_driver.h"

namespace host::gui {

// One file of a run: the host's record, and the plug-in's CSV row for it
// (none for a file without answers).
struct CapturedFile {
  reports::FileRecord record;
  std::optional<reports::CsvRecord> row;
};

// A whole run, as the report writers are given it.
struct CapturedRun {
  reports::RunDescription description;
  std::vector<CapturedFile> files;
  reports::ReportSummary summary;
  reports::RunEnd end;
};

class RunCapture {
 public:
  // `version` is what the reports name the tool's version.
  explicit RunCapture(std::string version);
  ~RunCapture();
  RunCapture(const RunCapture&) = delete;
  RunCapture& operator=(const RunCapture&) = delete;

  // A driver table that forwards every call to `inner` and, on the way,
  // tells this capture what the dialog does. The windowing host installs
  // this in place of its own table; the capture must outlive the
  // installation.
  VuiDriver Wrap(const VuiDriver& inner);

  // Where to ask for the document the host shows as active (UTF-8, empty
  // when none) when a run starts or answers: a run of Current PDF is of
  // that file. Asked each time, so no window has to keep it told.
  void FollowActiveDocument(std::function<std::string()> current) { activePath_ = std::move(current); }

  // Takes each document's record from the host's journal, which is not to
  // publish once the capture is gone.
  void Watch(OpenJournal& journal);

  // Called with each run once it has ended (the window shows it).
  void OnRun(std::function<void(const CapturedRun&)> ended) { ended_ = std::move(ended); }
  // The last run that recorded anything; null before the first.
  const CapturedRun* last() const { return last_.get(); }

  // What Wrap's table tells, for a driver that calls them itself.
  // The person gave `input` to `dialog`: a run may start.
  void InputGiven(const VuiDialog& dialog, const VuiInput& input);
  // The dialog waits for input again, or ended: the run in hand ends.
  void DialogWaiting();
  // A picker answered with `path` (the first path of a VuiPickOk).
  void Picked(const VuiPicker& picker, const std::string& path);
  // A message box showed `text`.
  void MessageShown(const std::string& text);
  // A document's record settled.
  void FileSettled(const OpenRecord& record);

 private:
  struct Inner;
  struct Calls;
  void BeginRecording();
  std::string ActivePath() const { return activePath_ ? activePath_() : std::string(); }

  std::string version_;
  std::function<std::string()> activePath_;
  std::unique_ptr<Inner> inner_;
  std::function<void(const CapturedRun&)> ended_;
  std::unique_ptr<CapturedRun> last_;
};

// The plug-in's CSV row for one checked file, with its line end, as the
// plug-in writes it: a field holding a comma, a double quote, CR or LF is
// quoted, with each double quote doubled.
std::string CsvRowText(const std::string& path, bool tagged, const std::string& pdfUa,
                       const std::string& pdfA);

// The answers a Current PDF run's message box tells ("Tagged: ...") as the
// row of `path`; none for any other message.
std::optional<reports::CsvRecord> ReadActiveResultMessage(const std::string& text, const std::string& path);

// The answers a file run's message box tells ("File: ...\nTagged: ..."):
// the file's path and its row; none for any other message.
std::optional<reports::CsvRecord> ReadFileResultMessage(const std::string& text);

}  // namespace host::gui

#endif  // HOST_GUI_RUN_CAPTURE_H_
