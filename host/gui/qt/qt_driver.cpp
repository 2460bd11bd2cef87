/*
 * Implements the driver's callbacks as static members of Calls, each casting its context back to
 * the QtDriver that built the table in the constructor. BeginModal creates a TemplateDialog,
 * queues the preselected steps into it, places and shows it and pushes it onto dialogs_. NextInput
 * and PollInput then draw the person's inputs from that dialog, and EndModal removes it. Message
 * boxes and pickers get a parent from OwnerOf: the dialog named as owner, else the innermost open
 * dialog, else the main window.
 */
#include "host/gui/qt/qt_driver.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <algorithm>

#include "host/gui/qt/qt_pickers.h"
#include "host/gui/window_geometry.h"

namespace host::gui {

// Every callback looks its dialog up by the plug-in's window value, so calls for a window no open
// dialog has do nothing or answer 0.
struct QtDriver::Calls {
  static void BeginModal(void* context, const VuiDialog* dialog) {
    auto* self = static_cast<QtDriver*>(context);
    // Unless an open dialog's window is 0, asking for owner 0 gives the innermost open dialog, or
    // the main window when none is open.
    QWidget* parent = self->OwnerOf(0);
    auto shown = std::make_unique<TemplateDialog>(*dialog, parent);
    shown->setWindowModality(Qt::ApplicationModal);
    // Queued before the person can act, so the plug-in's first inputs are these steps; clearing
    // afterwards keeps them from reaching any later dialog.
    for (const DialogStep& step : self->preselection_)
      shown->Queue(step.kind, step.controlId, step.value, step.text);
    self->preselection_.clear();
    if (parent != nullptr) {
      // Centred over the window it stands over, and on that window's screen.
      const QRect owner = parent->frameGeometry();
      const QScreen* screen = parent->screen();
      const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
      const WindowRect placed =
          CentreOver({owner.x(), owner.y(), owner.width(), owner.height()}, shown->width(), shown->height(),
                     {area.x(), area.y(), area.width(), area.height()});
      shown->move(placed.x, placed.y);
    }
    shown->show();
    // The first control Tab reaches takes the focus, as the dialog manager gives it.
    QWidget* first = shown->nextInFocusChain();
    // Walks the focus chain until it comes back to the dialog, skipping disabled or hidden
    // controls and any that are not tab stops (the dialog's constructor gives StrongFocus to
    // tab-stop controls only).
    while (first != nullptr && first != shown.get() &&
           !(first->isEnabled() && first->isVisible() && first->focusPolicy() == Qt::StrongFocus)) {
      first = first->nextInFocusChain();
    }
    if (first != nullptr && first != shown.get()) first->setFocus(Qt::TabFocusReason);
    // Pushed last, so ActiveDialog and OwnerOf treat it as the innermost dialog.
    self->dialogs_.push_back(std::move(shown));
  }

  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    TemplateDialog* shown = static_cast<QtDriver*>(context)->Find(dialog->window);
    // 0 when the window is unknown, or when the dialog was abandoned with nothing left queued;
    // otherwise this blocks in Qt's event loop until an input arrives.
    if (shown == nullptr || !shown->WaitForInput()) return 0;
    return shown->Take(input) ? 1 : 0;
  }

  static int32_t PollInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    TemplateDialog* shown = static_cast<QtDriver*>(context)->Find(dialog->window);
    if (shown == nullptr) return 0;
    // Handles waiting events once without blocking, so clicks made during a long run get queued
    // and the window repaints; 0 means nothing is queued yet.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return shown->Take(input) ? 1 : 0;
  }

  static void EndModal(void* context, const VuiDialog* dialog, int32_t) {
    auto* self = static_cast<QtDriver*>(context);
    const auto it = std::find_if(self->dialogs_.begin(), self->dialogs_.end(),
                                 [&](const auto& shown) { return shown->window() == dialog->window; });
    if (it == self->dialogs_.end()) return;
    // Qt may still hold events for it; it goes when they are handled.
    TemplateDialog* ended = it->release();
    self->dialogs_.erase(it);
    ended->hide();
    ended->deleteLater();
  }

  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control) {
    // Changes made before the dialog shows arrive with it.
    if (TemplateDialog* shown = static_cast<QtDriver*>(context)->Find(dialog->window)) shown->Apply(*control);
  }

  static void ShowTip(void* context, const VuiDialog* dialog, const VuiControl* control, const char* tip) {
    if (TemplateDialog* shown = static_cast<QtDriver*>(context)->Find(dialog->window))
      shown->ShowTip(*control, tip);
  }

  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box) {
    auto* self = static_cast<QtDriver*>(context);
    return RunMessageBox(*box, self->OwnerOf(box->owner));
  }

  // picked_ owns the strings and pickedPointers_ points into them, so the paths handed back in
  // result stay valid only until the next Pick clears both.
  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result) {
    auto* self = static_cast<QtDriver*>(context);
    self->picked_.clear();
    self->pickedPointers_.clear();
    const int32_t answer = RunPicker(*picker, self->OwnerOf(picker->owner), &self->picked_);
    // On cancel or failure, result is left untouched.
    if (answer != VuiPickOk) return answer;
    for (const std::string& path : self->picked_) self->pickedPointers_.push_back(path.c_str());
    result->count = static_cast<int32_t>(self->pickedPointers_.size());
    result->paths = self->pickedPointers_.data();
    return VuiPickOk;
  }
};

// With a capture, the callback table passes through capture->Wrap before installation_ takes it;
// without one, the table is installed as built.
QtDriver::QtDriver(RunCapture* capture)
    : installation_(capture != nullptr ? capture->Wrap(ui::DriverTable<Calls>(this))
                                       : ui::DriverTable<Calls>(this)) {}

TemplateDialog* QtDriver::ActiveDialog() const {
  return dialogs_.empty() ? nullptr : dialogs_.back().get();
}

void QtDriver::AbandonDialogs() {
  for (const auto& dialog : dialogs_) dialog->Abandon();
}

TemplateDialog* QtDriver::Find(uint64_t window) const {
  for (const auto& dialog : dialogs_) {
    if (dialog->window() == window) return dialog.get();
  }
  return nullptr;
}

// For example, a message box whose owner dialog has already ended stands over the innermost dialog
// still open instead.
QWidget* QtDriver::OwnerOf(uint64_t owner) const {
  if (TemplateDialog* dialog = Find(owner)) return dialog;
  if (TemplateDialog* dialog = ActiveDialog()) return dialog;
  return mainWindow_.data();
}

}  // namespace host::gui
