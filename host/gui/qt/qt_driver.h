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

#include "host/gui/qt/template_dialog.h"
#include "host/gui/window_host.h"
#include "platform/ui/ui_driver.h"

namespace host::gui {

class QtDriver {
 public:
  // Installs itself as the process's UI driver until destroyed. Needs a
  // QApplication.
  QtDriver();
  ~QtDriver();
  QtDriver(const QtDriver&) = delete;
  QtDriver& operator=(const QtDriver&) = delete;

  // Windows without a plug-in owner stand over this one.
  void SetHostWindow(QWidget* window) { hostWindow_ = window; }
  // What the next dialog to open is given first, as if the person did it.
  void Preselect(std::vector<DialogStep> steps) { preselection_ = std::move(steps); }

  // The innermost open dialog, or null.
  TemplateDialog* ActiveDialog() const;
  // Every open dialog ends as cancelled (the program is quitting).
  void AbandonDialogs();

 private:
  static void BeginModal(void* context, const VuiDialog* dialog);
  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static int32_t PollInput(void* context, const VuiDialog* dialog, VuiInput* input);
  static void EndModal(void* context, const VuiDialog* dialog, int32_t result);
  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control);
  static void ShowTip(void* context, const VuiDialog* dialog, const VuiControl* control, const char* tip);
  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box);
  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result);

  TemplateDialog* Find(uint64_t window) const;
  // The window a box or picker with `owner` stands over.
  QWidget* OwnerOf(uint64_t owner) const;

  std::vector<std::unique_ptr<TemplateDialog>> dialogs_;  // innermost last
  QPointer<QWidget> hostWindow_;
  std::vector<DialogStep> preselection_;
  std::vector<std::string> picked_;
  std::vector<const char*> pickedPointers_;
};

}  // namespace host::gui

#endif  // HOST_GUI_QT_QT_DRIVER_H_
