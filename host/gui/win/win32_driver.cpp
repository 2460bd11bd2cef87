#include "host/gui/win/win32_driver.h"

#include <algorithm>

#include "host/gui/win/item_pickers.h"
#include "host/gui/win/wide_text.h"

namespace host::gui {

struct Win32Driver::Calls {
  static void BeginModal(void* context, const VuiDialog* dialog) {
    auto* self = static_cast<Win32Driver*>(context);
    if (dialog == nullptr || self->quitting_) return;
    std::unique_ptr<TemplateDialog> shown = TemplateDialog::Open(*dialog, self->OwnerFor(0), self->queue_);
    if (shown != nullptr) self->dialogs_.push_back(std::move(shown));
  }

  static int32_t NextInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    auto* self = static_cast<Win32Driver*>(context);
    if (dialog == nullptr || self->quitting_ || self->Find(dialog->window) == nullptr) return 0;
    if (!self->preselected_.empty()) {
      const UserInput next = self->preselected_.front();
      self->preselected_.pop_front();
      return self->Hand(next, input);
    }
    for (;;) {
      TemplateDialog* shown = self->Find(dialog->window);
      if (shown == nullptr) return 0;
      if (!self->queue_.empty()) return self->Deliver(*shown, *dialog, input);
      MSG msg;
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == -1) return 0;
      if (got == 0) {
        // The application is quitting: the dialog ends as cancelled, and the
        // quit goes on to the outer loop once it is gone.
        self->quitting_ = true;
        self->quitCode_ = msg.wParam;
        return 0;
      }
      shown->Route(msg);
    }
  }

  static int32_t PollInput(void* context, const VuiDialog* dialog, VuiInput* input) {
    auto* self = static_cast<Win32Driver*>(context);
    TemplateDialog* shown = dialog != nullptr ? self->Find(dialog->window) : nullptr;
    if (shown == nullptr || self->quitting_) return 0;
    if (!self->queue_.empty()) return self->Deliver(*shown, *dialog, input);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        self->quitting_ = true;
        self->quitCode_ = msg.wParam;
        return 0;
      }
      shown->Route(msg);
      shown = self->Find(dialog->window);
      if (shown == nullptr) return 0;
      if (!self->queue_.empty()) return self->Deliver(*shown, *dialog, input);
    }
    return 0;
  }

  static void EndModal(void* context, const VuiDialog* dialog, int32_t) {
    auto* self = static_cast<Win32Driver*>(context);
    TemplateDialog* shown = dialog != nullptr ? self->Find(dialog->window) : nullptr;
    if (shown == nullptr) return;
    shown->HideTip();
    const HWND gone = shown->hwnd();
    self->dialogs_.erase(
        std::remove_if(self->dialogs_.begin(), self->dialogs_.end(),
                       [gone](const std::unique_ptr<TemplateDialog>& d) { return d->hwnd() == gone; }),
        self->dialogs_.end());
    self->queue_.clear();
    self->synced_.clear();
    if (self->dialogs_.empty() && self->quitting_) {
      self->quitting_ = false;
      PostQuitMessage(static_cast<int>(self->quitCode_));
    }
  }

  static void ControlChanged(void* context, const VuiDialog* dialog, const VuiControl* control) {
    auto* self = static_cast<Win32Driver*>(context);
    // Changes made before the dialog is up arrive whole with BeginModal.
    TemplateDialog* shown = dialog != nullptr && control != nullptr ? self->Find(dialog->window) : nullptr;
    if (shown != nullptr) shown->Apply(*control);
  }

  static void ShowTip(void* context, const VuiDialog* dialog, const VuiControl* control, const char* tip) {
    auto* self = static_cast<Win32Driver*>(context);
    TemplateDialog* shown = dialog != nullptr && control != nullptr ? self->Find(dialog->window) : nullptr;
    if (shown != nullptr) shown->ShowTip(*control, tip);
  }

  static int32_t ShowMessageBox(void* context, const VuiMessageBox* box) {
    auto* self = static_cast<Win32Driver*>(context);
    const std::wstring text = Wide(box->text != nullptr ? box->text : "");
    const std::wstring caption = Wide(box->caption != nullptr ? box->caption : "");
    return MessageBoxW(self->OwnerFor(box->owner), text.c_str(),
                       box->caption != nullptr ? caption.c_str() : nullptr, box->type);
  }

  static int32_t Pick(void* context, const VuiPicker* picker, VuiPickResult* result) {
    auto* self = static_cast<Win32Driver*>(context);
    PickerOutcome outcome = RunItemPicker(*picker, self->OwnerFor(picker->owner));
    if (outcome.answer != VuiPickOk) return outcome.answer;
    self->pickedPaths_ = std::move(outcome.paths);
    self->pickedPointers_.clear();
    for (const std::string& path : self->pickedPaths_) self->pickedPointers_.push_back(path.c_str());
    result->count = static_cast<int32_t>(self->pickedPointers_.size());
    result->paths = self->pickedPointers_.empty() ? nullptr : self->pickedPointers_.data();
    return VuiPickOk;
  }
};

Win32Driver::Win32Driver(HWND frame, RunCapture* capture)
    : frame_(frame),
      installation_(capture != nullptr ? capture->Wrap(ui::DriverTable<Calls>(this))
                                       : ui::DriverTable<Calls>(this)) {}

void Win32Driver::Preselect(const std::vector<DialogStep>& steps) {
  preselected_.clear();
  for (const DialogStep& step : steps)
    preselected_.push_back({static_cast<VuiInputKind>(step.kind), step.controlId, step.value, step.text});
}

HWND Win32Driver::ActiveDialog() const {
  return dialogs_.empty() ? nullptr : dialogs_.back()->hwnd();
}

TemplateDialog* Win32Driver::Find(uint64_t window) const {
  for (const std::unique_ptr<TemplateDialog>& shown : dialogs_) {
    if (shown->window() == window) return shown.get();
  }
  return nullptr;
}

HWND Win32Driver::OwnerFor(uint64_t window) const {
  if (const TemplateDialog* shown = Find(window)) return shown->hwnd();
  return dialogs_.empty() ? frame_ : dialogs_.back()->hwnd();
}

int32_t Win32Driver::Hand(const UserInput& next, VuiInput* input) {
  handed_ = next;
  *input = VuiInput{handed_.kind, handed_.controlId, handed_.value,
                    handed_.kind == VuiInputText ? handed_.text.c_str() : nullptr};
  return 1;
}

int32_t Win32Driver::Deliver(const TemplateDialog& shown, const VuiDialog& dialog, VuiInput* input) {
  // What the user typed or toggled reaches the plug-in before the action
  // that may read it; each control once, so a text the plug-in keeps in
  // another form cannot hold the action back.
  if (const std::optional<UserInput> change = shown.Unsynced(dialog, synced_)) {
    synced_.push_back(change->controlId);
    return Hand(*change, input);
  }
  synced_.clear();
  const UserInput next = queue_.front();
  queue_.pop_front();
  return Hand(next, input);
}

}  // namespace host::gui
