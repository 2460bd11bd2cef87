// The dialog as a person sees and works it: real Qt widgets on a virtual
// display, clicked and typed into, with screenshots kept as artifacts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "contract/command.h"
#include "host/app/host_application.h"
#include "host/gui/main_window_model.h"
#include "host/gui/qt/main_window.h"
#include "host/gui/qt/qt_driver.h"
#include "host/gui/window_start.h"
#include "plugin/resources/dialog_templates.h"
#include "tests/host/gui/person.h"
#include "tests/host/gui/qt_window_fixture.h"
#include "tests/support/captured_run.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace host::gui {
namespace {

constexpr char kCsvDone[] = "CSV export completed successfully!";

TEST_F(QtWindowTest, AFolderRunThroughTheWidgetsWritesWhatTheCommandLineWrites) {
  ASSERT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
  const std::string folder = Samples().string();
  const int files = PdfCount(Samples());
  ASSERT_GT(files, 1);
  // The picker is given this name without an extension, so the report lands at this path plus
  // ".csv", which is the name read back near the end.
  const fs::path typed = temp_.path() / "gui-report";  // the save picker adds ".csv"

  // These locals are filled by the steps and the bar's signal handler while the dialog is up, and
  // are checked only after the dialog has closed.
  std::vector<int> positions;
  int barMaximum = -1;
  bool runButtonDisabled = true;
  bool barAndStatusShown = true;
  QString pickerTitle;
  QStringList pickerFilters;
  std::vector<std::string> messages;
  QPixmap dialogShot, boxShot;
  // Each Then adds one scripted step in order; a step returns false, without acting, while the
  // dialog is not yet in the state it needs, and returns true once it has acted.
  Person person([this] { Unstick(); });
  person.Then("the dialog opens", [&] { return Dialog() != nullptr; })
      .Then("choose Folder",
            [&] {
              Click(Control<QAbstractButton>(Dialog(), 103));
              return true;
            })
      .Then("type the folder",
            [&] {
              auto* edit = Control<QLineEdit>(Dialog(), 106);
              // Typing waits for the radio clicked in the step before to be checked and the edit
              // to be enabled.
              if (!Control<QAbstractButton>(Dialog(), 103)->isChecked() || !edit->isEnabled()) return false;
              edit->setFocus();
              QTest::keyClicks(edit, QString::fromStdString(folder));
              return true;
            })
      .Then("check Include Subfolders",
            [&] {
              // Checking the box waits until the edit shows the whole folder path, so no typed key
              // is still pending.
              if (Control<QLineEdit>(Dialog(), 106)->text() != QString::fromStdString(folder)) return false;
              Click(Control<QAbstractButton>(Dialog(), 108));
              return true;
            })
      .Then("click Export/Check",
            [&] {
              TemplateDialog* dialog = Dialog();
              if (!Control<QAbstractButton>(dialog, 108)->isChecked()) return false;
              auto* bar = Control<QProgressBar>(dialog, 114);
              // Only positive values are kept, so a reset of the bar to zero is not counted as
              // progress. The two flags are ANDed at every update: one update where the run button
              // is enabled, or the bar or control 115 is hidden, leaves them false. The
              // connection's context is the bar, so the handler goes away with it.
              QObject::connect(bar, &QProgressBar::valueChanged, bar, [&, dialog, bar](int value) {
                if (value <= 0) return;
                positions.push_back(value);
                barMaximum = bar->maximum();
                runButtonDisabled = runButtonDisabled && !Control<QWidget>(dialog, 109)->isEnabled();
                barAndStatusShown =
                    barAndStatusShown && bar->isVisible() && Control<QLabel>(dialog, 115)->isVisible();
              });
              // The screenshot is taken before the click, while the dialog still shows the folder
              // choice.
              dialogShot = testing_support::Screenshot(dialog, "dialog-folder-chosen.png");
              Click(Control<QPushButton>(dialog, 109));
              return true;
            })
      .Then("answer the save dialog", TypeIntoPicker(typed, &pickerTitle, &pickerFilters))
      .Then("read the success message",
            [&] {
              auto* box = Modal<QMessageBox>("message-box");
              // The first box must carry exactly kCsvDone; a box with other text makes the step
              // wait.
              if (box == nullptr || box->text() != QLatin1String(kCsvDone)) return false;
              boxShot = testing_support::Screenshot(box, "message-box-csv-done.png");
              messages.push_back(box->text().toStdString());
              Click(box->button(QMessageBox::Ok));
              return true;
            })
      .Then("read the summary",
            [&] {
              auto* box = Modal<QMessageBox>("message-box");
              // The second box is any box whose text is not kCsvDone. Its text is kept as the
              // summary and is later compared with the command line's output.
              if (box == nullptr || box->text() == QLatin1String(kCsvDone)) return false;
              messages.push_back(box->text().toStdString());
              Click(box->button(QMessageBox::Ok));
              return true;
            })
      .Then("close the dialog once the run is over", [&] {
        TemplateDialog* dialog = Dialog();
        // Closing waits until the run button is enabled again and control 114 is hidden, which the
        // handler above saw as a shown bar during the run.
        if (dialog == nullptr || !Control<QWidget>(dialog, 109)->isEnabled() ||
            Control<QWidget>(dialog, 114)->isVisible()) {
          return false;
        }
        Click(Control<QPushButton>(dialog, 2));
        return true;
      });
  // Start comes before ChooseVerilune so that the steps are ready while the dialog is up; done and
  // stuckAt are read only after ChooseVerilune returns.
  person.Start();
  EXPECT_TRUE(window_->ChooseVerilune());
  ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  EXPECT_EQ(driver_.ActiveDialog(), nullptr);

  EXPECT_EQ(pickerTitle, QStringLiteral("Save As"));
  EXPECT_EQ(pickerFilters, QStringList{QStringLiteral("CSV Files (*.csv)")});
  ASSERT_FALSE(positions.empty());
  // For example, with 5 sample files the positions could be 1..5: the largest must be 5 and the
  // bar's maximum must also be 5.
  EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), files) << "the bar reached the file count";
  EXPECT_EQ(barMaximum, files);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << "it moved file by file";
  EXPECT_TRUE(runButtonDisabled) << "Export/Check stays disabled during the run";
  EXPECT_TRUE(barAndStatusShown);
  ASSERT_EQ(messages.size(), 2u);
  // rfind with position 0 matches only at the start, so this tests that the summary begins with
  // the processed-files line; any text after it is allowed.
  EXPECT_EQ(messages[1].rfind("Processing complete.\nFiles processed: " + std::to_string(files) + "\n", 0),
            0u)
      << messages[1];
  // At least three colours separates a painted widget from a blank or single-colour capture.
  EXPECT_GE(testing_support::ColourCount(dialogShot), 3) << "the dialog was drawn";
  EXPECT_GE(testing_support::ColourCount(boxShot), 3) << "the message box was drawn";

  const fs::path guiCsv = fs::path(typed.string() + ".csv");
  const fs::path cliCsv = temp_.path() / "cli-report.csv";
  // The same folder is run recursively through the command-line program, with its own registry
  // folder, so both runs see the same input.
  const testing_support::CapturedRun cli =
      testing_support::RunCaptured(testing_support::ProgramPath("verilune"),
                                   {"--folder", folder, "--recursive", "--csv", cliCsv.string(), "--registry",
                                    (temp_.path() / "cli-reg").string()},
                                   temp_.path());
  // The samples include files that do not open, which the command line's
  // status tells.
  ASSERT_EQ(cli.exitCode, 1) << cli.err;
  // The GUI summary must appear word for word inside the command line's standard output.
  EXPECT_NE(cli.out.find(messages[1]), std::string::npos) << "the same summary: " << cli.out;
  const std::string guiBytes = testing_support::ReadFile(guiCsv);
  EXPECT_FALSE(guiBytes.empty());
  // The two CSV files are compared byte for byte, so quoting, order and line endings must agree.
  EXPECT_EQ(guiBytes, testing_support::ReadFile(cliCsv));
}

TEST_F(QtWindowTest, EveryControlStandsAtItsTemplateRectangleWithItsTextAndTabStop) {
  // Every expected size, text, visibility and tab stop below is taken from this template, so the
  // test follows the template when it changes.
  const ui::DialogTemplate& dialogTemplate = resources::VeriluneDialogTemplate();
  QStringList tabOrder;
  bool looked = false;
  Person person([this] { Unstick(); });
  person
      .Then("look at the dialog",
            [&] {
              TemplateDialog* dialog = Dialog();
              if (dialog == nullptr) return false;
              looked = true;
              const QFontMetrics metrics(dialog->font());
              // The average width of the 52 letters, halved and rounded: an advance of 312 pixels
              // gives 312 / 26 = 12, then (12 + 1) / 2 = 6 pixels per unit.
              const int unitX = (metrics.horizontalAdvance(
                                     QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                                     26 +
                                 1) /
                                2;
              const int unitY = metrics.height();
              EXPECT_EQ(dialog->font().pointSize(), dialogTemplate.fontPoints);
              EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(dialogTemplate.caption));
              // Template widths and x positions are scaled with unitX over 4, heights and y
              // positions with unitY over 8; the dialog's own size follows the same rule.
              EXPECT_EQ(dialog->size(),
                        QSize(Scaled(dialogTemplate.cx, unitX, 4), Scaled(dialogTemplate.cy, unitY, 8)));
              for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
                const ui::ControlTemplate& t = dialogTemplate.controls[i];
                // Controls with a negative id are looked up by their index in the template, as
                // "static-<index>".
                const QString name =
                    t.id >= 0 ? QString::number(t.id) : QStringLiteral("static-%1").arg(static_cast<int>(i));
                auto* widget = dialog->findChild<QWidget*>(name);
                // A control that is absent is reported and skipped, so the others are still
                // checked.
                if (widget == nullptr) {
                  ADD_FAILURE() << "no control " << name.toStdString();
                  continue;
                }
                const QRect expected(Scaled(t.x, unitX, 4), Scaled(t.y, unitY, 8), Scaled(t.cx, unitX, 4),
                                     Scaled(t.cy, unitY, 8));
                EXPECT_EQ(widget->geometry(), expected) << name.toStdString();
                // Opening hides the progress bar; the status line starts hidden.
                const bool shown = (t.style & WS_VISIBLE) != 0 && t.id != 114;
                EXPECT_EQ(widget->isVisible(), shown) << name.toStdString();
                const QString text = QString::fromUtf8(t.text);
                if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                  EXPECT_EQ(button->text(), text) << name.toStdString();
                } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                  EXPECT_EQ(group->title(), text);
                } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                  EXPECT_EQ(label->text(), text) << name.toStdString();
                } else if (t.kind == VuiKindEtchedLine) {
                  auto* line = qobject_cast<QFrame*>(widget);
                  EXPECT_TRUE(line != nullptr && line->frameShape() == QFrame::HLine &&
                              line->frameShadow() == QFrame::Sunken);
                }
                if (auto* push = qobject_cast<QPushButton*>(widget)) {
                  // Only a template control of kind VuiKindDefPushButton may be the default
                  // button; every other push button must not be.
                  EXPECT_EQ(push->isDefault(), t.kind == VuiKindDefPushButton) << name.toStdString();
                }
              }
              // Tab order: every tab stop once, in template order.
              QWidget* at = dialog;
              // The focus chain is circular; the walk stops on returning to the dialog, and the
              // 100-step bound ends it even if it never does.
              for (int i = 0; i < 100; ++i) {
                at = at->nextInFocusChain();
                if (at == dialog) break;
                // Only strong-focus widgets that are direct children of the dialog count, so inner
                // parts of compound widgets stay out of the list.
                if (at->focusPolicy() == Qt::StrongFocus && at->parentWidget() == dialog) {
                  tabOrder << at->objectName();
                }
              }
              testing_support::Screenshot(dialog, "dialog.png");
              return true;
            })
      .Then("close the dialog", CloseDialog());
  person.Start();
  EXPECT_TRUE(window_->ChooseVerilune());
  ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  ASSERT_TRUE(looked);
  QStringList expectedOrder;
  for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
    const ui::ControlTemplate& t = dialogTemplate.controls[i];
    // The expected order is the template order of controls with WS_TABSTOP, and each appears once.
    if ((t.style & WS_TABSTOP) != 0) expectedOrder << QString::number(t.id);
  }
  EXPECT_EQ(tabOrder, expectedOrder);
}

TEST_F(QtWindowTest, CurrentPdfIsOfferedOnceFileOpenMadeADocumentActive) {
  const fs::path document = Samples() / "tagged.pdf";
  // Starting at -1 lets the final checks tell a step that never ran from a disabled or unchecked
  // radio.
  int offeredBefore = -1, offeredAfter = -1, chosenAfter = -1;
  // Builds a step that records whether control 110 is enabled and, only when chosen is not null,
  // whether it is checked.
  auto record = [this](int* offered, int* chosen) {
    return [this, offered, chosen] {
      TemplateDialog* dialog = Dialog();
      if (dialog == nullptr) return false;
      auto* radio = Control<QAbstractButton>(dialog, 110);
      *offered = radio->isEnabled() ? 1 : 0;
      if (chosen != nullptr) *chosen = radio->isChecked() ? 1 : 0;
      return true;
    };
  };
  {
    Person person([this] { Unstick(); });
    // The first dialog is opened before any document, so the first recorded state has none active.
    person.Then("look at Current PDF", record(&offeredBefore, nullptr)).Then("close", CloseDialog()).Start();
    EXPECT_TRUE(window_->ChooseVerilune());
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  }
  {
    Person person([this] { Unstick(); });
    // The picker step is started before the menu action is triggered, so it is ready to type the
    // sample path into the open picker.
    person.Then("answer File > Open...", TypeIntoPicker(document)).Start();
    auto* open = window_->findChild<QAction*>(QStringLiteral("file-open"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  }
  EXPECT_EQ(model_.activeName(), "tagged.pdf");
  EXPECT_TRUE(window_->findChild<QLabel*>(QStringLiteral("active-document"))->text().contains("tagged.pdf"));
  {
    Person person([this] { Unstick(); });
    person.Then("look at Current PDF again", record(&offeredAfter, &chosenAfter))
        .Then("close", CloseDialog());
    person.Start();
    // Chosen from the menu, where the plug-in put it.
    auto* command = window_->findChild<QAction*>(QString::fromLatin1(contract::kCommandName));
    ASSERT_NE(command, nullptr);
    command->trigger();
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  }
  EXPECT_EQ(offeredBefore, 0) << "no document: Current PDF is disabled";
  EXPECT_EQ(offeredAfter, 1) << "a document is active: Current PDF is enabled";
  EXPECT_EQ(chosenAfter, 1) << "first use with a document active selects it";
}

TEST_F(QtWindowTest, TheMouseRestingOnAControlShowsThePlugInsTipForIt) {
  QString tip;
  Person person([this] { Unstick(); });
  person
      .Then("rest the mouse on Export/Check",
            [&] {
              TemplateDialog* dialog = Dialog();
              if (dialog == nullptr) return false;
              QWidget* run = Control<QWidget>(dialog, 109);
              const QPoint at = run->rect().center();
              // A tool-tip help event at the centre of the control, with its global position, is
              // what Qt sends when the mouse rests there; sendEvent delivers it at once.
              QHelpEvent rest(QEvent::ToolTip, at, run->mapToGlobal(at));
              QApplication::sendEvent(run, &rest);
              return true;
            })
      .Then("read the tip",
            [&] {
              // The tip can appear after the event has been handled, so this step waits until
              // QToolTip reports it visible.
              if (!QToolTip::isVisible()) return false;
              tip = QToolTip::text();
              return true;
            })
      .Then("close the dialog", CloseDialog());
  person.Start();
  EXPECT_TRUE(window_->ChooseVerilune());
  ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  EXPECT_EQ(tip, QStringLiteral("Verilune and export results"));
}

// One table row: the flags passed in, the icon and buttons the box must show, the button the
// person presses, and the value the call must return.
struct BoxCase {
  uint32_t type;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton press;
  int32_t answer;
};

TEST_F(QtWindowTest, MessageBoxesShowTheIconAndButtonsAskedForAndAnswerThePressedOne) {
  const BoxCase cases[] = {
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
       IDNO},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Cancel, IDCANCEL},
      {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, IDOK},
      {MB_OK | MB_ICONERROR, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
  };
  for (const BoxCase& c : cases) {
    // Failures inside the loop are labelled with the case's flag value.
    SCOPED_TRACE(c.type);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString caption, text;
    Person person([this] { Unstick(); });
    person.Then("answer the box", [&] {
      auto* box = Modal<QMessageBox>("message-box");
      if (box == nullptr) return false;
      icon = box->icon();
      buttons = box->standardButtons();
      caption = box->windowTitle();
      text = box->text();
      // The button pressed is the case's own, so each case checks that pressing it maps to the
      // expected return value.
      Click(box->button(c.press));
      return true;
    });
    person.Start();
    VuiMessageBox box{0, "Line one\nLine two", "A caption", c.type};
    // The call returns only after the scripted step has pressed a button, and its return value
    // must be the case's answer.
    EXPECT_EQ(VuiShowMessageBox(&box), c.answer);
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(caption, QStringLiteral("A caption"));
    EXPECT_EQ(text, QStringLiteral("Line one\nLine two"));
  }
}

TEST_F(QtWindowTest, TheSavePickerAddsTheDefaultExtensionAndAsksBeforeReplacingAFile) {
  const fs::path existing = temp_.path() / "report.csv";
  // An existing report.csv makes the overwrite prompt appear once the extension has been added.
  std::ofstream(existing) << "old";
  QString question;
  Person person([this] { Unstick(); });
  person.Then("name the report without its extension", TypeIntoPicker(temp_.path() / "report"))
      .Then("agree to replace it", [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The overwrite question is told apart from the application's own boxes by its object
        // name, and the step waits until it is on screen.
        if (box == nullptr || box->objectName() == QLatin1String("message-box") || !OnScreen(box))
          return false;
        question = box->text();
        Click(box->button(QMessageBox::Yes));
        return true;
      });
  person.Start();
  VuiPicker picker{};
  picker.kind = VuiPickSave;
  picker.origin = VuiOriginClassLibrary;
  picker.defaultExtension = "csv";
  picker.filter = "CSV Files (*.csv)|*.csv||";
  // OFN_OVERWRITEPROMPT is what asks for the replace question; without it the second step would
  // never find a box.
  picker.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  VuiPickResult result{};
  ASSERT_EQ(VuiPick(&picker, &result), VuiPickOk);
  ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  ASSERT_EQ(result.count, 1);
  // The returned path carries the ".csv" added from defaultExtension, so it equals the existing
  // file.
  EXPECT_EQ(fs::path(result.paths[0]), existing);
  EXPECT_TRUE(question.contains(QStringLiteral("report.csv"))) << question.toStdString();
}

}  // namespace
}  // namespace host::gui
