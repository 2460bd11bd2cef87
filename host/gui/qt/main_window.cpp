#include "host/gui/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "host/app/utf8_path.h"
#include "host/gui/drop_request.h"
#include "host/gui/picker_filter.h"
#include "host/gui/qt/qt_pickers.h"
#include "host/gui/qt/run_table_model.h"
#include "host/gui/run_report.h"
#include "host/gui/window_geometry.h"

namespace host::gui {
namespace {

// A title shown as it is: '&' would make a mnemonic.
QString MenuTitle(const std::string& title) {
  return QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

WindowRect RectOf(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

constexpr char kWindowTitle[] = "Verilune Host";
constexpr char kNoRun[] =
    "No run yet. Choose Extensions > Vantrel > Verilune..., or drop a PDF or a folder here to check it.";

}  // namespace

MainWindow::MainWindow(MainWindowModel& model, QtDriver& driver, RunCapture& capture)
    : model_(model), driver_(driver), capture_(capture) {
  setObjectName(QStringLiteral("host-window"));
  setWindowTitle(QString::fromLatin1(kWindowTitle));
  setAcceptDrops(true);
  capture_.FollowActiveDocument([this] { return model_.activePath(); });
  BuildRunView();
  resize(900, 560);

  for (const MenuView& view : model_.Menus()) {
    QMenu* menu = menuBar()->addMenu(MenuTitle(view.title));
    const bool file = view.title == "File";
    if (file) {
      QAction* open = menu->addAction(QStringLiteral("&Open..."), this, [this] { OpenDocument(); });
      open->setObjectName(QStringLiteral("file-open"));
      open->setShortcut(QKeySequence::Open);
      menu->addSeparator();
      saveReport_ = menu->addAction(QStringLiteral("&Save Report As..."), this, [this] { SaveReportAs(); });
      saveReport_->setObjectName(QStringLiteral("file-save-report"));
      saveReport_->setShortcut(QKeySequence::SaveAs);
      openReport_ =
          menu->addAction(QStringLiteral("Open Report in &Browser"), this, [this] { OpenReportInBrowser(); });
      openReport_->setObjectName(QStringLiteral("file-open-report"));
      if (!view.items.empty()) menu->addSeparator();
    }
    AddItems(menu, view.items);
    if (file) {
      menu->addSeparator();
      QAction* quit = menu->addAction(QStringLiteral("&Quit"), this, [this] { close(); });
      quit->setObjectName(QStringLiteral("file-quit"));
      quit->setShortcut(QKeySequence::Quit);
    }
    menu->setEnabled(!menu->isEmpty());
  }
  capture_.OnRun([this](const CapturedRun&) { ShowLastRun(); });
  ShowActiveDocument();
  ShowLastRun();
  RestorePlace();
}

MainWindow::~MainWindow() {
  capture_.OnRun(nullptr);
}

void MainWindow::BuildRunView() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  document_ = new QLabel(central);
  document_->setObjectName(QStringLiteral("active-document"));
  counts_ = new QLabel(central);
  counts_->setObjectName(QStringLiteral("run-counts"));
  counts_->setWordWrap(true);

  auto* filters = new QHBoxLayout();
  auto* show = new QLabel(QStringLiteral("Sh&ow:"), central);
  filter_ = new QComboBox(central);
  filter_->setObjectName(QStringLiteral("run-filter"));
  for (size_t i = 0; i < kRunFilters; ++i) filter_->addItem(FromView(FilterTitle(static_cast<RunFilter>(i))));
  show->setBuddy(filter_);
  search_ = new QLineEdit(central);
  search_->setObjectName(QStringLiteral("run-search"));
  search_->setPlaceholderText(QStringLiteral("Paths containing..."));
  search_->setClearButtonEnabled(true);
  filters->addWidget(show);
  filters->addWidget(filter_);
  filters->addWidget(search_, 1);

  rows_ = new RunTableModel(this);
  table_ = new QTableView(central);
  table_->setObjectName(QStringLiteral("run-table"));
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideMiddle);
  table_->setAlternatingRowColors(true);
  // Every row one line high: the view then places rows without measuring them.
  QHeaderView* rowsHeader = table_->verticalHeader();
  rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowsHeader->setDefaultSectionSize(fontMetrics().height() + 6);
  rowsHeader->hide();
  QHeaderView* columns = table_->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setSectionResizeMode(static_cast<int>(RunColumn::kPath), QHeaderView::Stretch);
  columns->setSortIndicatorClearable(true);
  columns->setSortIndicator(-1, Qt::AscendingOrder);
  // The answers are short; the path takes what they and the reason leave.
  const int answerWidth = fontMetrics().horizontalAdvance(QStringLiteral("PDF/UA-1")) + 24;
  for (RunColumn column : {RunColumn::kTagged, RunColumn::kPdfUa, RunColumn::kPdfA})
    table_->setColumnWidth(static_cast<int>(column), answerWidth);
  table_->setColumnWidth(
      static_cast<int>(RunColumn::kReason),
      fontMetrics().horizontalAdvance(QStringLiteral("not a PDF, or damaged beyond repair")) + 16);
  table_->setSortingEnabled(true);

  layout->addWidget(document_);
  layout->addWidget(counts_);
  layout->addLayout(filters);
  layout->addWidget(table_, 1);
  setCentralWidget(central);

  connect(filter_, &QComboBox::currentIndexChanged, this, [this](int index) {
    rows_->SetFilter(static_cast<RunFilter>(index));
    ShowCounts();
  });
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    rows_->SetText(text.toStdString());
    ShowCounts();
  });
  // A double click, or Enter on the row.
  connect(table_, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { OpenFileAt(index.row()); });
}

void MainWindow::AddItems(QMenu* menu, const std::vector<MenuItemView>& items) {
  for (const MenuItemView& item : items) {
    if (!item.items.empty() || !item.executes) {
      QMenu* submenu = menu->addMenu(MenuTitle(item.title));
      submenu->setObjectName(QString::fromStdString(item.command));
      AddItems(submenu, item.items);
      submenu->setEnabled(!submenu->isEmpty());
      continue;
    }
    QAction* action = menu->addAction(MenuTitle(item.title), this, [this, item] {
      model_.Choose(item);
      ShowActiveDocument();
    });
    action->setObjectName(QString::fromStdString(item.command));
  }
}

bool MainWindow::OpenDocument() {
  std::string error;
  const FileOpenOutcome outcome = model_.OpenWithPicker(&error);
  if (outcome == FileOpenOutcome::kFailed) Warn(error);
  ShowActiveDocument();
  return outcome == FileOpenOutcome::kOpened;
}

bool MainWindow::ChooseVerilune() {
  if (!model_.HasVerilune()) return false;
  const bool chosen = model_.ChooseVerilune();
  ShowActiveDocument();
  return chosen;
}

void MainWindow::ShowActiveDocument() {
  const QString name = QString::fromStdString(model_.activeName());
  document_->setText(name.isEmpty() ? QStringLiteral("No document open. Choose File > Open... to open a PDF.")
                                    : QStringLiteral("Active document: %1").arg(name));
  setWindowTitle(name.isEmpty() ? QString::fromLatin1(kWindowTitle)
                                : QStringLiteral("%1 - %2").arg(name, QString::fromLatin1(kWindowTitle)));
}

void MainWindow::ShowLastRun() {
  const CapturedRun* run = capture_.last();
  rows_->SetRun(run);
  if (saveReport_ != nullptr) saveReport_->setEnabled(run != nullptr);
  if (openReport_ != nullptr) openReport_->setEnabled(run != nullptr);
  filter_->setEnabled(run != nullptr);
  search_->setEnabled(run != nullptr);
  ShowCounts();
}

void MainWindow::ShowCounts() {
  const CapturedRun* run = capture_.last();
  counts_->setText(run == nullptr
                       ? QString::fromLatin1(kNoRun)
                       : QString::fromStdString(CountsText(run->summary, rows_->total(), rows_->shown())));
}

bool MainWindow::SaveReportAs() {
  const CapturedRun* run = capture_.last();
  if (run == nullptr) return false;
  QFileDialog picker(this);
  picker.setObjectName(QStringLiteral("picker"));
  picker.setWindowTitle(QStringLiteral("Save Report As"));
  picker.setAcceptMode(QFileDialog::AcceptSave);
  picker.setFileMode(QFileDialog::AnyFile);
  QStringList types;
  for (const FileFilter& filter : ParseFilter(ReportPickerFilter()))
    types << QString::fromStdString(FilterLabel(filter));
  picker.setNameFilters(types);
  // A name typed without an extension takes the chosen type's, before the
  // picker asks about replacing a file.
  auto suffixOf = [&types](const QString& type) {
    const ReportKind kind = ReportKindAt(static_cast<int>(types.indexOf(type)));
    return QString::fromLatin1(ReportExtension(kind) + 1);
  };
  picker.setDefaultSuffix(suffixOf(types.front()));
  connect(&picker, &QFileDialog::filterSelected, &picker,
          [&picker, suffixOf](const QString& type) { picker.setDefaultSuffix(suffixOf(type)); });
  GiveUsableSize(picker);
  if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return false;
  const std::string path = QDir::toNativeSeparators(picker.selectedFiles().front()).toStdString();
  return SaveReportTo(path, ReportKindAt(static_cast<int>(types.indexOf(picker.selectedNameFilter()))));
}

bool MainWindow::SaveReportTo(const std::string& path, ReportKind otherwise) {
  const CapturedRun* run = capture_.last();
  if (run == nullptr) return false;
  std::string error;
  if (SaveRunReport(*run, ReportKindOf(path).value_or(otherwise), path, &error)) return true;
  Warn(error);
  return false;
}

bool MainWindow::OpenReportInBrowser() {
  const CapturedRun* run = capture_.last();
  if (run == nullptr) return false;
  std::string error;
  const std::filesystem::path page = WriteBrowserPage(*run, &error);
  if (page.empty() || !OpenWithDesktop(Utf8FromPath(page), &error)) {
    Warn(error);
    return false;
  }
  return true;
}

bool MainWindow::OpenFileAt(int row) {
  const reports::FileRecord* record = rows_->RecordAt(row);
  if (record == nullptr) return false;
  std::string error;
  if (OpenWithDesktop(record->path, &error)) return true;
  Warn(error);
  return false;
}

bool MainWindow::CheckDropped(const std::vector<std::string>& paths) {
  std::string refusal;
  const std::optional<RunRequest> request = DropRequest(paths, &refusal);
  if (!request) {
    Warn(refusal);
    return false;
  }
  driver_.Preselect(Preselection(*request));
  return ChooseVerilune();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
  }
  if (paths.empty()) return;
  event->acceptProposedAction();
  // After the drop has ended: the dialog's modal loop is no place for the
  // drag's own.
  QTimer::singleShot(0, this, [this, paths] { CheckDropped(paths); });
}

void MainWindow::RestorePlace() {
  const std::optional<WindowGeometry> remembered = LoadWindowGeometry();
  if (!remembered) return;
  const QScreen* screen = QGuiApplication::screenAt(QPoint(remembered->frame.x, remembered->frame.y));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const WindowGeometry placed =
      screen != nullptr ? FitToScreen(*remembered, RectOf(screen->availableGeometry())) : *remembered;
  setGeometry(placed.frame.x, placed.frame.y, placed.frame.width, placed.frame.height);
  if (placed.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::Warn(const std::string& text) {
  QMessageBox::warning(this, QString::fromLatin1(kWindowTitle), QString::fromStdString(text));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A dialog still open ends as cancelled, and the plug-in returns first.
  driver_.AbandonDialogs();
  const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  SaveWindowGeometry({RectOf(normal), isMaximized()});
  QMainWindow::closeEvent(event);
}

}  // namespace host::gui
