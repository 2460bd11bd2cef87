// Two copies of the module in one sandboxed host: the first to need the
// broker has the host launch it, the second adopts the channel the first
// published, and one broker serves both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/app/host_application.h"
#include "platform/posix/folders.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"
#include "tests/support/scripted_ui.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Counts only whole log lines: each entry must follow a ']' and end in CRLF, so text that merely
// contains line is not counted. The search resumes one byte past each hit.
int Count(const std::string& log, const std::string& line) {
  int count = 0;
  const std::string entry = "]\r\n" + line + "\r\n";
  for (size_t at = log.find(entry); at != std::string::npos; at = log.find(entry, at + 1)) ++count;
  return count;
}

TEST(TwoCopiesTest, TheSecondCopyAdoptsTheFirstCopysBrokerChannel) {
  testing_support::ScopedTempFolder temp;
  testing_support::RegistrySandbox registry;
  // Starts with no channel published, so the first copy has to launch the broker instead of
  // adopting one left over.
  testing_support::UnsetEnv("VANTREL_BROKER_PIPE");
  const fs::path plugins = temp.path() / "plug_ins";
  fs::create_directories(plugins);
  // The same module under two file names, so the host loads it as two separate plug-ins.
  for (const char* name : {"VANTVerilune.api", "VANTVerilune-copy.api"}) {
    fs::copy_file(testing_support::ExecutableDir() / "VANTVerilune.api", plugins / name);
  }
  {
    testing_support::ScriptedUi ui;
    // One queued escape for each ChooseCommand below that is expected to open a dialog.
    ui.Escape().Escape();  // each dialog opens, loads its settings and is closed
    HostApplication app({plugins, /*protectedMode=*/true, {testing_support::ExecutableDir()}});
    std::vector<std::string> problems;
    app.LoadPlugins(&problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    ASSERT_TRUE(app.ChooseCommand("VANT:Verilune", 0));
    // The first copy's channel is read back from the environment, so the second copy can be
    // checked against it.
    const std::string published = testing_support::GetEnv("VANTREL_BROKER_PIPE").value_or("");
    EXPECT_FALSE(published.empty()) << "the first copy published its channel";
    ASSERT_TRUE(app.ChooseCommand("VANT:Verilune", 1));
    EXPECT_EQ(testing_support::GetEnv("VANTREL_BROKER_PIPE"), published) << "the second copy only adopted it";
    // Only two copies offer the command, so a third choice fails.
    EXPECT_FALSE(app.ChooseCommand("VANT:Verilune", 2));
    EXPECT_EQ(ui.ModalResults().size(), 2u);
  }
  // The log is read after the block closes, once the application has been destroyed.
  std::ifstream in(fs::path(platform::PrivateTempFolder()) / "VantrelSandboxDiag.log", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(Count(log.str(), "broker: launched VantrelBroker.exe and opened its channel"), 1) << log.str();
  EXPECT_EQ(Count(log.str(), "broker: adopted the channel another Vantrel plug-in opened"), 1) << log.str();
  EXPECT_EQ(Count(log.str(), "sandboxdiag installed - Protected Mode is ON [VANTVerilune.api]"), 1)
      << log.str();
  EXPECT_EQ(Count(log.str(), "sandboxdiag installed - Protected Mode is ON [VANTVerilune-copy.api]"), 1)
      << log.str();
  // Clears what the run left in the environment, so a later test does not find a published
  // channel.
  testing_support::UnsetEnv("VANTREL_BROKER_PIPE");
  testing_support::UnsetEnv("VANTREL_INTEGRITY_RID");
}

}  // namespace
}  // namespace host
