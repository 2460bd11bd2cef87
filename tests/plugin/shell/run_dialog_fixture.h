// The real main dialog run from a script in a test host: fixture files read
// by the file model, a private registry and temporary folder, and helpers to
// read what a run left behind.
#ifndef TESTS_PLUGIN_SHELL_RUN_DIALOG_FIXTURE_H_
#define TESTS_PLUGIN_SHELL_RUN_DIALOG_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugin/shell/verilune_dialog.h"
#include "tests/support/file_pdf_model.h"
#include "tests/support/host_session.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/scripted_ui.h"

namespace runtest {

namespace fs = std::filesystem;

inline constexpr uint32_t kIconError = 0x10;
inline constexpr uint32_t kIconExclamation = 0x30;
inline constexpr uint32_t kIconInformation = 0x40;
inline constexpr const char* kCsvCaption = "Zarezo RAR Ozevi";
inline constexpr const char* kHeader = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

class RunDialogTest : public ::testing::Test {
 protected:
  RunDialogTest();
  ~RunDialogTest() override;

  void SetUp() override;
  void TearDown() override;

  // Opens the dialog, lets the script run, and answers its result.
  INT_PTR RunDialog();

  // Scripts: choose the source, type its path, press Enter, close.
  void ScriptFolder(const fs::path& folder, bool recursive);
  void ScriptFile(const fs::path& file, bool showInAlert);

  // The CSV path the save picker answers, inside the test's own folder.
  std::string CsvPath() const { return (out_ / "report.csv").string(); }
  std::string ReadFile(const std::string& path) const;
  // The row the report holds for a file of the given kind at `path`.
  static std::string Row(const fs::path& path, std::string_view kind);

  // PDF file test, name order: the rows a walk of `folder` writes.
  std::vector<fs::path> Listed(const fs::path& folder) const;

  std::string Summary(int processed, int tagged, int ua, int a, int failed) const;

  // The settings key's number value, none when it is absent.
  std::optional<uint32_t> SavedNumber(const char* name) const;
  std::optional<std::string> SavedText(const char* name) const;

  // The title the application's message boxes carry.
  std::string AppTitle() const;

  testing_support::RegistrySandbox registry_;
  testing_support::ScopedTempFolder temp_;
  fixtures::FilePdfModel model_;
  fixtures::HostSession session_;
  testing_support::ScriptedUi ui_;
  CVeriluneDialog dialog_;
  fs::path data_;  // where the fixture files go
  fs::path out_;   // where the report goes
  std::string moduleName_;
};

}  // namespace runtest

#endif  // TESTS_PLUGIN_SHELL_RUN_DIALOG_FIXTURE_H_
