// A UI driver for tests: answers each modal step, picker and message box from
// a script, records everything it was shown, and fails the running test
// loudly on a step it has no answer for.
//
//   testing_support::ScriptedUi ui;          // installed until destroyed
//   ui.Click(IDC_RADIO_FOLDER).Type(IDC_EDIT_FOLDER, "/data").Escape();
//   ui.AnswerPick({"/data/a.pdf"});
//   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
//   EXPECT_FALSE(ui.Control(IDC_EDIT_FILE).enabled);
#ifndef TESTS_SUPPORT_SCRIPTED_UI_H_
#define TESTS_SUPPORT_SCRIPTED_UI_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/driver_installation.h"
#include "platform/ui/ui_driver.h"

namespace testing_support {

// A control as it was shown, with its texts copied.
struct ShownControl {
  int32_t id = -1;
  int32_t kind = 0;
  std::string text;
  bool checked = false;
  bool enabled = false;
  bool visible = false;
  int32_t rangeLow = 0;
  int32_t rangeHigh = 0;
  int32_t position = 0;
};

struct ShownDialog {
  int32_t templateId = 0;
  std::string caption;
  std::vector<ShownControl> controls;
  // The control `id`; fails the test when the dialog has none.
  const ShownControl& Control(int32_t id) const;
};

struct ShownMessageBox {
  std::string text;
  std::string caption;
  uint32_t type = 0;
  uint32_t Icon() const { return type & 0xF0; }
};

struct ShownPicker {
  int32_t kind = 0;
  int32_t origin = 0;
  std::string title;
  std::string initialFolder;
  std::string initialName;
  std::string defaultExtension;
  std::string filter;
  bool hasTitle = false;
  bool hasInitialFolder = false;
  uint32_t flags = 0;
};

struct ShownTip {
  int32_t controlId = -1;
  std::string text;
};

class ScriptedUi {
 public:
  ScriptedUi();
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  // The driver's table, for a driver that wraps this one.
  VuiDriver Table();

  // Modal steps, answered in order, one per step of any modal dialog.
  ScriptedUi& Click(int32_t controlId);
  ScriptedUi& Type(int32_t controlId, const std::string& text);
  ScriptedUi& Check(int32_t controlId, bool checked);
  ScriptedUi& Hover(int32_t controlId);
  ScriptedUi& Enter();
  ScriptedUi& Escape();
  ScriptedUi& Close();
  // Runs `action` between steps (e.g. the host opens a document), then
  // answers the step with the next entry.
  ScriptedUi& Then(std::function<void()> action);

  // Input waiting in the queue at the `pump`-th time the dialog's own code
  // empties it (1 = the first pump), e.g. a second Enter during a long run.
  ScriptedUi& DuringPump(int pump, const VuiInput& input);

  // Picker answers, in order.
  ScriptedUi& AnswerPick(const std::vector<std::string>& paths);
  ScriptedUi& AnswerPickCancel();
  ScriptedUi& AnswerPickFail();

  // Message box answers, in order. A box with only an OK button needs none.
  ScriptedUi& AnswerMessageBox(int32_t answer);

  // What was shown.
  const std::vector<ShownDialog>& Steps() const { return steps_; }  // one per modal step, at its start
  const ShownDialog& LastShown() const;                             // the dialog as it was when it ended
  // `id` as the dialog showed it last; fails the test when never shown.
  const ShownControl& Control(int32_t id) const;
  const std::vector<ShownControl>& Changes() const { return changes_; }
  const std::vector<ShownMessageBox>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<ShownPicker>& Pickers() const { return pickers_; }
  const std::vector<ShownTip>& Tips() const { return tips_; }
  const std::vector<int32_t>& ModalResults() const { return results_; }
  int Pumps() const { return pumps_; }

  // Script entries nobody asked for.
  std::size_t UnusedSteps() const { return inputs_.size(); }
  std::size_t UnusedPicks() const { return picks_.size(); }

 private:
  struct Pick {
    int32_t answer;
    std::vector<std::string> paths;
  };
  struct Input {
    VuiInput input;
    std::string text;
    std::function<void()> action;
  };
  struct Pumped {
    int pump;
    Input input;
  };

  static ShownDialog Copy(const VuiDialog* dialog);
  static ShownControl Copy(const VuiControl* control);
  static void Fill(const Input& from, VuiInput* to);

  struct Calls;  // the driver's callbacks

  ScriptedUi& Add(int32_t kind, int32_t controlId, int32_t value, const std::string& text);

  std::deque<Input> inputs_;
  std::deque<Pumped> pumped_;
  std::deque<Pick> picks_;
  std::deque<int32_t> boxAnswers_;
  Input current_;  // the input being handed out; its text must outlive the call
  std::vector<const char*> pickPaths_;
  Pick currentPick_;

  std::vector<ShownDialog> steps_;
  ShownDialog last_;
  bool shownAny_ = false;
  std::vector<ShownControl> changes_;
  std::vector<ShownMessageBox> messageBoxes_;
  std::vector<ShownPicker> pickers_;
  std::vector<ShownTip> tips_;
  std::vector<int32_t> results_;
  int pumps_ = 0;
  ui::DriverInstallation installation_;  // last: gone first
};

}  // namespace testing_support

#endif  // TESTS_SUPPORT_SCRIPTED_UI_H_
