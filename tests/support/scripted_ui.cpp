#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

const char* InputName(int32_t kind) {
  switch (kind) {
    case VuiInputClick:
      return "click";
    case VuiInputText:
      return "text";
    case VuiInputCheck:
      return "check";
    case VuiInputEnter:
      return "Enter";
    case VuiInputEscape:
      return "Escape";
    case VuiInputClose:
      return "close";
    case VuiInputHover:
      return "hover";
    default:
      return "?";
  }
}

const ShownControl& Missing(int32_t id) {
  static const ShownControl none;
  ADD_FAILURE() << "control " << id << " was never shown";
  return none;
}

}  // namespace

const ShownControl& ShownDialog::Control(int32_t id) const {
  for (const ShownControl& control : controls) {
    if (control.id == id) return control;
  }
  return Missing(id);
}

struct ScriptedUi::Calls {
  static void BeginModal(void* self, const VuiDialog* dialog) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ui.last_ = Copy(dialog);
    ui.shownAny_ = true;
  }

  static int32_t NextInput(void* self, const VuiDialog* dialog, VuiInput* input) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ui.steps_.push_back(Copy(dialog));
    ui.last_ = ui.steps_.back();
    ui.shownAny_ = true;
    while (!ui.inputs_.empty() && ui.inputs_.front().action) {
      const std::function<void()> action = ui.inputs_.front().action;
      ui.inputs_.pop_front();
      action();
    }
    if (ui.inputs_.empty()) {
      ADD_FAILURE() << "the script has no answer for modal step " << ui.steps_.size() << " of dialog "
                    << dialog->templateId << " (\"" << (dialog->caption != nullptr ? dialog->caption : "")
                    << "\")";
      return 0;
    }
    ui.current_ = ui.inputs_.front();
    ui.inputs_.pop_front();
    const int32_t kind = ui.current_.input.kind;
    const bool needsControl =
        kind == VuiInputClick || kind == VuiInputText || kind == VuiInputCheck || kind == VuiInputHover;
    if (needsControl) {
      bool found = false;
      for (int32_t i = 0; i < dialog->controlCount; ++i)
        found = found || dialog->controls[i].id == ui.current_.input.controlId;
      if (!found) {
        ADD_FAILURE() << "scripted " << InputName(kind) << " names control " << ui.current_.input.controlId
                      << ", which dialog " << dialog->templateId << " does not have";
      }
    }
    Fill(ui.current_, input);
    return 1;
  }

  static int32_t PollInput(void* self, const VuiDialog*, VuiInput* input) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    const int pump = ui.pumps_ + 1;
    for (auto it = ui.pumped_.begin(); it != ui.pumped_.end(); ++it) {
      if (it->pump != pump) continue;
      ui.current_ = it->input;
      ui.pumped_.erase(it);
      Fill(ui.current_, input);
      return 1;
    }
    ++ui.pumps_;  // the queue is empty: this pump is over
    return 0;
  }

  static void EndModal(void* self, const VuiDialog* dialog, int32_t result) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ui.last_ = Copy(dialog);
    ui.results_.push_back(result);
  }

  static void ControlChanged(void* self, const VuiDialog* dialog, const VuiControl* control) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ui.changes_.push_back(Copy(control));
    ui.last_ = Copy(dialog);
    ui.shownAny_ = true;
  }

  static void ShowTip(void* self, const VuiDialog*, const VuiControl* control, const char* tip) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ui.tips_.push_back({control->id, tip != nullptr ? tip : ""});
  }

  static int32_t ShowMessageBox(void* self, const VuiMessageBox* box) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ui.messageBoxes_.push_back(
        {box->text != nullptr ? box->text : "", box->caption != nullptr ? box->caption : "", box->type});
    if (!ui.boxAnswers_.empty()) {
      const int32_t answer = ui.boxAnswers_.front();
      ui.boxAnswers_.pop_front();
      return answer;
    }
    if ((box->type & 0xF) == 0) return 1;  // IDOK: the only button
    ADD_FAILURE() << "the script has no answer for the message box \"" << ui.messageBoxes_.back().text
                  << "\"";
    return 2;  // IDCANCEL
  }

  static int32_t Pick(void* self, const VuiPicker* picker, VuiPickResult* result) {
    auto& ui = *static_cast<ScriptedUi*>(self);
    ShownPicker shown;
    shown.kind = picker->kind;
    shown.origin = picker->origin;
    shown.hasTitle = picker->title != nullptr;
    shown.title = picker->title != nullptr ? picker->title : "";
    shown.hasInitialFolder = picker->initialFolder != nullptr;
    shown.initialFolder = picker->initialFolder != nullptr ? picker->initialFolder : "";
    shown.initialName = picker->initialName != nullptr ? picker->initialName : "";
    shown.defaultExtension = picker->defaultExtension != nullptr ? picker->defaultExtension : "";
    shown.filter = picker->filter != nullptr ? picker->filter : "";
    shown.flags = picker->flags;
    ui.pickers_.push_back(shown);
    if (ui.picks_.empty()) {
      ADD_FAILURE() << "the script has no answer for picker " << ui.pickers_.size() << " (\"" << shown.title
                    << "\")";
      return VuiPickCancel;
    }
    ui.currentPick_ = ui.picks_.front();
    ui.picks_.pop_front();
    ui.pickPaths_.clear();
    for (const std::string& path : ui.currentPick_.paths) ui.pickPaths_.push_back(path.c_str());
    result->count = static_cast<int32_t>(ui.pickPaths_.size());
    result->paths = ui.pickPaths_.empty() ? nullptr : ui.pickPaths_.data();
    return ui.currentPick_.answer;
  }
};

VuiDriver ScriptedUi::Table() {
  return ui::DriverTable<Calls>(this);
}

ScriptedUi::ScriptedUi() : installation_(ui::DriverTable<Calls>(this)) {}

ScriptedUi& ScriptedUi::Add(int32_t kind, int32_t controlId, int32_t value, const std::string& text) {
  Input entry{};
  entry.input.kind = kind;
  entry.input.controlId = controlId;
  entry.input.value = value;
  entry.text = text;
  inputs_.push_back(entry);
  return *this;
}

ScriptedUi& ScriptedUi::Click(int32_t controlId) {
  return Add(VuiInputClick, controlId, 0, "");
}
ScriptedUi& ScriptedUi::Type(int32_t controlId, const std::string& text) {
  return Add(VuiInputText, controlId, 0, text);
}
ScriptedUi& ScriptedUi::Check(int32_t controlId, bool checked) {
  return Add(VuiInputCheck, controlId, checked ? 1 : 0, "");
}
ScriptedUi& ScriptedUi::Hover(int32_t controlId) {
  return Add(VuiInputHover, controlId, 0, "");
}
ScriptedUi& ScriptedUi::Enter() {
  return Add(VuiInputEnter, -1, 0, "");
}
ScriptedUi& ScriptedUi::Escape() {
  return Add(VuiInputEscape, -1, 0, "");
}
ScriptedUi& ScriptedUi::Close() {
  return Add(VuiInputClose, -1, 0, "");
}

ScriptedUi& ScriptedUi::Then(std::function<void()> action) {
  Input entry{};
  entry.action = std::move(action);
  inputs_.push_back(entry);
  return *this;
}

ScriptedUi& ScriptedUi::DuringPump(int pump, const VuiInput& input) {
  Pumped entry{pump, Input{input, input.text != nullptr ? input.text : "", nullptr}};
  pumped_.push_back(entry);
  return *this;
}

ScriptedUi& ScriptedUi::AnswerPick(const std::vector<std::string>& paths) {
  picks_.push_back({VuiPickOk, paths});
  return *this;
}
ScriptedUi& ScriptedUi::AnswerPickCancel() {
  picks_.push_back({VuiPickCancel, {}});
  return *this;
}
ScriptedUi& ScriptedUi::AnswerPickFail() {
  picks_.push_back({VuiPickFail, {}});
  return *this;
}

ScriptedUi& ScriptedUi::AnswerMessageBox(int32_t answer) {
  boxAnswers_.push_back(answer);
  return *this;
}

const ShownDialog& ScriptedUi::LastShown() const {
  if (!shownAny_) ADD_FAILURE() << "no dialog was shown";
  return last_;
}

const ShownControl& ScriptedUi::Control(int32_t id) const {
  return LastShown().Control(id);
}

ShownControl ScriptedUi::Copy(const VuiControl* control) {
  ShownControl shown;
  shown.id = control->id;
  shown.kind = control->kind;
  shown.text = control->text != nullptr ? control->text : "";
  shown.checked = control->checked != 0;
  shown.enabled = control->enabled != 0;
  shown.visible = control->visible != 0;
  shown.rangeLow = control->rangeLow;
  shown.rangeHigh = control->rangeHigh;
  shown.position = control->position;
  return shown;
}

ShownDialog ScriptedUi::Copy(const VuiDialog* dialog) {
  ShownDialog shown;
  shown.templateId = dialog->templateId;
  shown.caption = dialog->caption != nullptr ? dialog->caption : "";
  for (int32_t i = 0; i < dialog->controlCount; ++i) shown.controls.push_back(Copy(&dialog->controls[i]));
  return shown;
}

void ScriptedUi::Fill(const Input& from, VuiInput* to) {
  *to = from.input;
  to->text = from.text.c_str();
}

}  // namespace testing_support
