// What the Export/Check button (and Enter) does: validate the source, run
// the checks on it, report in a message box or a CSV file, save the settings.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "contract/messages.h"
#include "platform/ansi_text.h"
#include "platform/hostapi/host_calls.h"
#include "plugin/docaccess/docaccess.h"
#include "plugin/doccheck/doccheck.h"
#include "plugin/shell/run_text.h"
#include "plugin/shell/verilune_dialog.h"

namespace {

// The application's standard message box: OK, the warning icon and the
// application's title; results are shown the same way.
void Tell(const std::string& text) {
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void RunCurrentPdf(CVeriluneDialog& dialog) {
  const AVDoc view = AVAppGetActiveDoc();
  if (view == nullptr) {
    Tell(contract::kNoActivePdf);
    return;
  }
  // The host's own document: its errors are left to the host.
  const PDDoc doc = AVDocGetPDDoc(view);
  const bool tagged = doccheck::IsTagged(doc);
  const std::string pdfUa = doccheck::PdfUaStatus(doc);
  const std::string pdfA = doccheck::PdfAStatus(doc);
  if (dialog.m_showInAlert) {
    Tell(contract::ActiveResult(plugin::YesNo(tagged), pdfUa.c_str(), pdfA.c_str()));
  } else {
    dialog.ExportCsv(
        [&](std::ofstream& stream) { dialog.WriteActiveDocumentRow(stream, doc, tagged, pdfUa, pdfA); });
  }
  dialog.SaveSettings();
}

void ShowFileResult(const CVeriluneDialog& dialog, PDDoc doc) {
  bool shown = false;
  DURING
  const bool tagged = doccheck::IsTagged(doc);
  const std::string pdfUa = doccheck::PdfUaStatus(doc);
  const std::string pdfA = doccheck::PdfAStatus(doc);
  Tell(contract::FileResult(dialog.m_filePath.c_str(), plugin::YesNo(tagged), pdfUa.c_str(), pdfA.c_str()));
  shown = true;
  HANDLER
  END_HANDLER
  if (!shown) Tell(contract::kOpenFailed);
}

void RunFile(CVeriluneDialog& dialog) {
  if (dialog.m_filePath.empty()) {
    Tell(contract::kSelectFile);
    return;
  }
  if (!dialog.m_showInAlert) {
    dialog.m_totalFiles = dialog.m_processedFiles = dialog.m_taggedCount = 0;
    dialog.m_pdfUaCount = dialog.m_pdfACount = dialog.m_failedCount = 0;
    dialog.ExportCsv([&](std::ofstream& stream) { dialog.ProcessFile(dialog.m_filePath, stream); });
    dialog.SaveSettings();
    return;
  }
  std::string tempCopy;
  const PDDoc doc = docaccess::Open(dialog.m_filePath, tempCopy);
  if (doc == nullptr) {
    docaccess::CloseAndCleanUp(nullptr, tempCopy);
    Tell(contract::kOpenFailed);
  } else {
    // The document stays open while its result is shown.
    ShowFileResult(dialog, doc);
    docaccess::CloseAndCleanUp(doc, tempCopy);
  }
  dialog.SaveSettings();
}

void RunFolder(CVeriluneDialog& dialog) {
  if (dialog.m_folderPath.empty()) {
    Tell(contract::kSelectFolder);
    return;
  }
  // A mistyped path would otherwise run as an empty folder and be reported
  // as a success.
  std::error_code ec;
  if (!std::filesystem::is_directory(platform::PathFromAnsi(dialog.m_folderPath), ec)) {
    Tell(contract::FolderMissing(dialog.m_folderPath));
    return;
  }
  dialog.m_processedFiles = dialog.m_taggedCount = dialog.m_pdfUaCount = 0;
  dialog.m_pdfACount = dialog.m_failedCount = 0;
  // Counted before the user is asked for the CSV file name.
  dialog.m_totalFiles = dialog.CountPdfFiles(dialog.m_folderPath, dialog.m_includeSubfolders != 0);
  if (dialog.ExportCsv([&](std::ofstream& stream) { dialog.RunFolderBatch(stream); })) {
    Tell(contract::FolderSummary(dialog.m_processedFiles, dialog.m_taggedCount, dialog.m_pdfUaCount,
                                 dialog.m_pdfACount, dialog.m_failedCount));
  }
  dialog.SaveSettings();
}

}  // namespace

void CVeriluneDialog::OnRun() {
  // Set while a folder batch pumps messages, which may bring another Enter.
  if (m_busy) return;
  UpdateData(TRUE);
  switch (m_selectedOption) {
    case SourceOption::CurrentPdf:
      RunCurrentPdf(*this);
      break;
    case SourceOption::File:
      RunFile(*this);
      break;
    case SourceOption::Folder:
      RunFolder(*this);
      break;
    default:
      // Only a stored value can be anything else: nothing runs, nothing is saved.
      break;
  }
}
