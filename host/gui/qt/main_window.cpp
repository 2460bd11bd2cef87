#include "host/gui/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

namespace host::gui {
namespace {

// A title shown as it is: '&' would make a mnemonic.
QString MenuTitle(const std::string& title) {
  return QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

constexpr char kWindowTitle[] = "Verilune Host";

}  // namespace

MainWindow::MainWindow(MainWindowModel& model, QtDriver& driver) : model_(model), driver_(driver) {
  setObjectName(QStringLiteral("host-window"));
  setWindowTitle(QString::fromLatin1(kWindowTitle));
  document_ = new QLabel(this);
  document_->setObjectName(QStringLiteral("active-document"));
  document_->setAlignment(Qt::AlignCenter);
  setCentralWidget(document_);
  resize(640, 420);

  for (const MenuView& view : model_.Menus()) {
    QMenu* menu = menuBar()->addMenu(MenuTitle(view.title));
    const bool file = view.title == "File";
    if (file) {
      QAction* open = menu->addAction(QStringLiteral("&Open..."), this, [this] { OpenDocument(); });
      open->setObjectName(QStringLiteral("file-open"));
      open->setShortcut(QKeySequence::Open);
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
  ShowActiveDocument();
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
  if (outcome == FileOpenOutcome::kFailed) {
    QMessageBox::warning(this, QString::fromLatin1(kWindowTitle), QString::fromStdString(error));
  }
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

void MainWindow::closeEvent(QCloseEvent* event) {
  // A dialog still open ends as cancelled, and the plug-in returns first.
  driver_.AbandonDialogs();
  QMainWindow::closeEvent(event);
}

}  // namespace host::gui
