// The plug-in's main dialog (template 101): the source, the output options
// and the run.
#ifndef PLUGIN_SHELL_VERILUNE_DIALOG_H_
#define PLUGIN_SHELL_VERILUNE_DIALOG_H_

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "contract/dialog_ids.h"
#include "platform/hostapi/host_types.h"
#include "platform/ui/afx.h"

// Where a run takes its documents from; persisted as SelectedOption.
enum SourceOption : int32_t { File = 0, Folder = 1, CurrentPdf = 2 };

class CVeriluneDialog : public CDialog {
 public:
  enum { IDD = IDD_VERILUNE_DIALOG };

  explicit CVeriluneDialog(CWnd* parent = nullptr);
  ~CVeriluneDialog() override;

  // Receives the open CSV stream between its header and its close.
  using RowWriter = std::function<void(std::ofstream& stream)>;

  CToolTipCtrl m_toolTip;
  int32_t m_selectedOption = SourceOption::File;
  std::string m_filePath;
  std::string m_folderPath;
  int m_includeSubfolders = 0;
  int m_openInExcel = 0;
  int m_showInAlert = 1;
  int m_hasActiveDoc = 0;
  int32_t m_totalFiles = 0;
  int32_t m_processedFiles = 0;
  int32_t m_taggedCount = 0;
  int32_t m_pdfUaCount = 0;
  int32_t m_pdfACount = 0;
  int32_t m_failedCount = 0;
  bool m_busy = false;

  // Settings (verilune_settings.cpp): the six values under the key composed
  // from the application's profile name, read and written through the
  // brokered registry operations.
  void LoadSettings();
  void SaveSettings();

  // Enables the controls that fit the source.
  void UpdateControlStates();

  // The run: OnRun (verilune_dialog_run.cpp), the folder batch
  // (verilune_dialog_batch.cpp) and the CSV report (verilune_dialog_csv.cpp).
  void OnRun();
  int32_t CountPdfFiles(const std::string& folderPath, bool recursive);
  void RunFolderBatch(std::ofstream& stream);
  void WalkFolder(const std::string& folderPath, std::ofstream& stream, bool recursive);
  bool ProcessFile(const std::string& filePath, std::ofstream& stream);
  bool ExportCsv(const RowWriter& writeRows);
  // The active document's row, from results computed beforehand.
  void WriteActiveDocumentRow(std::ofstream& stream, PDDoc doc, bool tagged, const std::string& pdfUa,
                              const std::string& pdfA);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  void OnCurrentPdf();
  void OnFile();
  void OnFolder();
  void OnBrowseFile();
  void OnBrowseFolder();
  void OnHelp();

  DECLARE_MESSAGE_MAP()

 private:
  // Checks exactly the radio button of `source` and clears the other two.
  void CheckSourceRadio(int32_t source);
  void SelectSource(int32_t source);
};

#endif  // PLUGIN_SHELL_VERILUNE_DIALOG_H_
