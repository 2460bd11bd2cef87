// A dialog template drawn with Qt Widgets: each control at the template's
// rectangle, converted from dialog units with the dialog font's base units.
// The plug-in owns every control's state: a click, a keystroke or typed text
// only queues an input for the plug-in's modal loop, and the widgets show
// what the plug-in sets.
#ifndef HOST_GUI_QT_TEMPLATE_DIALOG_H_
#define HOST_GUI_QT_TEMPLATE_DIALOG_H_

#include <QDialog>
#include <QPoint>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "host/gui/dialog_units.h"
#include "platform/ui/ui_driver.h"

class QEventLoop;

namespace host::gui {

class TemplateDialog : public QDialog {
 public:
  TemplateDialog(const VuiDialog& dialog, QWidget* parent);
  ~TemplateDialog() override;

  uint64_t window() const { return window_; }
  BaseUnits baseUnits() const { return units_; }
  // The widget of control `id` (the object name is the id too); null when
  // the template has none.
  QWidget* Control(int32_t id) const;

  // Shows what the plug-in set.
  void Apply(const VuiControl& control);
  void ShowTip(const VuiControl& control, const char* tip);

  // The person's inputs, oldest first. Queue merges typing into one edit.
  void Queue(int32_t kind, int32_t controlId, int32_t value, const std::string& text);
  // Pops the oldest input into `input`; its text lives until the next call.
  bool Take(VuiInput* input);
  // Runs the event loop until there is input; false when the dialog was
  // abandoned (the program is quitting) and has no input left.
  bool WaitForInput();
  // Ends waiting for good: every later wait answers false.
  void Abandon();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pending {
    int32_t kind;
    int32_t controlId;
    int32_t value;
    std::string text;
  };

  QWidget* MakeControl(const VuiControl& control);

  uint64_t window_;
  BaseUnits units_;
  std::map<uint64_t, QWidget*> byWindow_;
  std::map<int32_t, QWidget*> byId_;
  std::deque<Pending> pending_;
  std::string takenText_;
  QEventLoop* waiting_ = nullptr;
  bool abandoned_ = false;
  QPoint tipAt_;
};

}  // namespace host::gui

#endif  // HOST_GUI_QT_TEMPLATE_DIALOG_H_
