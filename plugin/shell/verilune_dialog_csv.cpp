// The CSV report: where to save it, its header, the rows a writer fills in,
// and the messages about it.
#include <fstream>

#include "contract/messages.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/pickers/sandbox_file_dialog.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/shell/csv_row.h"
#include "plugin/shell/run_text.h"
#include "plugin/shell/verilune_dialog.h"

namespace {

// The caption of the report's own message boxes.
constexpr const char* kCsvCaption = "Zarezo RAR Ozevi";

}  // namespace

bool CVeriluneDialog::ExportCsv(const RowWriter& writeRows) {
  CSandboxFileDialog picker(FALSE, "csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            "CSV Files (*.csv)|*.csv||", this);
  if (picker.DoModal() != IDOK) return false;
  const std::string path = picker.GetPathName();
  // Binary, so the CR LF the rows carry reach the file unchanged everywhere.
  std::ofstream stream(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!stream.is_open()) {
    MessageBox(contract::CsvNotCreated(path.c_str()).c_str(), kCsvCaption, MB_OK | MB_ICONERROR);
    return false;
  }
  plugin::WriteCsvHeader(stream);
  // On disk before any row, so a run cut short leaves a report that still
  // starts with its header.
  stream.flush();
  writeRows(stream);
  stream.close();
  // A write or the close failed (a full disk, a lost network share): the
  // report lacks rows, so it is neither opened nor called a success.
  if (stream.fail()) {
    MessageBox(plugin::Format("The CSV file could not be written completely:\n%s\nThe disk may be full or "
                              "no longer reachable.",
                              path.c_str())
                   .c_str(),
               kCsvCaption, MB_OK | MB_ICONERROR);
    return false;
  }
  if (m_openInExcel) sandboxbroker::ShellOpen(path);
  MessageBox(contract::kCsvExported, kCsvCaption, MB_OK | MB_ICONINFORMATION);
  return true;
}

void CVeriluneDialog::WriteActiveDocumentRow(std::ofstream& stream, PDDoc doc, bool tagged,
                                             const std::string& pdfUa, const std::string& pdfA) {
  // A new document never saved has no file, and so no row.
  const ASFile file = PDDocGetFile(doc);
  if (file == nullptr) return;
  const ASFileSys fileSys = ASFileGetFileSys(file);
  const ASPathName path = ASFileAcquirePathName(file);
  if (path == nullptr) return;
  DURING
  if (char* display = ASFileSysDisplayStringFromPath(fileSys, path)) {
    const std::string shown = display;
    ASfree(display);
    plugin::WriteCsvRow(stream, shown, tagged, pdfUa, pdfA);
  }
  HANDLER
  END_HANDLER
  ASFileSysReleasePath(fileSys, path);
}
