// A driver installed for an object's lifetime: its table filled from the
// callbacks it has, and nested installations giving back what they displaced.
#include "platform/ui/driver_installation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/scripted_ui.h"

namespace {

// Answers every message box with its own answer and keeps the texts.
struct BoxAnswerer {
  int32_t answer;
  std::vector<std::string> texts;

  struct Calls {
    static int32_t ShowMessageBox(void* context, const VuiMessageBox* box) {
      auto* self = static_cast<BoxAnswerer*>(context);
      self->texts.push_back(box->text);
      return self->answer;
    }
  };
};

int32_t Show(const char* text) {
  const VuiMessageBox box{0, text, "Verilune", 0};
  return VuiShowMessageBox(&box);
}

TEST(DriverInstallationTest, TheTableHoldsOnlyTheCallbacksTheDriverHas) {
  BoxAnswerer answerer{7, {}};
  const VuiDriver table = ui::DriverTable<BoxAnswerer::Calls>(&answerer);
  EXPECT_EQ(table.size, sizeof(VuiDriver));
  EXPECT_EQ(table.context, &answerer);
  EXPECT_EQ(table.ShowMessageBox, &BoxAnswerer::Calls::ShowMessageBox);
  EXPECT_EQ(table.BeginModal, nullptr);
  EXPECT_EQ(table.NextInput, nullptr);
  EXPECT_EQ(table.PollInput, nullptr);
  EXPECT_EQ(table.EndModal, nullptr);
  EXPECT_EQ(table.ControlChanged, nullptr);
  EXPECT_EQ(table.ShowTip, nullptr);
  EXPECT_EQ(table.Pick, nullptr);

  const ui::DriverInstallation installation(table);
  EXPECT_EQ(Show("one"), 7);
  EXPECT_EQ(answerer.texts, std::vector<std::string>{"one"});
  VuiPicker picker{};
  VuiPickResult result{};
  EXPECT_EQ(VuiPick(&picker, &result), VuiPickCancel) << "a callback the driver lacks answers as no driver";
}

TEST(DriverInstallationTest, AnInnerDriverGivesBackTheOneItDisplaced) {
  ASSERT_EQ(VuiHasDriver(), 0);
  {
    testing_support::ScriptedUi outer;
    {
      testing_support::ScriptedUi inner;
      Show("to the inner one");
      EXPECT_EQ(inner.MessageBoxes().size(), 1u);
    }
    EXPECT_EQ(VuiHasDriver(), 1);
    Show("to the outer one");
    ASSERT_EQ(outer.MessageBoxes().size(), 1u);
    EXPECT_EQ(outer.MessageBoxes()[0].text, "to the outer one");
  }
  EXPECT_EQ(VuiHasDriver(), 0);
}

TEST(DriverInstallationTest, AnOuterDriverEndingFirstLeavesTheInnerInstalled) {
  BoxAnswerer first{1, {}};
  BoxAnswerer second{2, {}};
  std::optional<ui::DriverInstallation> outer(std::in_place, ui::DriverTable<BoxAnswerer::Calls>(&first));
  std::optional<ui::DriverInstallation> inner(std::in_place, ui::DriverTable<BoxAnswerer::Calls>(&second));
  outer.reset();
  EXPECT_EQ(Show("still the inner one"), 2);
  inner.reset();
  EXPECT_EQ(VuiHasDriver(), 0) << "the outer driver, gone, does not come back";
  EXPECT_EQ(Show("nobody"), 0);
  EXPECT_TRUE(first.texts.empty());
  EXPECT_EQ(second.texts, std::vector<std::string>{"still the inner one"});
}

}  // namespace
