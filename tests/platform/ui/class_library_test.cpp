// The headless UI class library against the scripted driver: modal loop,
// keys, clicks, data exchange, message pump, progress bars, message boxes,
// tooltips, file and folder dialogs, and the application's names.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/afx.h"
#include "platform/ui/app_for_testing.h"
#include "tests/support/scripted_ui.h"

namespace {

constexpr UINT kTemplateId = 500;
constexpr int kEdit = 10;
constexpr int kBox = 11;
constexpr int kGo = 12;
constexpr int kOther = 13;
constexpr int kProgress = 14;
constexpr int kHidden = 15;

constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

constexpr ui::ControlTemplate kControls[] = {
    {kEdit, VuiKindEdit, "", 5, 5, 100, 14, kVisible | ES_AUTOHSCROLL, "Edit"},
    {kBox, VuiKindCheckBox, "Box", 5, 25, 50, 10, kVisible | BS_AUTOCHECKBOX, "Button"},
    {kGo, VuiKindDefPushButton, "Go", 5, 40, 50, 14, kVisible | BS_DEFPUSHBUTTON, "Button"},
    {kOther, VuiKindPushButton, "Other", 60, 40, 50, 14, kVisible | BS_PUSHBUTTON, "Button"},
    {IDCANCEL, VuiKindPushButton, "Cancel", 115, 40, 50, 14, kVisible | BS_PUSHBUTTON, "Button"},
    {kProgress, VuiKindProgress, "", 5, 60, 160, 14, kVisible, "msctls_progress32"},
    {kHidden, VuiKindPushButton, "Hidden", 5, 80, 50, 14, WS_CHILD | BS_PUSHBUTTON, "Button"},
};

constexpr ui::DialogTemplate kTemplate = {kTemplateId,
                                          "Test dialog",
                                          "MS Shell Dlg 2",
                                          8,
                                          200,
                                          100,
                                          WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                          kControls,
                                          sizeof(kControls) / sizeof(kControls[0])};

class TestApp : public CWinApp {
 public:
  TestApp() { SetRegistryKey("Vantrel"); }
};
TestApp theApp;

class TestDialog : public CDialog {
 public:
  TestDialog() : CDialog(kTemplateId) { ui::RegisterDialogTemplate(kTemplate); }

  std::string text;
  int box = 0;
  int goClicks = 0;
  int otherClicks = 0;
  bool disableGo = false;
  std::function<void(TestDialog&)> onGo;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (disableGo) GetDlgItem(kGo)->EnableWindow(FALSE);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kEdit, text);
    DDX_Check(dx, kBox, box);
  }
  void OnGo() {
    ++goClicks;
    if (onGo) onGo(*this);
  }
  void OnOther() { ++otherClicks; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_BN_CLICKED(kGo, &TestDialog::OnGo)
ON_BN_CLICKED(kOther, &TestDialog::OnOther)
END_MESSAGE_MAP()

void PumpAll() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

TEST(ClassLibraryDialog, ShowsTheTemplateAndMovesMembersIntoControls) {
  testing_support::ScriptedUi ui;
  ui.Escape();
  TestDialog dialog;
  dialog.text = "initial";
  dialog.box = 1;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(ui.Steps().size(), 1u);
  const testing_support::ShownDialog& shown = ui.Steps()[0];
  EXPECT_EQ(shown.templateId, static_cast<int>(kTemplateId));
  EXPECT_EQ(shown.caption, "Test dialog");
  ASSERT_EQ(shown.controls.size(), std::size(kControls));
  EXPECT_EQ(shown.Control(kEdit).text, "initial");
  EXPECT_TRUE(shown.Control(kBox).checked);
  EXPECT_EQ(shown.Control(kGo).text, "Go");
  EXPECT_FALSE(shown.Control(kHidden).visible);
  EXPECT_EQ(ui.ModalResults(), std::vector<int32_t>{IDCANCEL});
}

TEST(ClassLibraryDialog, EndsOnEscapeCloseAndCancel) {
  struct Case {
    const char* name;
    std::function<void(testing_support::ScriptedUi&)> script;
  };
  const Case cases[] = {
      {"Escape", [](testing_support::ScriptedUi& ui) { ui.Escape(); }},
      {"close box", [](testing_support::ScriptedUi& ui) { ui.Close(); }},
      {"Cancel button", [](testing_support::ScriptedUi& ui) { ui.Click(IDCANCEL); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ScriptedUi ui;
    c.script(ui);
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.goClicks, 0);
    EXPECT_EQ(ui.UnusedSteps(), 0u);
  }
}

TEST(ClassLibraryDialog, EnterClicksTheDefaultButtonOnlyWhenEnabled) {
  {
    testing_support::ScriptedUi ui;
    ui.Enter().Escape();
    TestDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(dialog.goClicks, 1);
  }
  {
    testing_support::ScriptedUi ui;
    ui.Enter().Click(kGo).Escape();
    TestDialog dialog;
    dialog.disableGo = true;
    dialog.DoModal();
    EXPECT_EQ(dialog.goClicks, 0);
  }
}

TEST(ClassLibraryDialog, ClicksReachOnlyVisibleEnabledControls) {
  testing_support::ScriptedUi ui;
  ui.Click(kOther).Click(kHidden).Click(kBox).Click(kBox).Click(kBox).Escape();
  TestDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(dialog.otherClicks, 1);
  // The automatic check box toggled three times.
  EXPECT_TRUE(ui.Control(kBox).checked);
}

TEST(ClassLibraryDialog, DataExchangeReadsWhatTheUserTyped) {
  testing_support::ScriptedUi ui;
  ui.Type(kEdit, "typed").Check(kBox, true).Click(kGo);
  TestDialog dialog;
  dialog.onGo = [](TestDialog& d) {
    d.UpdateData(TRUE);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.text, "typed");
  EXPECT_EQ(dialog.box, 1);
}

TEST(ClassLibraryDialog, PumpDispatchesQueuedInputToTheHandlers) {
  testing_support::ScriptedUi ui;
  ui.Click(kGo).Escape();
  ui.DuringPump(1, VuiInput{VuiInputClick, kOther, 0, nullptr});
  ui.DuringPump(1, VuiInput{VuiInputEnter, -1, 0, nullptr});
  ui.DuringPump(2, VuiInput{VuiInputClick, IDCANCEL, 0, nullptr});
  TestDialog dialog;
  bool busy = false;
  int reentered = 0;
  dialog.onGo = [&](TestDialog&) {
    if (busy) {
      ++reentered;
      return;
    }
    busy = true;
    PumpAll();
    PumpAll();
    busy = false;
  };
  // The Cancel click of the second pump ends the dialog after the handler
  // returns; the scripted Escape is never needed.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.otherClicks, 1);
  EXPECT_EQ(reentered, 1);
  EXPECT_EQ(ui.Pumps(), 2);
  EXPECT_EQ(ui.UnusedSteps(), 1u);
}

TEST(ClassLibraryDialog, PeekMessageOutsideAModalDialogFindsNothing) {
  testing_support::ScriptedUi ui;
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(ClassLibraryDialog, ProgressAndVisibilityChangesReachTheDriver) {
  testing_support::ScriptedUi ui;
  ui.Click(kGo).Escape();
  TestDialog dialog;
  dialog.onGo = [](TestDialog& d) {
    CWnd* bar = d.GetDlgItem(kProgress);
    bar->SendMessage(PBM_SETRANGE32, 0, 10);
    bar->SendMessage(PBM_SETPOS, 4);
    bar->SendMessage(PBM_SETPOS, 12);  // past the end: the bar stays full
    d.GetDlgItem(kHidden)->ShowWindow(SW_SHOW);
    d.GetDlgItem(kOther)->EnableWindow(FALSE);
  };
  dialog.DoModal();
  std::vector<int32_t> positions;
  for (const auto& change : ui.Changes()) {
    if (change.id == kProgress) positions.push_back(change.position);
  }
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 4, 10}));
  EXPECT_EQ(ui.Control(kProgress).rangeHigh, 10);
  EXPECT_TRUE(ui.Control(kHidden).visible);
  EXPECT_FALSE(ui.Control(kOther).enabled);
}

TEST(ClassLibraryDialog, AScriptWithoutAnAnswerFailsTheTestAndCancels) {
  EXPECT_NONFATAL_FAILURE(
      {
        testing_support::ScriptedUi ui;
        TestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
      },
      "no answer for modal step 1");
  EXPECT_NONFATAL_FAILURE(
      {
        testing_support::ScriptedUi ui;
        ui.Click(99).Escape();
        TestDialog dialog;
        dialog.DoModal();
      },
      "names control 99");
}

TEST(ClassLibraryMessageBox, CarriesTextCaptionAndIcon) {
  testing_support::ScriptedUi ui;
  ui::testing::RenameModule("/opt/plug_ins/VANTVerilune.api");
  EXPECT_EQ(AfxMessageBox("Please select a folder.", MB_OK | MB_ICONEXCLAMATION), IDOK);
  ui.Click(kGo).Escape();
  TestDialog dialog;
  dialog.onGo = [](TestDialog& d) { d.MessageBox("Could not.", "Own caption", MB_OK | MB_ICONERROR); };
  dialog.DoModal();
  ui::testing::RenameModule(nullptr);
  ASSERT_EQ(ui.MessageBoxes().size(), 2u);
  EXPECT_EQ(ui.MessageBoxes()[0].text, "Please select a folder.");
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "VANTVerilune");
  EXPECT_EQ(ui.MessageBoxes()[0].Icon(), MB_ICONEXCLAMATION);
  EXPECT_EQ(ui.MessageBoxes()[1].caption, "Own caption");
  EXPECT_EQ(ui.MessageBoxes()[1].Icon(), MB_ICONERROR);
}

TEST(ClassLibraryMessageBox, ABoxWithChoicesNeedsAnAnswer) {
  testing_support::ScriptedUi ui;
  ui.AnswerMessageBox(IDNO);
  EXPECT_EQ(AfxMessageBox("Replace?", MB_YESNO), IDNO);
  EXPECT_NONFATAL_FAILURE(AfxMessageBox("Again?", MB_YESNO), "no answer for the message box");
}

TEST(ClassLibraryApp, NamesComeFromTheModuleFile) {
  struct Case {
    const char* module;
    const char* title;
    const char* profile;
  };
  const Case cases[] = {
      {"/opt/plug_ins/VANTVerilune.api", "VANTVerilune", "VANTVerilune.INI"},
      {"C:\\Program Files\\Host\\plug_ins\\X.api", "X", "X.INI"},
      {"/plug_ins/no_extension", "no_extension", "no_extension.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    ui::testing::RenameModule(c.module);
    CWinApp* app = AfxGetApp();
    ASSERT_EQ(app, &theApp);
    EXPECT_STREQ(app->m_pszAppName, c.title);
    EXPECT_STREQ(app->m_pszProfileName, c.profile);
    EXPECT_STREQ(app->m_pszRegistryKey, "Vantrel");
  }
  ui::testing::RenameModule(nullptr);
  // The test program itself is the module here.
  const std::string profile = AfxGetApp()->m_pszProfileName;
  EXPECT_EQ(profile.rfind("platform_ui_test", 0), 0u) << profile;
  EXPECT_EQ(profile.substr(profile.size() - 4), ".INI");
}

TEST(ClassLibraryTooltip, ShowsARegisteredTipWhenRelayedAndActive) {
  testing_support::ScriptedUi ui;
  ui.Hover(kOther).Hover(kGo).Click(kGo).Hover(kOther).Escape();
  class TipDialog : public TestDialog {
   public:
    CToolTipCtrl tips;

   protected:
    BOOL OnInitDialog() override {
      TestDialog::OnInitDialog();
      tips.Create(this);
      tips.Activate(TRUE);
      tips.SetMaxTipWidth(300);
      tips.AddTool(GetDlgItem(kOther), "Other things");
      return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
      tips.RelayEvent(msg);
      return TestDialog::PreTranslateMessage(msg);
    }
  };
  TipDialog dialog;
  dialog.onGo = [&](TestDialog&) { dialog.tips.Activate(FALSE); };
  dialog.DoModal();
  ASSERT_EQ(ui.Tips().size(), 1u);
  EXPECT_EQ(ui.Tips()[0].controlId, kOther);
  EXPECT_EQ(ui.Tips()[0].text, "Other things");
  EXPECT_EQ(dialog.tips.GetMaxTipWidth(), 300);
  EXPECT_EQ(dialog.tips.GetToolCount(), 1);
}

TEST(ClassLibraryFileDialog, AsksTheDriverWithTheConstructionArguments) {
  testing_support::ScriptedUi ui;
  ui.AnswerPick({"/in/a.pdf", "/in/b.pdf"}).AnswerPickCancel().AnswerPickFail();
  CFileDialog open(TRUE, "pdf", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                   "PDF Files (*.pdf)|*.pdf||");
  open.m_ofn.lpstrTitle = "Pick";
  open.m_ofn.lpstrInitialDir = "/in";
  ASSERT_EQ(open.DoModal(), IDOK);
  std::vector<std::string> paths;
  for (POSITION pos = open.GetStartPosition(); pos != nullptr;) paths.push_back(open.GetNextPathName(pos));
  EXPECT_EQ(paths, (std::vector<std::string>{"/in/a.pdf", "/in/b.pdf"}));
  EXPECT_EQ(open.GetPathName(), "/in/a.pdf");
  EXPECT_EQ(open.GetFileName(), "a.pdf");

  CFileDialog save(FALSE, "csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "CSV Files (*.csv)|*.csv||");
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  EXPECT_EQ(save.GetPathName(), "");
  CFolderPickerDialog folder;
  EXPECT_EQ(folder.DoModal(), IDCANCEL);

  ASSERT_EQ(ui.Pickers().size(), 3u);
  const testing_support::ShownPicker& shown = ui.Pickers()[0];
  EXPECT_EQ(shown.kind, VuiPickOpen);
  EXPECT_EQ(shown.origin, VuiOriginClassLibrary);
  EXPECT_EQ(shown.title, "Pick");
  EXPECT_EQ(shown.initialFolder, "/in");
  EXPECT_EQ(shown.defaultExtension, "pdf");
  EXPECT_EQ(shown.filter, "PDF Files (*.pdf)|*.pdf||");
  EXPECT_EQ(shown.flags & (OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST),
            OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  EXPECT_EQ(ui.Pickers()[1].kind, VuiPickSave);
  EXPECT_EQ(ui.Pickers()[2].kind, VuiPickFolder);
  EXPECT_FALSE(ui.Pickers()[2].hasTitle);
}

TEST(ClassLibraryFileDialog, SingleSelectKeepsTheFirstPath) {
  testing_support::ScriptedUi ui;
  ui.AnswerPick({"/in/a.pdf", "/in/b.pdf"});
  CFileDialog open(TRUE);
  ASSERT_EQ(open.DoModal(), IDOK);
  POSITION pos = open.GetStartPosition();
  EXPECT_EQ(open.GetNextPathName(pos), "/in/a.pdf");
  EXPECT_EQ(pos, nullptr);
}

}  // namespace
