/*
 * Runs the plug-in's main dialog. OnInitDialog loads the stored settings into the members and
 * controls, picks a source radio that suits whether the host has a document in front, hides the
 * progress controls and attaches one tooltip per control. Each radio click goes through
 * SelectSource, which checks the radio, stores the choice in m_selectedOption and re-enables the
 * controls through UpdateControlStates. The browse handlers write a picked path into both the
 * member and its edit box. The run button goes to OnRun, and help passes the guide address to the
 * brokered shell open.
 */
#include "plugin/shell/verilune_dialog.h"

#include "platform/hostapi/host_calls.h"
#include "plugin/pickers/sandbox_file_dialog.h"
#include "plugin/pickers/sandbox_folder_dialog.h"
#include "plugin/resources/dialog_templates.h"
#include "plugin/sandbox/brokered_ops.h"

namespace {

// OnHelp passes this to sandboxbroker::ShellOpen; the dialog never opens it directly.
constexpr char kUserGuideAddress[] = "https://www.vantrel.com/verilune/";
// Maximum tooltip width in pixels for SetMaxTipWidth; longer texts wrap onto further lines.
constexpr int kTipWidth = 300;

// Pairs a control ID with its tooltip text; OnInitDialog adds one tool for each entry of kTips.
struct Tip {
  int id;
  const char* text;
};

// Every ID here needs a control in the dialog template, because its window is looked up with
// GetDlgItem when the tool is added.
constexpr Tip kTips[] = {
    {IDC_RADIO_CURRENT_PDF, "Check the PDF currently open in Acrobat"},
    {IDC_RADIO_FILE, "Select a single PDF file to check"},
    {IDC_RADIO_FOLDER, "Process all PDF files in a folder"},
    {IDC_EDIT_FILE, "Path to the PDF file to check"},
    {IDC_BROWSE_FILE, "Browse for a PDF file"},
    {IDC_EDIT_FOLDER, "Path to the folder containing PDF files"},
    {IDC_BROWSE_FOLDER, "Browse for a folder"},
    {IDC_CHECK_SUBFOLDERS, "Include PDF files in all subfolders"},
    {IDC_CHECK_SHOW_ALERT, "Display results in a message box instead of exporting to CSV (single file only)"},
    {IDC_CHECK_OPEN_EXCEL, "Automatically open the CSV file in Excel after export"},
    {IDC_BUTTON_RUN, "Verilune and export results"},
    {IDC_BUTTON_HELP, "Open the Verilune user guide"},
};

// Enable and Show skip an ID that has no control, so callers need not check the template first.
void Enable(CWnd& dialog, int id, bool enable) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void Show(CWnd& dialog, int id, bool show) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Whether the host has a document view in front right now.
bool HostHasActiveDoc() {
  // Starts false, so a host exception leaves the answer as no active document.
  bool active = false;
  DURING
  active = AVAppGetActiveDoc() != nullptr;
  // Any host exception counts as no document, which later disables the current-PDF radio.
  HANDLER
  active = false;
  END_HANDLER
  return active;
}

}  // namespace

// All three radios end in SelectSource; Run goes to OnRun, which sits with the run logic.
BEGIN_MESSAGE_MAP(CVeriluneDialog, CDialog)
ON_BN_CLICKED(IDC_RADIO_CURRENT_PDF, &CVeriluneDialog::OnCurrentPdf)
ON_BN_CLICKED(IDC_RADIO_FILE, &CVeriluneDialog::OnFile)
ON_BN_CLICKED(IDC_RADIO_FOLDER, &CVeriluneDialog::OnFolder)
ON_BN_CLICKED(IDC_BROWSE_FILE, &CVeriluneDialog::OnBrowseFile)
ON_BN_CLICKED(IDC_BROWSE_FOLDER, &CVeriluneDialog::OnBrowseFolder)
ON_BN_CLICKED(IDC_BUTTON_RUN, &CVeriluneDialog::OnRun)
ON_BN_CLICKED(IDC_BUTTON_HELP, &CVeriluneDialog::OnHelp)
END_MESSAGE_MAP()

CVeriluneDialog::CVeriluneDialog(CWnd* parent) : CDialog(IDD, parent) {
  // Registered at construction, so the template is known by the time the window is created from
  // IDD.
  ui::RegisterDialogTemplate(resources::VeriluneDialogTemplate());
}

CVeriluneDialog::~CVeriluneDialog() = default;

// Binds only the two path edits and the three check boxes; the source radios are not exchanged, so
// m_selectedOption changes only through SelectSource, OnInitDialog and LoadSettings.
void CVeriluneDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_EDIT_FILE, m_filePath);
  DDX_Text(dx, IDC_EDIT_FOLDER, m_folderPath);
  DDX_Check(dx, IDC_CHECK_SUBFOLDERS, m_includeSubfolders);
  DDX_Check(dx, IDC_CHECK_OPEN_EXCEL, m_openInExcel);
  DDX_Check(dx, IDC_CHECK_SHOW_ALERT, m_showInAlert);
}

BOOL CVeriluneDialog::OnInitDialog() {
  CDialog::OnInitDialog();

  // Has to come first, because every SetDlgItemText and CheckDlgButton below reads the loaded
  // members.
  LoadSettings();
  SetDlgItemText(IDC_EDIT_FILE, m_filePath.c_str());
  SetDlgItemText(IDC_EDIT_FOLDER, m_folderPath.c_str());
  // The stored integers go straight in as check states: 0 unchecked, 1 checked.
  CheckDlgButton(IDC_CHECK_SUBFOLDERS, static_cast<UINT>(m_includeSubfolders));
  CheckDlgButton(IDC_CHECK_OPEN_EXCEL, static_cast<UINT>(m_openInExcel));
  CheckDlgButton(IDC_CHECK_SHOW_ALERT, static_cast<UINT>(m_showInAlert));

  // Fixed for the life of the dialog: a document opened later needs a new
  // opening to be offered.
  m_hasActiveDoc = HostHasActiveDoc() ? 1 : 0;

  // A stored current-PDF choice falls back to File when nothing is open. A stored File with an
  // empty path switches to CurrentPdf when a document is open: stored 0, empty path and a document
  // in front check the current-PDF radio.
  if (m_selectedOption == SourceOption::CurrentPdf && !m_hasActiveDoc) {
    m_selectedOption = SourceOption::File;
  } else if (m_hasActiveDoc && m_selectedOption == SourceOption::File && m_filePath.empty()) {
    m_selectedOption = SourceOption::CurrentPdf;
  }
  CheckSourceRadio(m_selectedOption);
  // UpdateControlStates repeats this on every source change, using the same fixed flag.
  Enable(*this, IDC_RADIO_CURRENT_PDF, m_hasActiveDoc != 0);

  // Both stay hidden until a folder batch shows them and hides them again.
  Show(*this, IDC_PROGRESS, false);
  Show(*this, IDC_STATUS, false);

  // Tooltips are optional: if Create fails, the dialog runs without them and PreTranslateMessage
  // relays nothing.
  if (m_toolTip.Create(this)) {
    m_toolTip.Activate(TRUE);
    m_toolTip.SetMaxTipWidth(kTipWidth);
    for (const Tip& tip : kTips) m_toolTip.AddTool(GetDlgItem(tip.id), tip.text);
  }

  // Runs last, so the enabled controls match the source chosen just above.
  UpdateControlStates();
  // TRUE lets the dialog manager give the focus to the first control.
  return TRUE;
}

BOOL CVeriluneDialog::PreTranslateMessage(MSG* msg) {
  // The tooltip control only sees the mouse moving over its tools when these messages are relayed
  // to it.
  if (m_toolTip.IsCreated()) m_toolTip.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

void CVeriluneDialog::CheckSourceRadio(int32_t source) {
  // A value other than 0, 1 or 2, which only a stored setting can bring, leaves all three radios
  // unchecked.
  CheckDlgButton(IDC_RADIO_CURRENT_PDF, source == SourceOption::CurrentPdf ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RADIO_FILE, source == SourceOption::File ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RADIO_FOLDER, source == SourceOption::Folder ? BST_CHECKED : BST_UNCHECKED);
}

void CVeriluneDialog::UpdateControlStates() {
  // Reads the edits and check boxes into the members first, so a path typed before the switch is
  // kept when its edit is disabled.
  UpdateData(TRUE);
  const bool file = m_selectedOption == SourceOption::File;
  const bool folder = m_selectedOption == SourceOption::Folder;
  const bool current = m_selectedOption == SourceOption::CurrentPdf;
  Enable(*this, IDC_EDIT_FILE, file);
  Enable(*this, IDC_BROWSE_FILE, file);
  Enable(*this, IDC_EDIT_FOLDER, folder);
  Enable(*this, IDC_BROWSE_FOLDER, folder);
  Enable(*this, IDC_CHECK_SUBFOLDERS, folder);
  // m_hasActiveDoc is fixed when the dialog opens, so this matches the state OnInitDialog set.
  Enable(*this, IDC_RADIO_CURRENT_PDF, m_hasActiveDoc != 0);
  // A folder's results always go to a CSV file.
  Enable(*this, IDC_CHECK_SHOW_ALERT, file || current);
  Enable(*this, IDC_CHECK_OPEN_EXCEL, true);
  Enable(*this, IDC_BUTTON_RUN, true);
  Enable(*this, IDC_BUTTON_HELP, true);
  Enable(*this, IDCANCEL, true);
}

void CVeriluneDialog::SelectSource(int32_t source) {
  CheckSourceRadio(source);
  m_selectedOption = source;
  UpdateControlStates();
}

void CVeriluneDialog::OnFile() {
  SelectSource(SourceOption::File);
}

void CVeriluneDialog::OnFolder() {
  SelectSource(SourceOption::Folder);
}

void CVeriluneDialog::OnCurrentPdf() {
  SelectSource(SourceOption::CurrentPdf);
}

void CVeriluneDialog::OnBrowseFile() {
  // An open dialog limited to existing .pdf files, with pdf as the default extension; cancelling
  // leaves the current path as it was.
  CSandboxFileDialog picker(TRUE, "pdf", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                            "PDF Files (*.pdf)|*.pdf||", this);
  if (picker.DoModal() != IDOK) return;
  m_filePath = picker.GetPathName();
  SetDlgItemText(IDC_EDIT_FILE, m_filePath.c_str());
}

void CVeriluneDialog::OnBrowseFolder() {
  CSandboxFolderDialog picker(this);
  // Only the title of the picker's m_ofn structure is changed before it is shown.
  picker.m_ofn.lpstrTitle = "Select Folder";
  if (picker.DoModal() != IDOK) return;
  m_folderPath = picker.GetFolderPath();
  SetDlgItemText(IDC_EDIT_FOLDER, m_folderPath.c_str());
}

void CVeriluneDialog::OnHelp() {
  // The result of the brokered open is not checked, so a refused or failed open shows nothing.
  sandboxbroker::ShellOpen(std::string(kUserGuideAddress));
}
