// The UI driver that shows the plug-ins' dialogs, message boxes and pickers
// as Qt widgets. The plug-in's modal loop asks for the next input; the
// driver runs Qt's event loop until the person gives one. While the plug-in
// pumps its queue during a long run, the driver lets Qt handle what waits,
// so the window repaints and stays live.
#ifndef HOST_GUI_QT_QT_DRIVER_H_
#define HOST_GUI_QT_QT_DRIVER_H_

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "host/gui/main_window_model.h"
#include "host/gui/qt/template_dialog.h"
#include "host/gui/run_capture.h"
#include "platform/ui/driver_installation.h"
#include "platform/ui/ui_driver.h"

namespace host::gui {

class QtDriver {
 public:
  // Installs itself as the process's UI driver until destroyed, wrapped by
  // `capture` when given (which then outlives the driver). Needs a
  // QApplication.
  explicit QtDriver(RunCapture* capture = nullptr);
  QtDriver(const QtDriver&) = delete;
  QtDriver& operator=(const QtDriver&) = delete;

  // Windows without a plug-in owner stand over this one.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  // What the next dialog to open is given first, as if the person did it.
  void Preselect(std::vector<DialogStep> steps) { preselection_ = std::move(steps); }

  // The innermost open dialog, or null.
  TemplateDialog* ActiveDialog() const;
  // Every open dialog ends as cancelled (the program is quitting).
  void AbandonDialogs();

 private:
  struct Calls;  // the driver's callbacks

  TemplateDialog* Find(uint64_t window) const;
  // The window a box or picker with `owner` stands over.
  QWidget* OwnerOf(uint64_t owner) const;

  std::vector<std::unique_ptr<TemplateDialog>> dialogs_;  // innermost last
  QPointer<QWidget> mainWindow_;
  std::vector<DialogStep> preselection_;
  std::vector<std::string> picked_;
  std::vector<const char*> pickedPointers_;
  ui::DriverInstallation installation_;  // last: gone first
};

}  // namespace host::gui

#endif  // HOST_GUI_QT_QT_DRIVER_H_
