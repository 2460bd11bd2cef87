// The desktop window's logic apart from the windowing system: dialog units,
// message box styles, picker filters, the preselection and the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/command.h"
#include "host/app/host_application.h"
#include "host/gui/dialog_units.h"
#include "host/gui/main_window_model.h"
#include "host/gui/message_box_style.h"
#include "host/gui/picker_filter.h"
#include "platform/ui/ui_driver.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace host::gui {
namespace {

// The expected widths match rounding the alphabet width divided by 52 to the nearest whole number,
// halves up: 285 gives 5 because 285 / 52 is about 5.48, while 286 gives exactly 5.5 and so 6.
// Likewise 337 gives 6 and 338 gives 7. The height passes through unchanged.
TEST(DialogUnitsTest, BaseUnitsRoundTheAverageWidthAsWindowsDoes) {
  struct Case {
    int alphabetWidth, height;
    BaseUnits expected;
  };
  const Case cases[] = {
      {285, 13, {5, 13}}, {286, 13, {6, 13}}, {311, 13, {6, 13}}, {337, 15, {6, 15}}, {338, 15, {7, 15}}};
  for (const Case& c : cases) {
    const BaseUnits units = BaseUnitsOf(c.alphabetWidth, c.height);
    EXPECT_EQ(units.x, c.expected.x) << c.alphabetWidth;
    EXPECT_EQ(units.y, c.expected.y) << c.alphabetWidth;
  }
}

TEST(DialogUnitsTest, RectanglesConvertAsTheDialogManagerConvertsThem) {
  // MS Shell Dlg 2 at 8 points on a 96 DPI screen has base units 6 x 13.
  const BaseUnits tahoma{6, 13};
  // The expected values match x scaled by base x over 4 and y by base y over 8, each rounded to
  // the nearest pixel with halves up: 235 * 13 / 8 = 381.875 gives 382, and 75 * 6 / 4 = 112.5
  // gives 113.
  EXPECT_EQ(ToPixels(0, 0, 340, 235, tahoma), (PixelRect{0, 0, 510, 382}));
  EXPECT_EQ(ToPixels(75, 47, 191, 14, tahoma), (PixelRect{113, 76, 287, 23}));
  EXPECT_EQ(ToPixels(7, 195, 326, 1, tahoma), (PixelRect{11, 317, 489, 2}));
}

// The type's lowest hex digit picks the buttons, the next digit the icon, and the digit above that
// which button is the default. The escape answer is Cancel when there is one, OK when OK is alone,
// and 0 otherwise. In 0x302 the default digit names a fourth button among only three, so the
// default stays Abort.
TEST(MessageBoxStyleTest, TypesGiveTheirButtonsIconDefaultAndEscape) {
  struct Case {
    uint32_t type;
    BoxIcon icon;
    std::vector<BoxAnswer> buttons;
    BoxAnswer defaultButton;
    int32_t escape;
  };
  const Case cases[] = {
      {0x00, BoxIcon::kNone, {kAnswerOk}, kAnswerOk, kAnswerOk},
      {0x30, BoxIcon::kWarning, {kAnswerOk}, kAnswerOk, kAnswerOk},
      {0x41, BoxIcon::kInformation, {kAnswerOk, kAnswerCancel}, kAnswerOk, kAnswerCancel},
      {0x24, BoxIcon::kQuestion, {kAnswerYes, kAnswerNo}, kAnswerYes, 0},
      {0x124, BoxIcon::kQuestion, {kAnswerYes, kAnswerNo}, kAnswerNo, 0},
      {0x213, BoxIcon::kError, {kAnswerYes, kAnswerNo, kAnswerCancel}, kAnswerCancel, kAnswerCancel},
      {0x302, BoxIcon::kNone, {kAnswerAbort, kAnswerRetry, kAnswerIgnore}, kAnswerAbort, 0},
      {0x05, BoxIcon::kNone, {kAnswerRetry, kAnswerCancel}, kAnswerRetry, kAnswerCancel},
  };
  for (const Case& c : cases) {
    const BoxStyle style = StyleOf(c.type);
    EXPECT_EQ(style.icon, c.icon) << c.type;
    EXPECT_EQ(style.buttons, c.buttons) << c.type;
    EXPECT_EQ(style.defaultButton, c.defaultButton) << c.type;
    EXPECT_EQ(style.escapeAnswer, c.escape) << c.type;
  }
}

// Segments split on '|' pair up as description then patterns, and a pattern list splits on ';'
// with spaces dropped. A label gains its patterns in parentheses unless the description already
// shows them.
TEST(PickerFilterTest, PairsBecomeLabelledFilters) {
  const std::vector<FileFilter> pdf = ParseFilter("PDF Files (*.pdf)|*.pdf||");
  ASSERT_EQ(pdf.size(), 1u);
  EXPECT_EQ(FilterLabel(pdf[0]), "PDF Files (*.pdf)");

  const std::vector<FileFilter> several = ParseFilter("Images|*.png; *.jpg|All Files (*.*)|*.*||");
  ASSERT_EQ(several.size(), 2u);
  EXPECT_EQ(several[0].patterns, (std::vector<std::string>{"*.png", "*.jpg"}));
  EXPECT_EQ(FilterLabel(several[0]), "Images (*.png *.jpg)");
  EXPECT_EQ(FilterLabel(several[1]), "All Files (*.*)");

  EXPECT_TRUE(ParseFilter(nullptr).empty());
  EXPECT_TRUE(ParseFilter("PDF Files").empty());
  EXPECT_TRUE(ParseFilter("PDF Files|").empty()) << "no pattern";
  // The segments pair as ("", "*.a"), ("B", ";;*.b;;") and a lone "Odd". Only B survives, and the
  // empty pieces between its semicolons vanish.
  const std::vector<FileFilter> skipped = ParseFilter("|*.a|B|;;*.b;;|Odd");
  ASSERT_EQ(skipped.size(), 1u) << "an empty description is left out, and the last unpaired segment";
  EXPECT_EQ(skipped[0].description, "B");
  EXPECT_EQ(skipped[0].patterns, std::vector<std::string>{"*.b"});
}

// Each step is what a person would do, in order: pick the radio, type the path, then tick the
// recursive box. File 102 with edit 104, and folder 103 with edit 106 and box 108. A non-recursive
// file request gets no check step.
TEST(PreselectionTest, TheSourceGivenIsChosenAndFilledAsAPersonWould) {
  RunRequest folder;
  folder.source = RunSource::kFolder;
  folder.path = "/data/in";
  folder.recursive = true;
  const std::vector<DialogStep> steps = Preselection(folder);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, VuiInputClick);
  EXPECT_EQ(steps[0].controlId, 103);
  EXPECT_EQ(steps[1].kind, VuiInputText);
  EXPECT_EQ(steps[1].controlId, 106);
  EXPECT_EQ(steps[1].text, "/data/in");
  EXPECT_EQ(steps[2].kind, VuiInputCheck);
  EXPECT_EQ(steps[2].controlId, 108);
  EXPECT_EQ(steps[2].value, 1);

  RunRequest file;
  file.source = RunSource::kFile;
  file.path = "/data/a.pdf";
  const std::vector<DialogStep> fileSteps = Preselection(file);
  ASSERT_EQ(fileSteps.size(), 2u);
  EXPECT_EQ(fileSteps[0].controlId, 102);
  EXPECT_EQ(fileSteps[1].controlId, 104);
  EXPECT_EQ(fileSteps[1].text, "/data/a.pdf");

  EXPECT_TRUE(Preselection(RunRequest{}).empty()) << "no source: the dialog opens as remembered";
}

// Returns the first item whose title matches exactly, or null. The pointer lives only as long as
// the vector.
const MenuItemView* FindItem(const std::vector<MenuItemView>& items, const std::string& title) {
  for (const MenuItemView& item : items) {
    if (item.title == title) return &item;
  }
  return nullptr;
}

// Plug-ins load from the test executable's own folder inside a sandboxed registry. The model must
// then place the contract's command under Extensions > Vantrel as the first executable entry.
TEST(MainWindowModelTest, MenusShowTheCommandWhereThePlugInInstalledIt) {
  testing_support::ScopedTempFolder temp;
  testing_support::RegistrySandbox registry;
  HostApplication app({testing_support::ExecutableDir(), false, {testing_support::ExecutableDir()}});
  std::vector<std::string> problems;
  app.LoadPlugins(&problems);
  ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  MainWindowModel model(app);
  const std::vector<MenuView> menus = model.Menus();
  std::vector<std::string> titles;
  for (const MenuView& menu : menus) titles.push_back(menu.title);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"File", "Edit", "View", "Tools", "Extensions", "Window", "Help"}));
  // Index 4 is Extensions, by the title order checked just above.
  const MenuItemView* vantrel = FindItem(menus[4].items, "Vantrel");
  ASSERT_NE(vantrel, nullptr);
  const MenuItemView* verilune = FindItem(vantrel->items, "Verilune...");
  ASSERT_NE(verilune, nullptr);
  EXPECT_EQ(verilune->command, contract::kCommandName);
  EXPECT_EQ(verilune->which, 0u);
  EXPECT_TRUE(verilune->executes);
  EXPECT_TRUE(model.HasVerilune());
  EXPECT_TRUE(model.activeName().empty());
  std::string error;
  // The file is never created in the temporary folder. A failed open reports "cannot open" and
  // leaves no active document.
  EXPECT_FALSE(model.Open((temp.path() / "missing.pdf").string(), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_TRUE(model.activeName().empty());
}

}  // namespace
}  // namespace host::gui
