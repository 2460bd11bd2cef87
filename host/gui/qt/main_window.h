// The host's main window: its menu bar with the plug-ins' commands where
// they put them, File > Open... for the active document, and Quit.
#ifndef HOST_GUI_QT_MAIN_WINDOW_H_
#define HOST_GUI_QT_MAIN_WINDOW_H_

#include <QMainWindow>

#include "host/gui/main_window_model.h"
#include "host/gui/qt/qt_driver.h"

class QLabel;
class QMenu;

namespace host::gui {

class MainWindow : public QMainWindow {
 public:
  MainWindow(MainWindowModel& model, QtDriver& driver);

  // File > Open...; answers whether a document was opened.
  bool OpenDocument();
  // The menu command, as chosen from the menu; false when no plug-in offers it.
  bool ChooseVerilune();
  // Shows what the host knows about the active document.
  void ShowActiveDocument();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddItems(QMenu* menu, const std::vector<MenuItemView>& items);

  MainWindowModel& model_;
  QtDriver& driver_;
  QLabel* document_;
};

}  // namespace host::gui

#endif  // HOST_GUI_QT_MAIN_WINDOW_H_
