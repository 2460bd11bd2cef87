// What the Export/Check button (and Enter) does: validate the source, run
// the checks on it, report in a message box or a CSV file, save the settings.
#include <fstream>

#include "platform/hostapi/host_calls.h"
#include "plugin/checker/docaccess.h"
#include "plugin/checker/doccheck.h"
#include "plugin/checker/run_text.h"
#include "plugin/shell/verilune_dialog.h"

namespace {

// The application's standard message box: OK, the warning icon and the
// application's title; results are shown the same way.
void Tell(const std::string& text) {
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

constexpr const char* kOpenFailed = "Failed to open or process the PDF.";

void RunCurrentPdf(CVeriluneDialog& dialog) {
  const AVDoc view = AVAppGetActiveDoc();
  if (view == nullptr) {
    Tell("No active PDF in Acrobat. Please open a PDF or select File/Folder option.");
    return;
  }
  // The host's own document: its errors are left to the host.
  const PDDoc doc = AVDocGetPDDoc(view);
  const bool tagged = doccheck::IsTagged(doc);
  const std::string pdfUa = doccheck::PdfUaStatus(doc);
  const std::string pdfA = doccheck::PdfAStatus(doc);
  if (dialog.m_showInAlert) {
    Tell(runtext::Format("Tagged: %s\nPDF/UA Compliance: %s\nPDF/A Compliance: %s", runtext::YesNo(tagged),
                         pdfUa.c_str(), pdfA.c_str()));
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
  Tell(runtext::Format("File: %s\nTagged: %s\nPDF/UA Compliance: %s\nPDF/A Compliance: %s",
                       dialog.m_filePath.c_str(), runtext::YesNo(tagged), pdfUa.c_str(), pdfA.c_str()));
  shown = true;
  HANDLER
  END_HANDLER
  if (!shown) Tell(kOpenFailed);
}

void RunFile(CVeriluneDialog& dialog) {
  if (dialog.m_filePath.empty()) {
    Tell("Please select a PDF file.");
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
    Tell(kOpenFailed);
  } else {
    // The document stays open while its result is shown.
    ShowFileResult(dialog, doc);
    docaccess::CloseAndCleanUp(doc, tempCopy);
  }
  dialog.SaveSettings();
}

void RunFolder(CVeriluneDialog& dialog) {
  if (dialog.m_folderPath.empty()) {
    Tell("Please select a folder.");
    return;
  }
  dialog.m_processedFiles = dialog.m_taggedCount = dialog.m_pdfUaCount = 0;
  dialog.m_pdfACount = dialog.m_failedCount = 0;
  // Counted before the user is asked for the CSV file name.
  dialog.m_totalFiles = dialog.CountPdfFiles(dialog.m_folderPath, dialog.m_includeSubfolders != 0);
  if (dialog.ExportCsv([&](std::ofstream& stream) { dialog.RunFolderBatch(stream); })) {
    Tell(
        runtext::Format("Processing complete.\nFiles processed: %d\nTagged: %d\nPDF/UA compliant: %d\nPDF/A "
                        "compliant: %d\nFailed to open: %d",
                        dialog.m_processedFiles, dialog.m_taggedCount, dialog.m_pdfUaCount,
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
