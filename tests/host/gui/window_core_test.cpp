// The window's reports, its remembered place and what a drop asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/app/utf8_path.h"
#include "host/gui/drop_request.h"
#include "host/gui/run_report.h"
#include "host/gui/window_geometry.h"
#include "host/reports/report_platform.h"
#include "platform/registry.h"
#include "tests/support/file_contents.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace host::gui {
namespace {

namespace fs = std::filesystem;

// Builds a run with one checked file carrying its ready CSV row (fields plus raw line) and one
// failed file with no row. The summary is added up from both records. The failed path holds "<b>"
// to test escaping in the page.
CapturedRun TwoFiles() {
  CapturedRun run;
  run.description.tool = "verilune";
  run.description.version = "1.0";
  run.description.sources.push_back({reports::SourceKind::kFolder, "/in"});
  run.description.started = "2026-01-02T03:04:05+00:00";
  CapturedFile checked;
  checked.record.path = "/in/a.pdf";
  checked.record.opened = checked.record.checked = checked.record.tagged = true;
  checked.record.pdfUa = "PDF/UA-1";
  checked.row = reports::CsvRecord{{"/in/a.pdf", "Yes", "PDF/UA-1", "No"}, "/in/a.pdf,Yes,PDF/UA-1,No\r\n"};
  CapturedFile failed;
  failed.record.path = "/in/<b>.pdf";
  failed.record.reason = "it needs a password";
  run.files = {checked, failed};
  for (const CapturedFile& file : run.files) run.summary.Add(file.record);
  return run;
}

TEST(RunReportTest, EachKindIsWrittenWithTheCommandLinesWriters) {
  testing_support::ScopedTempFolder temp;
  const CapturedRun run = TwoFiles();
  std::string error;
  const fs::path csv = temp.path() / "r.csv";
  ASSERT_TRUE(SaveRunReport(run, ReportKind::kCsv, Utf8FromPath(csv), &error)) << error;
  // Only files with a row are written under the header, so the failed file is absent from the CSV.
  EXPECT_EQ(testing_support::ReadFile(csv),
            "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n/in/a.pdf,Yes,PDF/UA-1,No\r\n");
  const fs::path json = temp.path() / "r.json";
  ASSERT_TRUE(SaveRunReport(run, ReportKind::kJson, Utf8FromPath(json), &error)) << error;
  const std::string jsonText = testing_support::ReadFile(json);
  // Unlike the CSV, the JSON carries the failure reason and the run's start time.
  EXPECT_NE(jsonText.find("\"it needs a password\""), std::string::npos) << jsonText;
  EXPECT_NE(jsonText.find("2026-01-02T03:04:05+00:00"), std::string::npos) << jsonText;
  const fs::path html = temp.path() / "r.html";
  ASSERT_TRUE(SaveRunReport(run, ReportKind::kHtml, Utf8FromPath(html), &error)) << error;
  const std::string page = testing_support::ReadFile(html);
  // rfind with position 0 tests that the page begins with the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 40);
  // If "<b>.pdf" appears raw, the path was written as markup rather than escaped text.
  EXPECT_EQ(page.find("<b>.pdf"), std::string::npos) << "a path is never markup";
}

TEST(RunReportTest, ASaveThatFailsNamesThePathAndTheReason) {
  testing_support::ScopedTempFolder temp;
  const std::string path = Utf8FromPath(temp.path() / "no such folder" / "r.json");
  std::string error;
  EXPECT_FALSE(SaveRunReport(TwoFiles(), ReportKind::kJson, path, &error));
  // The message must start with this prefix naming the kind and path, and the next check requires
  // some reason text after it.
  EXPECT_EQ(error.rfind("Cannot create the JSON report '" + path + "': ", 0), 0u) << error;
  EXPECT_GT(error.size(), ("Cannot create the JSON report '" + path + "': ").size()) << error;
}

TEST(RunReportTest, TheBrowsersPageGoesToThePrivateTemporaryFolder) {
  testing_support::ScopedTempFolder temp;
  std::string error;
  const fs::path page = WriteBrowserPage(TwoFiles(), &error);
  ASSERT_FALSE(page.empty()) << error;
  // Appending "" to both paths adds a trailing separator, so the folders compare equal however
  // each one ends.
  EXPECT_EQ(page.parent_path() / "", reports::SpoolFolder() / "");
  EXPECT_EQ(page.extension(), ".html");
  EXPECT_NE(testing_support::ReadFile(page).find("it needs a password"), std::string::npos);
  const fs::path second = WriteBrowserPage(TwoFiles(), &error);
  // Two pages from the same run must not overwrite each other.
  EXPECT_NE(second, page) << "each page is a file of its own";
  // The pages sit outside the temp folder, so the test removes them itself.
  fs::remove(page);
  fs::remove(second);
}

TEST(RunReportTest, PickerTypesAndExtensionsAgree) {
  // The filter is label|pattern pairs ending in "||"; pair i matches ReportKindAt(i).
  EXPECT_STREQ(ReportPickerFilter(),
               "CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json|HTML Pages (*.html;*.htm)|*.html;*.htm||");
  EXPECT_EQ(ReportKindAt(0), ReportKind::kCsv);
  EXPECT_EQ(ReportKindAt(1), ReportKind::kJson);
  EXPECT_EQ(ReportKindAt(2), ReportKind::kHtml);
  // The extension is matched without regard to case, and ".htm" counts as HTML; an unknown
  // extension gives nullopt.
  EXPECT_EQ(ReportKindOf("/a/B.HTM"), ReportKind::kHtml);
  EXPECT_EQ(ReportKindOf("/a/b.Json"), ReportKind::kJson);
  EXPECT_EQ(ReportKindOf("/a/b.txt"), std::nullopt);
  EXPECT_EQ(WithReportExtension("/a/b", ReportKind::kJson), "/a/b.json");
  // A path that already has an extension of that kind keeps it; a path with any other extension
  // gets the kind's extension appended, even over a different report extension.
  EXPECT_EQ(WithReportExtension("/a/b.htm", ReportKind::kHtml), "/a/b.htm");
  EXPECT_EQ(WithReportExtension("/a/b.csv", ReportKind::kHtml), "/a/b.csv.html");
}

TEST(WindowGeometryTest, ThePlaceIsRememberedUnderTheHostsOwnKey) {
  testing_support::RegistrySandbox registry;
  // The sandbox starts empty, so no place loads.
  EXPECT_FALSE(LoadWindowGeometry().has_value());
  // A negative x stays valid: a place left of the screen's origin is kept as stored.
  const WindowGeometry placed{{-40, 30, 900, 600}, true};
  ASSERT_TRUE(SaveWindowGeometry(placed));
  const std::optional<WindowGeometry> loaded = LoadWindowGeometry();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->frame.x, -40);
  EXPECT_EQ(loaded->frame.y, 30);
  EXPECT_EQ(loaded->frame.width, 900);
  EXPECT_EQ(loaded->frame.height, 600);
  EXPECT_TRUE(loaded->maximized);
  uint32_t width = 0;
  EXPECT_TRUE(platform::registry::ReadDword(platform::registry::kCurrentUser,
                                            u"Software\\Verilune\\Host\\Window", u"Width", width,
                                            platform::registry::StoredSize::kExact));
  EXPECT_EQ(width, 900u);
  // Damage is not a place.
  ASSERT_TRUE(platform::registry::WriteDword(platform::registry::kCurrentUser, kHostWindowKey, u"Width", 0));
  EXPECT_FALSE(LoadWindowGeometry().has_value());
}

TEST(WindowGeometryTest, APlaceOffTheScreenComesBackOnIt) {
  const WindowRect screen{0, 0, 1280, 900};
  struct Case {
    WindowRect in;
    WindowRect out;
  };
  // At 1200,850 an 800x600 frame is pulled back to 1280-800=480 and 900-600=300. A frame larger
  // than the screen becomes the screen. A frame too small keeps its position and grows to the
  // minimum size.
  const Case cases[] = {
      {{100, 100, 800, 600}, {100, 100, 800, 600}},
      {{1200, 850, 800, 600}, {480, 300, 800, 600}},
      {{-500, -20, 3000, 2000}, {0, 0, 1280, 900}},
      {{10, 10, 50, 20}, {10, 10, kWindowMinWidth, kWindowMinHeight}},
  };
  for (const Case& c : cases) {
    const WindowRect out = FitToScreen({c.in, false}, screen).frame;
    EXPECT_EQ(out.x, c.out.x);
    EXPECT_EQ(out.y, c.out.y);
    EXPECT_EQ(out.width, c.out.width);
    EXPECT_EQ(out.height, c.out.height);
  }
}

TEST(WindowGeometryTest, ADialogStandsCentredOverItsOwnerAndOnTheScreen) {
  const WindowRect screen{0, 0, 1280, 900};
  // The owner's centre is 500,400, and minus half of 400x300 that gives 300,250.
  const WindowRect centred = CentreOver({100, 100, 800, 600}, 400, 300, screen);
  EXPECT_EQ(centred.x, 300);
  EXPECT_EQ(centred.y, 250);
  // Centring gives 900,650, which is clamped to 1280-600=680 and 900-400=500 so that the dialog
  // stays on the screen.
  const WindowRect nearEdge = CentreOver({1000, 700, 400, 300}, 600, 400, screen);
  EXPECT_EQ(nearEdge.x, 680);
  EXPECT_EQ(nearEdge.y, 500);
  // A dialog larger than the screen both ways is pinned to the screen's origin.
  const WindowRect tooLarge = CentreOver({0, 0, 100, 100}, 2000, 1000, screen);
  EXPECT_EQ(tooLarge.x, 0);
  EXPECT_EQ(tooLarge.y, 0);
}

TEST(DropRequestTest, APdfOrAFolderIsPreselectedAndAnythingElseRefused) {
  testing_support::ScopedTempFolder temp;
  const fs::path folder = temp.path() / "in";
  fs::create_directories(folder);
  std::ofstream(folder / "A.PDF") << "%PDF-1.7";
  std::ofstream(folder / "notes.txt") << "x";
  const std::string pdf = Utf8FromPath(folder / "A.PDF");
  const std::string text = Utf8FromPath(folder / "notes.txt");
  std::string refusal;

  std::optional<RunRequest> request = DropRequest({Utf8FromPath(folder)}, &refusal);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->source, RunSource::kFolder);
  EXPECT_EQ(request->path, Utf8FromPath(folder));

  // The first path that can be checked wins; the text file before it is skipped, not refused.
  request = DropRequest({text, pdf}, &refusal);
  ASSERT_TRUE(request.has_value()) << "the first that can be checked";
  EXPECT_EQ(request->source, RunSource::kFile);
  EXPECT_EQ(request->path, pdf);

  EXPECT_FALSE(DropRequest({text}, &refusal).has_value());
  EXPECT_EQ(refusal, "Only a PDF file or a folder can be checked: '" + text + "' is neither.");
  // A path that does not exist is refused as well.
  EXPECT_FALSE(DropRequest({Utf8FromPath(folder / "gone.pdf")}, &refusal).has_value());
  // An empty drop is refused with its own message.
  EXPECT_FALSE(DropRequest({}, &refusal).has_value());
  EXPECT_EQ(refusal, "Nothing was dropped to check.");
}

}  // namespace
}  // namespace host::gui
