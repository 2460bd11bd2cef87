// The folder run and the per-file step it shares with single-file CSV runs.
#include <filesystem>

#include "platform/ansi_text.h"
#include "platform/hostapi/host_error.h"
#include "plugin/docaccess/docaccess.h"
#include "plugin/doccheck/doccheck.h"
#include "plugin/folderscan/folder_walk.h"
#include "plugin/shell/csv_row.h"
#include "plugin/shell/run_text.h"
#include "plugin/shell/verilune_dialog.h"

namespace {

void ShowItem(CWnd& dialog, int id, bool show) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableItem(CWnd& dialog, int id, bool enable) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void SetItemText(CWnd& dialog, int id, const std::string& text) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->SetWindowText(text.c_str());
}

void SendToItem(CWnd& dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->SendMessage(message, wParam, lParam);
}

// After each processed PDF: the bar and the status line (when there is a
// count to show against), then every waiting window message, so the dialog
// repaints and the host stays responsive between files.
void StepProgress(CVeriluneDialog& dialog) {
  if (dialog.m_totalFiles > 0) {
    SendToItem(dialog, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(dialog.m_processedFiles), 0);
    SetItemText(dialog, IDC_STATUS,
                plugin::Format("Processing %d of %d...", dialog.m_processedFiles, dialog.m_totalFiles));
  }
  MSG message{};
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

}  // namespace

int32_t CVeriluneDialog::CountPdfFiles(const std::string& folderPath, bool recursive) {
  int32_t count = 0;
  folderscan::ForEachPdfFile(platform::PathFromAnsi(folderPath), recursive,
                             folderscan::FolderLinks::kLeaveOut,
                             [&count](const std::filesystem::path&) { ++count; });
  return count;
}

void CVeriluneDialog::RunFolderBatch(std::ofstream& stream) {
  SendToItem(*this, IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_totalFiles));
  SendToItem(*this, IDC_PROGRESS, PBM_SETPOS, 0, 0);
  ShowItem(*this, IDC_PROGRESS, true);
  ShowItem(*this, IDC_STATUS, true);
  SetItemText(*this, IDC_STATUS, "Processing...");
  // Messages pumped between files may carry another Enter; OnRun turns it away.
  m_busy = true;
  EnableItem(*this, IDC_BUTTON_RUN, false);
  WalkFolder(m_folderPath, stream, m_includeSubfolders != 0);
  EnableItem(*this, IDC_BUTTON_RUN, true);
  m_busy = false;
  ShowItem(*this, IDC_PROGRESS, false);
  ShowItem(*this, IDC_STATUS, false);
}

void CVeriluneDialog::WalkFolder(const std::string& folderPath, std::ofstream& stream, bool recursive) {
  // Links and junctions to folders are walked into, unlike in the count.
  folderscan::ForEachPdfFile(platform::PathFromAnsi(folderPath), recursive,
                             folderscan::FolderLinks::kWalkInto, [&](const std::filesystem::path& file) {
                               ProcessFile(platform::AnsiFromPath(file), stream);
                               StepProgress(*this);
                             });
}

bool CVeriluneDialog::ProcessFile(const std::string& filePath, std::ofstream& stream) {
  std::string tempCopy;
  PDDoc doc = docaccess::Open(filePath, tempCopy);
  if (doc == nullptr) {
    docaccess::CloseAndCleanUp(nullptr, tempCopy);
    ++m_failedCount;
    ++m_processedFiles;
    return false;
  }
  bool written = false;
  DURING
  const bool tagged = doccheck::IsTagged(doc);
  const std::string pdfUa = doccheck::PdfUaStatus(doc);
  const std::string pdfA = doccheck::PdfAStatus(doc);
  // Only after all three checks, so a file whose checks fail has no row; the
  // flush leaves complete rows behind a run cut short.
  plugin::WriteCsvRow(stream, filePath, tagged, pdfUa, pdfA);
  stream.flush();
  if (tagged) ++m_taggedCount;
  if (plugin::IsIdentified(pdfUa)) ++m_pdfUaCount;
  if (plugin::IsIdentified(pdfA)) ++m_pdfACount;
  written = true;
  HANDLER
  ++m_failedCount;
  END_HANDLER
  docaccess::CloseAndCleanUp(doc, tempCopy);
  ++m_processedFiles;
  return written;
}
