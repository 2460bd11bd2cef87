// The host window after a run, as a person sees and works it on the virtual
// display: the run's files in the table with the reasons of those that
// failed, the filters, reports saved from the File menu and compared with
// the command line's, a drop, the viewer and the browser, the window's place.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableView>
#include <QUrl>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "contract/dialog_ids.h"
#include "host/gui/qt/run_table_model.h"
#include "host/gui/run_report.h"
#include "host/gui/run_view.h"
#include "host/gui/window_geometry.h"
#include "host/reports/report_platform.h"
#include "tests/host/gui/qt_window_fixture.h"
#include "tests/support/captured_run.h"
#include "tests/support/file_contents.h"

namespace host::gui {
namespace {

// What two runs of the same files differ in: when they started and how long
// they took.
std::string WithoutTimes(std::string text) {
  // Two runs differ only in times, so these patterns blank them: an ISO 8601 stamp (seconds, then
  // Z or a ±hh:mm offset) becomes <start>, the JSON "duration_seconds" number and the HTML
  // run-duration span both become <took>. Being static, each pattern is compiled once per process.
  static const std::regex kStamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d))");
  static const std::regex kSeconds(R"("duration_seconds":\s*[-0-9.eE+]+)");
  static const std::regex kShown(R"(<span id="run-duration">[^<]*</span>)");
  text = std::regex_replace(text, kStamp, "<start>");
  text = std::regex_replace(text, kSeconds, "\"duration_seconds\":<took>");
  return std::regex_replace(text, kShown, "<took>");
}

// Each test gets a fresh window from the base fixture, a folder of four sample PDFs, and a fake
// desktop opener put first on PATH; the destructor puts PATH back.
class QtRunViewTest : public QtWindowTest {
 protected:
  // The member paths below are built from temp_, which belongs to the base class, so the folder
  // exists before they are initialized.
  QtRunViewTest() {
    // Two that check, one damaged beyond repair, one that needs a password.
    fs::create_directories(folder_);
    for (const char* name : {"tagged.pdf", "untagged.pdf"}) fs::copy_file(Samples() / name, folder_ / name);
    for (const char* name : {"damaged.pdf", "password.pdf"})
      fs::copy_file(Samples() / "problems" / name, folder_ / name);
    // The desktop's opener, as this test's own program: it notes what it was
    // asked to open.
    fs::create_directories(opener_);
    // The fake opener appends its first argument and a newline to opened_, so each file or page
    // the window asks to open becomes one line there.
    std::ofstream(opener_ / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_.string() << "'\n";
    // Without the execute bit, PATH lookup would pass over the script and reach the system's
    // opener.
    fs::permissions(opener_ / "xdg-open", fs::perms::owner_all);
    // An unset PATH is saved as an empty string, and the destructor restores it that way.
    savedPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Prepended rather than appended, so this xdg-open is found before any installed one.
    setenv("PATH", (opener_.string() + ":" + savedPath_).c_str(), 1);
  }
  ~QtRunViewTest() override { setenv("PATH", savedPath_.c_str(), 1); }

  // All three helpers find widgets by object name. Cell reads the table's model, so its rows are
  // as the table shows them, after any filter and sort.
  QTableView* Table() { return window_->findChild<QTableView*>(QStringLiteral("run-table")); }
  QString Counts() { return window_->findChild<QLabel*>(QStringLiteral("run-counts"))->text(); }
  QString Cell(int row, RunColumn column) {
    return Table()->model()->index(row, static_cast<int>(column)).data().toString();
  }

  // The window as the display shows it, once it has drawn itself over
  // whatever stood above it.
  QPixmap Shot(const std::string& name) {
    // The window may not be mapped yet, and may still show what stood over it; the synchronous
    // repaint plus processEvents draws it before the grab.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->repaint();
    QCoreApplication::processEvents();
    const QPixmap picture = testing_support::Screenshot(window_.get(), name);
    // ColourCount gives one or two for a blank or unpainted window, so at least 3 means the window
    // drew something.
    EXPECT_GE(testing_support::ColourCount(picture), 3) << name << " was drawn";
    return picture;
  }

  // Runs the folder through the dialog as a person does, its CSV to `csv`.
  void RunFolder(const fs::path& csv) {
    // The person is set up before ChooseVerilune, whose dialog is modal. Its steps then tick from
    // that call's event loop and work the dialog, the save picker and the message boxes in this
    // order until the call returns.
    Person person([this] { Unstick(); });
    person
        .Then("the dialog opens",
              [&] {
                TemplateDialog* dialog = Dialog();
                if (dialog == nullptr) return false;
                // The centre is kept for the test that checks the dialog stands over the main
                // window.
                dialogCentre_ = dialog->frameGeometry().center();
                return true;
              })
        .Then("choose Folder",
              [&] {
                // The click's effect may land after this step ends, so the next step waits for the
                // radio to be checked and the edit enabled.
                Click(Control<QAbstractButton>(Dialog(), contract::kRadioFolder));
                return true;
              })
        .Then("type the folder",
              [&] {
                auto* edit = Control<QLineEdit>(Dialog(), contract::kEditFolder);
                if (!Control<QAbstractButton>(Dialog(), contract::kRadioFolder)->isChecked() ||
                    !edit->isEnabled())
                  return false;
                edit->setFocus();
                edit->selectAll();
                // selectAll first, so the typed keys replace whatever the field held.
                QTest::keyClicks(edit, QString::fromStdString(folder_.string()));
                return true;
              })
        .Then("click Export/Check",
              [&] {
                // Run is not clicked until the whole path is in the field, so a run never starts
                // on a half-typed folder.
                if (Control<QLineEdit>(Dialog(), contract::kEditFolder)->text() !=
                    QString::fromStdString(folder_.string()))
                  return false;
                Click(Control<QPushButton>(Dialog(), contract::kButtonRun));
                return true;
              })
        .Then("answer the save dialog", TypeIntoPicker(csv))
        .Then("read the success message", OkTheBox())
        .Then("read the summary", OkTheBox())
        .Then("close the dialog once the run is over", [&] {
          TemplateDialog* dialog = Dialog();
          // The run button being enabled again is taken as the sign that the run has ended; only
          // then is control 2 clicked.
          if (dialog == nullptr || !Control<QWidget>(dialog, contract::kButtonRun)->isEnabled()) return false;
          Click(Control<QPushButton>(dialog, 2));
          return true;
        });
    person.Start();
    EXPECT_TRUE(window_->ChooseVerilune());
    // A fatal assertion in a helper returns only from the helper; the test body goes on after it.
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  }

  Person::Step OkTheBox(QString* text = nullptr) {
    // `text`, when given, must outlive the step, since the lambda keeps only the pointer.
    return [this, text] {
      auto* box = Modal<QMessageBox>("message-box");
      // Falls back to any modal QMessageBox when none carries the "message-box" name.
      if (box == nullptr) box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !OnScreen(box)) return false;
      // The text is copied before OK, because clicking OK closes the box.
      if (text != nullptr) *text = box->text();
      Click(box->button(QMessageBox::Ok));
      return true;
    };
  }

  // Saves the shown run through File > Save Report As..., typing `path`.
  void SaveAs(const fs::path& path, QSize* pickerSize = nullptr) {
    // The first step only records the picker's size and returns true, so the second step can type
    // into the same picker.
    Person person([this] { Unstick(); });
    person
        .Then("look at the picker",
              [&] {
                auto* picker = Modal<QFileDialog>("picker");
                if (picker == nullptr) return false;
                if (pickerSize != nullptr) *pickerSize = picker->size();
                return true;
              })
        .Then("name the report", TypeIntoPicker(path));
    person.Start();
    auto* save = window_->findChild<QAction*>(QStringLiteral("file-save-report"));
    ASSERT_NE(save, nullptr);
    // A disabled action's trigger does nothing, so no picker would open and the person would never
    // finish.
    ASSERT_TRUE(save->isEnabled());
    // The picker is modal inside trigger(); the person answers it from there.
    save->trigger();
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  }

  // What the opener was asked to open, once it has been.
  std::string Opened() {
    // The opener runs as a separate process, so the file is polled for up to 20 s. An empty string
    // comes back when nothing arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testing_support::ReadFile(opened_).empty(); }, 20'000))
        << "nothing was opened";
    return testing_support::ReadFile(opened_);
  }

  // The input folder, the opener's folder, and the opener's log.
  const fs::path folder_ = temp_.path() / "in";
  const fs::path opener_ = temp_.path() / "opener";
  const fs::path opened_ = temp_.path() / "opened.txt";
  std::string savedPath_;
  QPoint dialogCentre_;
};

TEST_F(QtRunViewTest, AFolderRunShowsEveryFileWithTheReasonsOfThoseThatFailed) {
  // problems_ is filled by LoadPlugins in the base fixture; empty means every plug-in loaded.
  ASSERT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
  EXPECT_TRUE(Counts().startsWith(QStringLiteral("No run yet."))) << Counts().toStdString();
  EXPECT_FALSE(window_->findChild<QAction*>(QStringLiteral("file-save-report"))->isEnabled());
  RunFolder(temp_.path() / "run.csv");

  const QPoint centre = window_->frameGeometry().center();
  // Up to 4 pixels of difference in total are tolerated, for window-frame rounding.
  EXPECT_LE((dialogCentre_ - centre).manhattanLength(), 4) << "the dialog stands centred over the window";
  QTableView* table = Table();
  ASSERT_EQ(table->model()->rowCount(), 4);
  // Two files fail, damaged.pdf and password.pdf. Of the two that check, only tagged.pdf is
  // tagged.
  EXPECT_EQ(Counts(), QStringLiteral("4 files: 1 tagged, 0 PDF/UA, 0 PDF/A, 2 failed"));
  // Rows are keyed by file name so the checks do not rely on the table's row order. Column 0 (the
  // path) is skipped, which leaves four cells per row.
  std::map<std::string, std::vector<std::string>> rows;
  for (int row = 0; row < 4; ++row) {
    const std::string name = fs::path(Cell(row, RunColumn::kPath).toStdString()).filename().string();
    for (size_t column = 1; column < kRunColumns; ++column)
      rows[name].push_back(Cell(row, static_cast<RunColumn>(column)).toStdString());
  }
  EXPECT_EQ(rows["tagged.pdf"], (std::vector<std::string>{"Yes", "No", "No", ""}));
  EXPECT_EQ(rows["untagged.pdf"], (std::vector<std::string>{"No", "No", "No", ""}));
  EXPECT_EQ(rows["password.pdf"], (std::vector<std::string>{"", "", "", "it needs a password"}));
  ASSERT_EQ(rows["damaged.pdf"].size(), 4u);
  EXPECT_NE(rows["damaged.pdf"][3], "") << "a damaged file names why";
  // Fixed row heights let a large table skip measuring every row.
  EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed) << "rows of one height";
  Shot("host-window-run.png");

  // The person shows the failures only: the combo's next entry.
  auto* filter = window_->findChild<QComboBox*>(QStringLiteral("run-filter"));
  filter->setFocus();
  // Down moves the combo one entry on from where it started, which must be "Failed".
  QTest::keyClick(filter, Qt::Key_Down);
  EXPECT_EQ(filter->currentText(), QStringLiteral("Failed"));
  ASSERT_EQ(table->model()->rowCount(), 2);
  for (int row = 0; row < 2; ++row) EXPECT_FALSE(Cell(row, RunColumn::kReason).isEmpty());
  // The " - showing 2" suffix appears once the filter hides rows; the totals still count all four
  // files.
  EXPECT_EQ(Counts(), QStringLiteral("4 files: 1 tagged, 0 PDF/UA, 0 PDF/A, 2 failed - showing 2"));
  // Sorted by reason with a click on its heading.
  QHeaderView* header = table->horizontalHeader();
  const int reason = static_cast<int>(RunColumn::kReason);
  // Clicks the middle of the reason column's heading. The expected order has the password reason
  // before the damaged file's reason.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(reason) + header->sectionSize(reason) / 2,
                           header->height() / 2));
  EXPECT_EQ(Cell(0, RunColumn::kReason).toStdString(), "it needs a password");
  EXPECT_EQ(Cell(1, RunColumn::kReason).toStdString(), rows["damaged.pdf"][3]);
  Shot("host-window-failed.png");

  auto* search = window_->findChild<QLineEdit*>(QStringLiteral("run-search"));
  search->setFocus();
  // Upper-case letters still find "password.pdf", and the search applies on top of the Failed
  // filter.
  QTest::keyClicks(search, QStringLiteral("PASSWORD"));
  ASSERT_EQ(table->model()->rowCount(), 1);
  EXPECT_TRUE(Cell(0, RunColumn::kPath).endsWith(QStringLiteral("password.pdf")));
}

TEST_F(QtRunViewTest, ReportsSavedFromTheWindowHoldWhatTheCommandLineWritesForTheSameRun) {
  RunFolder(temp_.path() / "run.csv");
  ASSERT_EQ(Table()->model()->rowCount(), 4);
  QSize pickerSize;
  // Named without an extension: the picker's first type, CSV, adds its own.
  SaveAs(temp_.path() / "window", &pickerSize);
  EXPECT_GE(pickerSize.width(), kPickerMinWidth);
  EXPECT_GE(pickerSize.height(), kPickerMinHeight);
  SaveAs(temp_.path() / "window.json");
  SaveAs(temp_.path() / "window.html");

  // The command line runs the same folder with its own registry folder, so the two runs share no
  // state there.
  const testing_support::CapturedRun cli = testing_support::RunCaptured(
      testing_support::ProgramPath("verilune"),
      {"--folder", folder_.string(), "--csv", (temp_.path() / "cli.csv").string(), "--json",
       (temp_.path() / "cli.json").string(), "--html", (temp_.path() / "cli.html").string(), "--registry",
       (temp_.path() / "cli-reg").string()},
      temp_.path());
  // Exit code 1 is expected because two files failed.
  ASSERT_EQ(cli.exitCode, 1) << "two files failed: " << cli.err;
  for (const char* kind : {"csv", "json", "html"}) {
    const std::string window = testing_support::ReadFile(temp_.path() / ("window." + std::string(kind)));
    // `line` holds the command line's report, not one line of text.
    const std::string line = testing_support::ReadFile(temp_.path() / ("cli." + std::string(kind)));
    ASSERT_FALSE(window.empty()) << kind;
    EXPECT_EQ(WithoutTimes(window), WithoutTimes(line)) << kind;
  }
  // The CSV holds no times, so it must match byte for byte, with no WithoutTimes.
  EXPECT_EQ(testing_support::ReadFile(temp_.path() / "window.csv"),
            testing_support::ReadFile(temp_.path() / "cli.csv"))
      << "the CSV has no times: byte for byte";
  EXPECT_NE(testing_support::ReadFile(temp_.path() / "window.json").find("it needs a password"),
            std::string::npos);
}

TEST_F(QtRunViewTest, ASaveThatFailsSaysWhereAndWhy) {
  RunFolder(temp_.path() / "run.csv");
  // A folder in the way of the file.
  const fs::path blocked = temp_.path() / "blocked.json";
  // A directory with content sits where the report file would go, so creating the file fails.
  fs::create_directories(blocked / "inside");
  QString warning;
  // The warning box is modal inside SaveReportTo, so the person must be started before the call.
  Person person([this] { Unstick(); });
  person.Then("read why", OkTheBox(&warning));
  person.Start();
  EXPECT_FALSE(window_->SaveReportTo(blocked.string(), ReportKind::kCsv));
  ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  EXPECT_TRUE(warning.startsWith(
      QStringLiteral("Cannot create the JSON report '%1': ").arg(QString::fromStdString(blocked.string()))))
      << warning.toStdString();
  // The system's own error text is expected to mention the directory in the way.
  EXPECT_TRUE(warning.contains(QStringLiteral("directory")))
      << "the system's reason: " << warning.toStdString();
}

TEST_F(QtRunViewTest, EnterOrADoubleClickOpensTheFileAndTheReportOpensInTheBrowser) {
  RunFolder(temp_.path() / "run.csv");
  QTableView* table = Table();
  // Return acts on the current row, so the row is selected and the table focused first.
  table->setFocus();
  table->selectRow(0);
  const std::string first = Cell(0, RunColumn::kPath).toStdString();
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(Opened(), first + "\n");
  // The log is removed so that the next Opened waits for a new request instead of reading the old
  // one.
  fs::remove(opened_);

  const std::string second = Cell(1, RunColumn::kPath).toStdString();
  const QRect cell = table->visualRect(table->model()->index(1, 0));
  // As the display delivers a double click: the second press comes with it.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(cell.center()),
                    table->viewport()->mapToGlobal(QPointF(cell.center())), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &twice);
  QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(Opened(), second + "\n");
  fs::remove(opened_);

  window_->findChild<QAction*>(QStringLiteral("file-open-report"))->trigger();
  std::string page = Opened();
  ASSERT_FALSE(page.empty());
  // Removes the opener's trailing newline, leaving the page's path.
  page.pop_back();
  // A trailing "/" is added to both sides, so the folders compare equal whatever their written
  // form.
  EXPECT_EQ(fs::path(page).parent_path() / "", reports::SpoolFolder() / "") << page;
  // Only the owner's read, write and execute bits may be set on the spool folder.
  EXPECT_EQ((fs::status(fs::path(page).parent_path()).permissions() & fs::perms::all), fs::perms::owner_all)
      << "a folder of the user's alone";
  EXPECT_NE(testing_support::ReadFile(page).find("it needs a password"), std::string::npos);
  fs::remove(page);
}

TEST_F(QtRunViewTest, AFolderDroppedOnTheWindowOpensTheDialogWithItChosen) {
  bool folderChosen = false;
  QString typed;
  // Started before the drop, so its steps can answer the dialog the drop opens.
  Person person([this] { Unstick(); });
  person
      .Then("look at the dialog",
            [&] {
              TemplateDialog* dialog = Dialog();
              if (dialog == nullptr) return false;
              folderChosen = Control<QAbstractButton>(dialog, contract::kRadioFolder)->isChecked();
              typed = Control<QLineEdit>(dialog, contract::kEditFolder)->text();
              testing_support::Screenshot(dialog, "dialog-after-drop.png");
              return true;
            })
      .Then("close it", CloseDialog());
  person.Start();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder_.string()))});
  const QPoint at = window_->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  // Waits up to 60 s for the person to finish or give up, whether the dialog opened during the
  // drop or after it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return person.done() || !person.stuckAt().empty(); }, 60'000));
  ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
  EXPECT_TRUE(folderChosen);
  EXPECT_EQ(typed, QString::fromStdString(folder_.string()));

  // Anything else is refused with its name.
  QString refusal;
  Person other([this] { Unstick(); });
  other.Then("read the refusal", OkTheBox(&refusal));
  other.Start();
  std::ofstream(temp_.path() / "notes.txt") << "x";
  // A text file is refused; the refusal box is modal inside CheckDropped and is answered by
  // `other`.
  EXPECT_FALSE(window_->CheckDropped({(temp_.path() / "notes.txt").string()}));
  ASSERT_TRUE(other.done()) << "the person got stuck at: " << other.stuckAt();
  EXPECT_TRUE(refusal.contains(QStringLiteral("notes.txt"))) << refusal.toStdString();
}

TEST_F(QtRunViewTest, EveryPickerOpensAtAUsableSize) {
  // One picker of each kind is opened and cancelled, each with a fresh person.
  for (const int32_t kind : {VuiPickOpen, VuiPickSave, VuiPickFolder}) {
    SCOPED_TRACE(kind);
    QSize size;
    Person person([this] { Unstick(); });
    person.Then("look at the picker and cancel it", [&] {
      auto* picker = Modal<QFileDialog>("picker");
      if (picker == nullptr) return false;
      size = picker->size();
      // reject() closes the picker, so VuiPick must report a cancel.
      picker->reject();
      return true;
    });
    person.Start();
    VuiPicker picker{};
    picker.kind = kind;
    picker.origin = VuiOriginClassLibrary;
    // The filter string is pairs of description and pattern separated by "|", with "||" at the
    // end.
    picker.filter = "PDF Files (*.pdf)|*.pdf||";
    VuiPickResult result{};
    EXPECT_EQ(VuiPick(&picker, &result), VuiPickCancel);
    ASSERT_TRUE(person.done()) << "the person got stuck at: " << person.stuckAt();
    EXPECT_GE(size.width(), kPickerMinWidth);
    EXPECT_GE(size.height(), kPickerMinHeight);
  }
}

TEST_F(QtRunViewTest, TheWindowStandsWhereItWasLeft) {
  window_->setGeometry(130, 90, 760, 480);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == QRect(130, 90, 760, 480); }, 5'000));
  window_->close();
  // The driver drops its pointer before the old window is destroyed, and takes the new window
  // before it is shown.
  driver_.SetMainWindow(nullptr);
  window_.reset();
  window_ = std::make_unique<MainWindow>(model_, driver_, capture_);
  driver_.SetMainWindow(window_.get());
  window_->show();
  // The new window reads back the place the closed one saved.
  EXPECT_EQ(window_->geometry(), QRect(130, 90, 760, 480));
  Shot("host-window-restored.png");
}

}  // namespace
}  // namespace host::gui

namespace host::gui {
namespace {

// A run of `files` files that all failed to open, told to the capture as the
// driver and the journal tell it.
void CaptureLargeRun(RunCapture& capture, int files) {
  // A dialog holding only the run button, given a click on that button, stands in for the start of
  // a run.
  VuiControl run{};
  run.id = contract::kButtonRun;
  VuiDialog dialog{};
  dialog.window = 1;
  dialog.templateId = IDD_VERILUNE_DIALOG;
  dialog.controlCount = 1;
  dialog.controls = &run;
  capture.InputGiven(dialog, VuiInput{VuiInputClick, contract::kButtonRun, 0, nullptr});
  for (int i = 0; i < files; ++i) {
    OpenRecord record;
    record.path = "/big/" + std::to_string(i) + ".pdf";
    record.outcome = OpenOutcome::kNotOpened;
    // Even numbers get the password reason and odd numbers the damage reason, so file 99999
    // carries the damage reason.
    record.reason = i % 2 == 0 ? "it needs a password" : "not a PDF, or damaged beyond repair";
    capture.FileSettled(record);
  }
  // Once the dialog is waiting again, capture.last() holds the run, as the test that follows
  // checks.
  capture.DialogWaiting();
}

// Counts the cells the view asks for.
class CountingModel : public RunTableModel {
 public:
  using RunTableModel::RunTableModel;
  QVariant data(const QModelIndex& index, int role) const override {
    // data() is const, so the set of rows asked for is mutable. Only DisplayRole requests are
    // counted.
    if (role == Qt::DisplayRole) rowsAsked.insert(index.row());
    return RunTableModel::data(index, role);
  }
  mutable std::set<int> rowsAsked;
};

TEST(QtRunTableTest, AHundredThousandFilesAreDrawnOnlyWhereTheyAreSeen) {
  RunCapture capture("test");
  CaptureLargeRun(capture, 100'000);
  ASSERT_NE(capture.last(), nullptr);
  QTableView table;
  CountingModel model(&table);
  // Fixed heights keep the view from asking every row for its size.
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.setModel(&model);
  model.SetRun(capture.last());
  table.resize(700, 400);
  table.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  table.repaint();
  ASSERT_EQ(model.rowCount({}), 100'000);
  EXPECT_FALSE(model.rowsAsked.empty());
  // A 400-pixel-high view shows a few dozen rows at most, so fewer than 100 rows asked means rows
  // out of sight were not asked for.
  EXPECT_LT(model.rowsAsked.size(), 100u) << "only the rows in sight";
  model.rowsAsked.clear();
  table.scrollToBottom();
  table.repaint();
  // Scrolling to the end must ask for the last row and still fewer than 100 rows.
  EXPECT_TRUE(model.rowsAsked.count(99'999)) << "the last row, once in sight";
  EXPECT_LT(model.rowsAsked.size(), 100u);
}

TEST_F(QtRunViewTest, AHundredThousandFilesFillTheWindowsTable) {
  CaptureLargeRun(capture_, 100'000);
  QTableView* table = Table();
  ASSERT_EQ(table->model()->rowCount(), 100'000);
  EXPECT_EQ(Counts(), QStringLiteral("100000 files: 0 tagged, 0 PDF/UA, 0 PDF/A, 100000 failed"));
  auto* search = window_->findChild<QLineEdit*>(QStringLiteral("run-search"));
  search->setFocus();
  // The slash and the dot bound the number, so only /big/99999.pdf matches.
  QTest::keyClicks(search, QStringLiteral("/99999."));
  ASSERT_EQ(table->model()->rowCount(), 1);
  // 99999 is odd, which gives it the damage reason.
  EXPECT_EQ(Cell(0, RunColumn::kReason).toStdString(), "not a PDF, or damaged beyond repair");
  // Clearing the search brings all 100000 rows back before the last of them is scrolled into view
  // and captured.
  search->clear();
  table->scrollToBottom();
  Shot("host-window-100000.png");
}

}  // namespace
}  // namespace host::gui
