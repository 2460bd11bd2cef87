// Resource ids of the main dialog (template 101): its template and code name
// them so, and the hosts' front ends work its controls from outside by them.
#ifndef CONTRACT_DIALOG_IDS_H_
#define CONTRACT_DIALOG_IDS_H_

#include <cstdint>

#define IDD_VERILUNE_DIALOG 101
#define IDC_RADIO_FILE 102
#define IDC_RADIO_FOLDER 103
#define IDC_EDIT_FILE 104
#define IDC_BROWSE_FILE 105
#define IDC_EDIT_FOLDER 106
#define IDC_BROWSE_FOLDER 107
#define IDC_CHECK_SUBFOLDERS 108
#define IDC_BUTTON_RUN 109
#define IDC_RADIO_CURRENT_PDF 110
#define IDC_CHECK_OPEN_EXCEL 111
#define IDC_CHECK_SHOW_ALERT 112
#define IDC_BUTTON_HELP 113
#define IDC_PROGRESS 114
#define IDC_STATUS 115
#define IDC_STATIC (-1)

namespace contract {

// The controls a host's front end reads or works.
inline constexpr int32_t kRadioFile = IDC_RADIO_FILE;
inline constexpr int32_t kRadioFolder = IDC_RADIO_FOLDER;
inline constexpr int32_t kEditFile = IDC_EDIT_FILE;
inline constexpr int32_t kEditFolder = IDC_EDIT_FOLDER;
inline constexpr int32_t kCheckSubfolders = IDC_CHECK_SUBFOLDERS;
inline constexpr int32_t kButtonRun = IDC_BUTTON_RUN;
inline constexpr int32_t kRadioCurrentPdf = IDC_RADIO_CURRENT_PDF;
inline constexpr int32_t kCheckOpenCsv = IDC_CHECK_OPEN_EXCEL;
inline constexpr int32_t kCheckShowInAlert = IDC_CHECK_SHOW_ALERT;
inline constexpr int32_t kProgress = IDC_PROGRESS;
inline constexpr int32_t kStatusLine = IDC_STATUS;

}  // namespace contract

#endif  // CONTRACT_DIALOG_IDS_H_
