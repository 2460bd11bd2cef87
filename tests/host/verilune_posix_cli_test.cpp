// The installed `verilune` where only POSIX can stage the case: the plug-in
// sandboxed (Wine reports every token as high integrity), and a report on a
// device that fails every write.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix/folders.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/registry_fixture.h"

namespace e2e {
namespace {

TEST(VerilunePosixCliTest, ProtectedModeKeepsSettingsThroughTheBrokerAndLogsIt) {
  InstalledVerilune verilune;
  const fs::path csv = verilune.scratch() / "protected.csv";
  const testing_support::CapturedRun run =
      verilune.Run({"--protected-mode", "--folder", (InstalledSamples() / "archive").string(), "-r", "--csv",
                    csv.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "CSV export completed successfully!\nProcessing complete.\nFiles processed: 4\nTagged: 1\n"
            "PDF/UA compliant: 0\nPDF/A compliant: 3\nFailed to open: 0\n");
  uint32_t type = 0;
  std::string stored;
  EXPECT_TRUE(testing_support::GetRawValue(0, u"Software\\Vantrel\\VANTVerilune.INI\\Verilune",
                                           u"SelectedOption", &type, &stored));
  EXPECT_EQ(type, testing_support::kRegDword);
  const std::string log = ReadFile(fs::path(platform::PrivateTempFolder()) / "VantrelSandboxDiag.log");
  for (const char* line : {"sandboxdiag installed - Protected Mode is ON [VANTVerilune.api]",
                           "SandboxHFT 2.0 imported; SbxAppGetIsSandboxed=true, process token=LOW integrity",
                           "broker: launched VantrelBroker.exe and opened its channel"}) {
    EXPECT_NE(log.find(std::string("]\r\n") + line + "\r\n"), std::string::npos) << line << "\n" << log;
  }
  // The host confined itself before loading the module, and said how.
  const size_t confined = log.find("]\r\nhost: confined by Landlock ABI ");
  ASSERT_NE(confined, std::string::npos) << log;
  const size_t begin = confined + 3;
  const std::string line = log.substr(begin, log.find("\r\n", begin) - begin);
  EXPECT_TRUE(line.ends_with(" and a seccomp filter")) << line;

  // The report went to the file asked for, the same to the byte as without protected mode.
  const fs::path plain = verilune.scratch() / "plain.csv";
  ASSERT_EQ(
      verilune.Run({"--folder", (InstalledSamples() / "archive").string(), "-r", "--csv", plain.string()})
          .exitCode,
      0);
  ASSERT_TRUE(fs::exists(csv));
  EXPECT_FALSE(ReadFile(csv).empty());
  EXPECT_EQ(ReadFile(csv), ReadFile(plain));
}

TEST(VerilunePosixCliTest, ProtectedModeRefusesToRunUnconfined) {
  // Each simulates a kernel without one of the two confinements.
  const struct {
    const char* variable;
    const char* said;
  } kernels[] = {
      {"VERILUNE_TEST_NO_LANDLOCK", "offers no Landlock, so --protected-mode cannot confine the plug-in"},
      {"VERILUNE_TEST_NO_SECCOMP",
       "offers no seccomp filter, so --protected-mode cannot confine the plug-in"}};
  for (const auto& kernel : kernels) {
    InstalledVerilune verilune;
    ASSERT_EQ(setenv(kernel.variable, "1", 1), 0);
    const fs::path csv = verilune.scratch() / "never.csv";
    const testing_support::CapturedRun run = verilune.Run(
        {"--protected-mode", "--folder", (InstalledSamples() / "archive").string(), "--csv", csv.string()});
    unsetenv(kernel.variable);
    EXPECT_EQ(run.exitCode, 2) << kernel.variable;
    EXPECT_EQ(run.out, "") << kernel.variable;
    EXPECT_NE(run.err.find(kernel.said), std::string::npos) << run.err;
    // The report made for the grant is gone again.
    EXPECT_FALSE(fs::exists(csv)) << kernel.variable;
  }
}

TEST(VerilunePosixCliTest, AReportThatCannotBeWrittenFailsTheRun) {
  InstalledVerilune verilune;
  const std::string message =
      "The CSV file could not be written completely:\n/dev/full\nThe disk may be full or no longer "
      "reachable.\n";
  const testing_support::CapturedRun folder =
      verilune.Run({"--folder", (InstalledSamples() / "archive").string(), "--csv", "/dev/full"});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(folder.out, "") << "neither the success message nor the summary";
  EXPECT_EQ(folder.err, message);
  const testing_support::CapturedRun file =
      verilune.Run({"--file", (InstalledSamples() / "tagged.pdf").string(), "--csv", "/dev/full"});
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(file.err, message);
}

}  // namespace
}  // namespace e2e
