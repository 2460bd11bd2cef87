// The host window and the plug-in's dialog on the virtual display, with the
// helpers a test uses to find and work their widgets as a person would.
#ifndef TESTS_HOST_GUI_QT_WINDOW_FIXTURE_H_
#define TESTS_HOST_GUI_QT_WINDOW_FIXTURE_H_

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/host_application.h"
#include "host/gui/main_window_model.h"
#include "host/gui/qt/main_window.h"
#include "host/gui/qt/qt_driver.h"
#include "host/gui/run_capture.h"
#include "host/gui/window_start.h"
#include "tests/host/gui/person.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace host::gui {

namespace fs = std::filesystem;
using testing_support::OnScreen;
using testing_support::Person;

inline fs::path Samples() {
  return fs::path(VERILUNE_SAMPLES_DIR).lexically_normal();
}

inline int PdfCount(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (entry.is_regular_file() && extension == ".pdf") ++count;
  }
  return count;
}

template <typename T>
T* Control(QWidget* dialog, int id) {
  return dialog != nullptr ? dialog->findChild<T*>(QString::number(id)) : nullptr;
}

inline void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Windows' rounding of dialog units, written out here on its own.
inline int Scaled(int value, int unit, int divisor) {
  return (value * unit + divisor / 2) / divisor;
}

class QtWindowTest : public ::testing::Test {
 protected:
  QtWindowTest()
      : app_({testing_support::ExecutableDir(), false, {testing_support::ExecutableDir()}}), model_(app_) {
    app_.LoadPlugins(&problems_);
    capture_.Watch(app_.opens());
    window_ = std::make_unique<MainWindow>(model_, driver_, capture_);
    driver_.SetMainWindow(window_.get());
    window_->show();
  }

  // Closes whatever is modal, so that a test whose person got stuck ends
  // and reports where.
  void Unstick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != driver_.ActiveDialog()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(QDialog::Rejected);
        return;
      }
    }
    driver_.AbandonDialogs();
  }

  // The plug-in's dialog once the display shows it.
  TemplateDialog* Dialog() {
    TemplateDialog* dialog = driver_.ActiveDialog();
    return OnScreen(dialog) && QApplication::activeModalWidget() == dialog ? dialog : nullptr;
  }

  // The modal window named `name` of type T once the display shows it.
  template <typename T>
  T* Modal(const char* name) {
    auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    return modal != nullptr && modal->objectName() == QLatin1String(name) && OnScreen(modal) ? modal
                                                                                             : nullptr;
  }

  // A step that answers the file picker by typing `path` into its name field.
  Person::Step TypeIntoPicker(const fs::path& path, QString* title = nullptr,
                              QStringList* filters = nullptr) {
    return [this, path, title, filters] {
      auto* picker = Modal<QFileDialog>("picker");
      auto* name =
          picker != nullptr ? picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (name == nullptr) return false;
      if (title != nullptr) *title = picker->windowTitle();
      if (filters != nullptr) *filters = picker->nameFilters();
      const QString wanted = QString::fromStdString(path.string());
      name->setFocus();
      if (name->text() != wanted) {
        name->clear();
        QTest::keyClicks(name, wanted);
      }
      // The name field's completion list, when its file listing came in
      // while typing, would take the Return; a person would dismiss it first.
      if (QCompleter* completer = name->completer();
          completer != nullptr && completer->popup()->isVisible()) {
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
      }
      QTest::keyClick(name, Qt::Key_Return);
      // The list can still come in between the look and the key and take
      // it; the picker then stays open, and the person looks and tries again.
      return !picker->isVisible();
    };
  }

  Person::Step CloseDialog() {
    return [this] {
      TemplateDialog* dialog = Dialog();
      if (dialog == nullptr) return false;
      Click(Control<QPushButton>(dialog, 2));
      return true;
    };
  }

  testing_support::ScopedTempFolder temp_;
  testing_support::RegistrySandbox registry_;
  RunCapture capture_{ProductVersion()};  // wraps the driver, hears the host
  QtDriver driver_{&capture_};            // before the host: the modules reach it while loaded
  HostApplication app_;
  MainWindowModel model_;
  std::unique_ptr<MainWindow> window_;
  std::vector<std::string> problems_;
};

}  // namespace host::gui

#endif  // TESTS_HOST_GUI_QT_WINDOW_FIXTURE_H_
