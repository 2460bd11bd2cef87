// The window's reports of a captured run: written with the command line's
// own writers, so a report saved from the window holds the same bytes as
// `verilune --csv/--json/--html` gives for that run (its start and duration
// aside); and the HTML page opened in the browser from the private
// temporary folder.
#ifndef HOST_GUI_RUN_REPORT_H_
#define HOST_GUI_RUN_REPORT_H_

#include <filesystem>
#include <optional>
#include <string>

#include "host/gui/run_capture.h"

namespace host::gui {

enum class ReportKind { kCsv, kJson, kHtml };

// The picker's types, in the class library's filter form
// ("CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json|HTML Pages
// (*.html;*.htm)|*.html;*.htm||"), in ReportKind's order.
const char* ReportPickerFilter();
// The kind the picker's `index`-th type (from 0) stands for.
ReportKind ReportKindAt(int index);
// The extension a name of `kind` ends in, with its dot (".csv", ...).
const char* ReportExtension(ReportKind kind);
// The kind a file name's extension names (case ignored); none for others.
std::optional<ReportKind> ReportKindOf(const std::string& path);
// `path` (UTF-8) ending in `kind`'s extension: as given when it has one of
// that kind's, else with it added.
std::string WithReportExtension(const std::string& path, ReportKind kind);

// Writes `run` as `kind` to `path` (UTF-8). False with `error` naming the
// path and the system's reason when it cannot be written whole.
bool SaveRunReport(const CapturedRun& run, ReportKind kind, const std::string& path, std::string* error);

// Writes the HTML page of `run` to a new file in the user's private
// temporary folder; its path, or empty with `error`.
std::filesystem::path WriteBrowserPage(const CapturedRun& run, std::string* error);

// Opens `path` with the program the desktop associates with it (the page in
// the browser, a PDF in the viewer); false with `error` when none started.
bool OpenWithDesktop(const std::string& path, std::string* error);

}  // namespace host::gui

#endif  // HOST_GUI_RUN_REPORT_H_
