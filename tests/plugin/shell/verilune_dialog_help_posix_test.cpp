// Help opens the user guide through the shell open of the platform; on POSIX
// a fake xdg-open on PATH records what it was asked to open.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/plugin/shell/verilune_dialog_fixture.h"
#include "tests/support/environment.h"
#include "tests/support/scoped_temp_folder.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

TEST_F(VeriluneDialogTest, HelpOpensTheUserGuideOverHttps) {
  ScopedTempFolder temp;
  const fs::path record = temp.path() / "opened.txt";
  const fs::path opener = temp.path() / "xdg-open";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
  }
  ::chmod(opener.c_str(), 0755);
  const std::string savedPath = GetEnv("PATH").value_or("");
  SetEnv("PATH", temp.path().string() + ":" + savedPath);

  ScriptedUi ui;
  ui.Click(IDC_BUTTON_HELP).Escape();
  CVeriluneDialog dialog;
  dialog.DoModal();
  SetEnv("PATH", savedPath);

  std::ifstream in(record);
  std::stringstream opened;
  opened << in.rdbuf();
  const std::string address = opened.str();
  EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  EXPECT_NE(address.find("/verilune/"), std::string::npos) << address;
  EXPECT_EQ(address.substr(address.size() - 10), "/verilune/") << address;
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

}  // namespace
}  // namespace testing_support
