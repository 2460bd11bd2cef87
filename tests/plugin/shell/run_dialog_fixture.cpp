/*
 * Implements the fixture that runs the real dialog from a script. SetUp makes fresh data and
 * output folders under the temporary folder, picks a random module name so the settings key
 * belongs to this test alone, and sets a token that is not low. TearDown restores the token,
 * deletes the module's settings tree, and checks that every scripted step and pick was used and
 * every host object released. The other helpers build the expected rows, summaries and listing
 * order, and read the saved settings back through the broker's registry calls.
 */
#include "tests/plugin/shell/run_dialog_fixture.h"

#include <algorithm>

#include "platform/ansi_text.h"
#include "platform/folder_order.h"
#include "platform/ui/afx.h"
#include "platform/ui/app_for_testing.h"
#include "plugin/folderscan/folder_walk.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/support/file_contents.h"

namespace runtest {
namespace {

// The settings key of a module named `moduleName`.api.
std::string SettingsKey(const std::string& moduleName) {
  // For a module X this gives the maker's key, then X.INI, then the dialog's subkey. TearDown
  // deletes the X.INI level, which removes the whole tree.
  return "Software\\Vantrel\\" + moduleName + ".INI\\Verilune";
}

}  // namespace

RunDialogTest::RunDialogTest() : session_(model_) {}

RunDialogTest::~RunDialogTest() {
  // Undoes the rename made in SetUp, so a later test does not inherit this module name.
  ui::testing::RenameModule(nullptr);
}

void RunDialogTest::SetUp() {
  ASSERT_TRUE(session_.ready());
  // A module name of its own keeps this test's settings apart from every
  // other test's, also in the one registry of a Wine prefix.
  moduleName_ = "VeriluneRun" + platform::WideToAnsi(testing_support::RandomHex8());
  // The dialog derives its settings key from this module name, so the rename must happen before
  // any dialog runs.
  ui::testing::RenameModule((moduleName_ + ".api").c_str());
  data_ = temp_.path() / "data";
  out_ = temp_.path() / "out";
  fs::create_directories(data_);
  fs::create_directories(out_);
  // Files are opened directly by default. Tests of the sandboxed path switch the token to Low
  // themselves.
  sandboxenv::test_hooks::SetTokenState(sandboxenv::NotLow);
}

void RunDialogTest::TearDown() {
  sandboxenv::test_hooks::ResetTokenState();
  testing_support::RemoveRawTree(0, platform::AnsiToWide("Software\\Vantrel\\" + moduleName_ + ".INI"));
  // A leftover step means the dialog closed before the script ended. A leftover pick means the run
  // never reached the save picker.
  EXPECT_EQ(ui_.UnusedSteps(), 0u) << "the dialog ended before the script did";
  EXPECT_EQ(ui_.UnusedPicks(), 0u) << "a scripted pick was never asked for";
  EXPECT_EQ(session_.server().LiveObjects(), 0u) << "a host object was not released";
}

INT_PTR RunDialogTest::RunDialog() {
  return dialog_.DoModal();
}

void RunDialogTest::ScriptFolder(const fs::path& folder, bool recursive) {
  ui_.Click(IDC_RADIO_FOLDER).Type(IDC_EDIT_FOLDER, folder.string()).Check(IDC_CHECK_SUBFOLDERS, recursive);
  ui_.Enter().Escape();
}

void RunDialogTest::ScriptFile(const fs::path& file, bool showInAlert) {
  ui_.Click(IDC_RADIO_FILE).Type(IDC_EDIT_FILE, file.string()).Check(IDC_CHECK_SHOW_ALERT, showInAlert);
  ui_.Enter().Escape();
}

std::string RunDialogTest::ReadFile(const std::string& path) const {
  return testing_support::ReadFile(std::filesystem::path(path));
}

// Kinds not listed here leave the results empty. Example: Row("/d/b.pdf", kUntagged) is
// "/d/b.pdf,No,No,No\r\n". Paths are not quoted, so rows with commas are built by hand.
std::string RunDialogTest::Row(const fs::path& path, std::string_view kind) {
  std::string results;
  if (kind == fixtures::kTaggedUaA) results = "Yes,PDF/UA-1,PDF/A-2b";
  if (kind == fixtures::kTaggedOnly) results = "Yes,No,No";
  if (kind == fixtures::kUntagged) results = "No,No,No";
  if (kind == fixtures::kPdfAOnly) results = "No,No,PDF/A-1b";
  return path.string() + "," + results + "\r\n";
}

std::vector<fs::path> RunDialogTest::Listed(const fs::path& folder) const {
  std::vector<fs::path> files;
  // Only the entries directly in the folder are listed, and only those IsPdfFile accepts.
  // Subfolders are neither entered nor listed.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (folderscan::IsPdfFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    // Sorting with NameBefore on bare file names gives the order in which the report's rows
    // appear.
    return platform::NameBefore<fs::path::value_type>(a.filename().native(), b.filename().native());
  });
  return files;
}

std::string RunDialogTest::Summary(int processed, int tagged, int ua, int a, int failed) const {
  return "Processing complete.\nFiles processed: " + std::to_string(processed) +
         "\nTagged: " + std::to_string(tagged) + "\nPDF/UA compliant: " + std::to_string(ua) +
         "\nPDF/A compliant: " + std::to_string(a) + "\nFailed to open: " + std::to_string(failed);
}

std::optional<uint32_t> RunDialogTest::SavedNumber(const char* name) const {
  uint32_t value = 0;
  if (!sandboxbroker::RegReadDword(platform::AnsiToWide(SettingsKey(moduleName_)), platform::AnsiToWide(name),
                                   value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> RunDialogTest::SavedText(const char* name) const {
  std::string value;
  if (!sandboxbroker::RegReadString(SettingsKey(moduleName_), name, value)) return std::nullopt;
  return value;
}

std::string RunDialogTest::AppTitle() const {
  // Message boxes are titled with the application name, which follows the module name set in
  // SetUp.
  return AfxGetApp()->m_pszAppName;
}

}  // namespace runtest

namespace {

// The test program's application object, keyed under the maker's name as the
// plug-in's own is.
class TestApp : public CWinApp {
 public:
  // The maker's registry key roots the settings key that SettingsKey builds.
  TestApp() { SetRegistryKey("Vantrel"); }
};

// MFC needs one global application object in each program.
TestApp theApp;

}  // namespace
