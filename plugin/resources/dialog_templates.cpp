// The module's dialog templates, as the resource script would hold them.
#include "plugin/resources/dialog_templates.h"

#include "contract/dialog_ids.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr ui::ControlTemplate kVeriluneControls[] = {
    {IDC_STATIC, VuiKindGroupBox, "Source", 7, 7, 326, 100, kChild | BS_GROUPBOX, "Button"},
    {IDC_RADIO_CURRENT_PDF, VuiKindRadioButton, "Current PDF", 16, 20, 70, 10,
     kChild | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, "Button"},
    {IDC_RADIO_FILE, VuiKindRadioButton, "File", 16, 34, 40, 10, kChild | BS_RADIOBUTTON | WS_TABSTOP,
     "Button"},
    {IDC_STATIC, VuiKindStatic, "File Path:", 30, 49, 40, 8, kChild | SS_LEFT, "Static"},
    {IDC_EDIT_FILE, VuiKindEdit, "", 75, 47, 191, 14, kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     "Edit"},
    {IDC_BROWSE_FILE, VuiKindPushButton, "Browse...", 270, 47, 56, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP,
     "Button"},
    {IDC_RADIO_FOLDER, VuiKindRadioButton, "Folder", 16, 65, 50, 10, kChild | BS_RADIOBUTTON | WS_TABSTOP,
     "Button"},
    {IDC_STATIC, VuiKindStatic, "Folder Path:", 30, 80, 50, 8, kChild | SS_LEFT, "Static"},
    {IDC_EDIT_FOLDER, VuiKindEdit, "", 75, 78, 191, 14, kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     "Edit"},
    {IDC_BROWSE_FOLDER, VuiKindPushButton, "Browse...", 270, 78, 56, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP,
     "Button"},
    {IDC_CHECK_SUBFOLDERS, VuiKindCheckBox, "Include Subfolders", 75, 95, 80, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP, "Button"},
    {IDC_STATIC, VuiKindGroupBox, "Output Options", 7, 111, 326, 44, kChild | BS_GROUPBOX, "Button"},
    {IDC_CHECK_SHOW_ALERT, VuiKindCheckBox, "Show results in alert (if single file)", 16, 124, 160, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP, "Button"},
    {IDC_CHECK_OPEN_EXCEL, VuiKindCheckBox, "Open CSV in Excel", 16, 138, 80, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP, "Button"},
    // The status line starts hidden: no WS_VISIBLE.
    {IDC_STATUS, VuiKindStatic, "", 16, 162, 310, 8, WS_CHILD | SS_LEFT, "Static"},
    {IDC_PROGRESS, VuiKindProgress, "", 16, 174, 310, 14, kChild | WS_BORDER, "msctls_progress32"},
    {IDC_STATIC, VuiKindEtchedLine, "", 7, 195, 326, 1, kChild | SS_ETCHEDHORZ, "Static"},
    {IDC_BUTTON_RUN, VuiKindDefPushButton, "Export/Check", 169, 209, 56, 14,
     kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, "Button"},
    {IDCANCEL, VuiKindPushButton, "Cancel", 229, 209, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP, "Button"},
    {IDC_BUTTON_HELP, VuiKindPushButton, "Help", 283, 209, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP,
     "Button"},
};

constexpr ui::DialogTemplate kVeriluneDialog = {
    IDD_VERILUNE_DIALOG,
    "Verilune",
    "MS Shell Dlg 2",
    8,
    340,
    235,
    DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    kVeriluneControls,
    sizeof(kVeriluneControls) / sizeof(kVeriluneControls[0]),
};

}  // namespace

namespace resources {

const ui::DialogTemplate& VeriluneDialogTemplate() {
  return kVeriluneDialog;
}

}  // namespace resources
