// The host's main window: its menu bar with the plug-ins' commands where
// they put them, File > Open... for the active document, and the last run
// of the plug-in's dialog: its counts, a filter, and its files in a table,
// from which a report of the run is saved or opened in the browser. A PDF
// or a folder dropped on it opens the dialog with it chosen. It stands where
// it stood when last closed.
#ifndef HOST_GUI_QT_MAIN_WINDOW_H_
#define HOST_GUI_QT_MAIN_WINDOW_H_

#include <QMainWindow>
#include <string>

#include "host/gui/main_window_model.h"
#include "host/gui/qt/qt_driver.h"
#include "host/gui/run_capture.h"
#include "host/gui/run_report.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace host::gui {

class RunTableModel;

class MainWindow : public QMainWindow {
 public:
  MainWindow(MainWindowModel& model, QtDriver& driver, RunCapture& capture);
  ~MainWindow() override;

  // File > Open...; answers whether a document was opened.
  bool OpenDocument();
  // The menu command, as chosen from the menu; false when no plug-in offers it.
  bool ChooseVerilune();
  // Shows what the host knows about the active document.
  void ShowActiveDocument();
  // Shows the run the capture holds last.
  void ShowLastRun();

  // File > Save Report As...: the picker, then the report; false when
  // nothing was saved (cancelled, or failed and said why).
  bool SaveReportAs();
  // Writes the shown run to `path`, of the kind its extension names, else
  // `otherwise`; false when it failed, after saying where and why.
  bool SaveReportTo(const std::string& path, ReportKind otherwise);
  // File > Open Report in Browser.
  bool OpenReportInBrowser();
  // Opens the file of the table's `row`-th row with the desktop's viewer.
  bool OpenFileAt(int row);
  // Opens the dialog with the first PDF or folder of `paths` chosen.
  bool CheckDropped(const std::vector<std::string>& paths);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AddItems(QMenu* menu, const std::vector<MenuItemView>& items);
  void BuildRunView();
  void ShowCounts();
  void RestorePlace();
  void Warn(const std::string& text);

  MainWindowModel& model_;
  QtDriver& driver_;
  RunCapture& capture_;
  QLabel* document_;
  QLabel* counts_;
  QComboBox* filter_;
  QLineEdit* search_;
  QTableView* table_;
  RunTableModel* rows_;
  QAction* saveReport_ = nullptr;
  QAction* openReport_ = nullptr;
};

}  // namespace host::gui

#endif  // HOST_GUI_QT_MAIN_WINDOW_H_
