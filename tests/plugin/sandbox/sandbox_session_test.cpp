// The plug-in's sandbox support end to end: sandbox detection, the broker
// client and the brokered operations, against the stand-in host's tables and
// the real broker program.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "host/confine/broker_launcher.h"
#include "ipc/pipe_transport.h"
#include "plugin/diag/sandbox_diag_for_testing.h"
#include "plugin/sandbox/broker_client.h"
#include "plugin/sandbox/broker_client_for_testing.h"
#include "plugin/sandbox/brokered_ops.h"
#include "plugin/sandbox/direct_ops.h"
#include "plugin/sandbox/sandbox_env.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/host_session.h"
#include "tests/support/memory_pdf_model.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace sandboxbroker {
namespace {

namespace fs = std::filesystem;

constexpr char kVariable[] = "VANTREL_BROKER_PIPE";

std::string Hex(int64_t handle) {
  std::ostringstream text;
  text << std::hex << static_cast<uint64_t>(handle);
  return text.str();
}

std::string Narrow(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

int64_t LaunchRealBroker() {
  return host::LaunchBroker(testing_support::ProgramPath("VantrelBroker"));
}

// A connected client end whose server is already gone, as after the broker died.
int64_t DeadChannel() {
  const std::u16string name = u"\\\\.\\pipe\\" + host::FreshPipeValue();
  const ipc::PipeHandle server = ipc::CreateServerPipe(name);
  const ipc::PipeHandle client = ipc::ConnectClientPipe(name);
  ipc::ClosePipeHandle(server);
  return static_cast<int64_t>(client);
}

class SandboxSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    launches_ = 0;
    launcher_ = nullptr;
    session_ = std::make_unique<fixtures::HostSession>(model_);
    ASSERT_TRUE(session_->ready());
    server().SetSandboxed(true);
    server().SetBrokerLauncher([this](const std::u16string& exe) -> int64_t {
      ++launches_;
      launchedExe_ = exe;
      return launcher_ ? launcher_() : -1;
    });
  }

  void TearDown() override {
    session_.reset();
    ResetProcessState();
    testing_support::RemoveRawTree(0, key_);
  }

  static void ResetProcessState() {
    sandboxenv::test_hooks::Reset();
    sandboxbroker::test_hooks::Reset();
    sandboxdiag::test_hooks::Reset();
    testing_support::UnsetEnv(kVariable);
  }

  host::TableServer& server() { return session_->server(); }

  void Start(sandboxenv::TokenState token, bool withTable = true) {
    if (!withTable) server().SetTableVersion(hostapi::TableId::kSandbox, 0);
    sandboxenv::test_hooks::SetTokenState(token);
    sandboxenv::Initialize();
  }

  std::string Log() const {
    std::ifstream in(fs::path(sandboxdiag::test_hooks::LogPath()), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // How many entries carry exactly this message line.
  int Count(const std::string& message) const {
    const std::string log = Log();
    int count = 0;
    for (size_t at = log.find("]\r\n" + message + "\r\n"); at != std::string::npos;
         at = log.find("]\r\n" + message + "\r\n", at + 1)) {
      ++count;
    }
    return count;
  }

  std::string Key(const std::string& below = "") const {
    return Narrow(key_) + (below.empty() ? "" : "\\" + below);
  }

  testing_support::ScopedTempFolder temp_;
  testing_support::RegistrySandbox registry_;
  const std::u16string key_ = u"Software\\Vantrel\\VeriluneTest-" + testing_support::RandomHex8();
  fixtures::MemoryPdfModel model_;
  std::unique_ptr<fixtures::HostSession> session_;
  std::function<int64_t()> launcher_;
  int launches_ = 0;
  std::u16string launchedExe_;
};

TEST_F(SandboxSessionTest, NotLowTakesTheDirectPathsAndTouchesNeitherLogNorVariable) {
  testing_support::SetEnv(kVariable, "not-a-handle");
  Start(sandboxenv::NotLow);
  EXPECT_TRUE(sandboxenv::HftImported());
  EXPECT_TRUE(RegWriteString(Key(), "FilePath", "C:\\a.pdf"));
  std::u16string direct;
  EXPECT_TRUE(direct::RegReadString(key_, u"FilePath", &direct));
  EXPECT_EQ(direct, u"C:\\a.pdf");
  EXPECT_EQ(launches_, 0);
  EXPECT_EQ(test_hooks::State(), NotTried);
  EXPECT_EQ(testing_support::GetEnv(kVariable), "not-a-handle");
  EXPECT_STREQ(sandboxdiag::test_hooks::LogPath(), "");
}

TEST_F(SandboxSessionTest, LowWithoutTheTableNotesItAndStaysDirect) {
  Start(sandboxenv::Low, /*withTable=*/false);
  EXPECT_FALSE(sandboxenv::HftImported());
  EXPECT_TRUE(sandboxenv::IsLowIntegrity());
  EXPECT_EQ(Count("SandboxHFT not exported by this Acrobat - persistence stays on the direct Win32 path"), 1);
  EXPECT_TRUE(RegWriteDword(key_, u"SelectedOption", 2));
  uint32_t value = 0;
  EXPECT_TRUE(direct::RegReadDword(key_, u"SelectedOption", &value));
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(launches_, 0);
  EXPECT_EQ(test_hooks::State(), NotTried);
}

TEST_F(SandboxSessionTest, LowWithTheTableLaunchesPublishesAndBrokersEveryOperation) {
  launcher_ = LaunchRealBroker;
  Start(sandboxenv::Low);
  EXPECT_EQ(Count("SandboxHFT 2.0 imported; SbxAppGetIsSandboxed=true, process token=LOW integrity"), 1);

  ASSERT_TRUE(RegWriteString(Key(), "FilePath", "C:\\in\\a b.pdf"));
  EXPECT_EQ(launches_, 1);
  EXPECT_EQ(launchedExe_, u"VantrelBroker.exe");
  EXPECT_EQ(test_hooks::State(), Connected);
  EXPECT_EQ(testing_support::GetEnv(kVariable), Hex(test_hooks::PublishedHandle()));
  EXPECT_EQ(Count("broker: launched VantrelBroker.exe and opened its channel"), 1);

  // The broker really wrote the store the direct path reads.
  std::u16string direct;
  EXPECT_TRUE(direct::RegReadString(key_, u"FilePath", &direct));
  EXPECT_EQ(direct, u"C:\\in\\a b.pdf");
  std::string text;
  EXPECT_TRUE(RegReadString(Key(), "FilePath", text));
  EXPECT_EQ(text, "C:\\in\\a b.pdf");

  EXPECT_TRUE(RegWriteDword(key_, u"SelectedOption", 1));
  uint32_t number = 0;
  EXPECT_TRUE(RegReadDword(key_, u"SelectedOption", number));
  EXPECT_EQ(number, 1u);
  // Written unsigned, read back clamped to the signed range.
  EXPECT_TRUE(RegWriteDword(key_, u"Big", 4294967295u));
  EXPECT_TRUE(direct::RegReadDword(key_, u"Big", &number));
  EXPECT_EQ(number, 4294967295u);
  EXPECT_TRUE(RegReadDword(key_, u"Big", number));
  EXPECT_EQ(number, 2147483647u);

  text = "default";
  EXPECT_FALSE(RegReadString(Key(), "Missing", text));
  EXPECT_EQ(text, "default");
  EXPECT_EQ(Count("broker: not found (normal): op=1"), 1);

  EXPECT_FALSE(RegWriteString("Software\\Microsoft\\Windows", "x", "y"));
  EXPECT_EQ(Count("broker REFUSED (allowlist): op=2"), 1);

  const fs::path source = temp_.path() / "in.pdf";
  std::ofstream(source, std::ios::binary) << "%PDF-1.7";
  EXPECT_FALSE(CopyFile(source.string(), (temp_.path() / "out.pdf").string()));
  EXPECT_EQ(Count("broker REFUSED (allowlist): op=21"), 1);

  EXPECT_EQ(launches_, 1);
}

TEST_F(SandboxSessionTest, ABrokerThatDiedFailsEveryCall) {
  launcher_ = DeadChannel;
  Start(sandboxenv::Low);
  EXPECT_FALSE(RegWriteString(Key(), "FilePath", "x"));
  std::string text = "default";
  EXPECT_FALSE(RegReadString(Key(), "FilePath", text));
  EXPECT_EQ(text, "default");
  EXPECT_EQ(Count("broker call FAILED to complete: op=2"), 1);
  EXPECT_EQ(Count("broker call FAILED to complete: op=1"), 1);
  EXPECT_EQ(test_hooks::State(), Connected);
  EXPECT_EQ(launches_, 1);
}

TEST_F(SandboxSessionTest, AdoptsAChannelAnotherPlugInPublished) {
  const int64_t published = LaunchRealBroker();
  ASSERT_NE(published, -1);
  testing_support::SetEnv(kVariable, Hex(published));
  Start(sandboxenv::Low);
  EXPECT_TRUE(RegWriteString(Key(), "FilePath", "adopted"));
  EXPECT_EQ(launches_, 0);
  EXPECT_EQ(Count("broker: adopted the channel another Vantrel plug-in opened"), 1);
  EXPECT_EQ(testing_support::GetEnv(kVariable), Hex(published));
  EXPECT_NE(test_hooks::PublishedHandle(), published);  // its own duplicate
  std::u16string direct;
  EXPECT_TRUE(direct::RegReadString(key_, u"FilePath", &direct));
  EXPECT_EQ(direct, u"adopted");
}

TEST_F(SandboxSessionTest, UnusablePublishedValuesAreSkippedForALaunch) {
  const std::string values[] = {"0", "ffffffffffffffff", std::string(32, '1'), "7ffe0000", "zz"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    TearDown();
    SetUp();
    testing_support::SetEnv(kVariable, value);
    launcher_ = DeadChannel;
    Start(sandboxenv::Low);
    RegWriteString(Key(), "FilePath", "x");
    EXPECT_EQ(launches_, 1);
    EXPECT_EQ(Count("broker: adopted the channel another Vantrel plug-in opened"), 0);
    EXPECT_EQ(testing_support::GetEnv(kVariable), Hex(test_hooks::PublishedHandle()));
  }
}

TEST_F(SandboxSessionTest, AFailedConnectIsNotRetried) {
  Start(sandboxenv::Low);  // the launcher answers -1
  RegWriteString(Key(), "FilePath", "x");
  RegWriteString(Key(), "FilePath", "y");
  EXPECT_EQ(launches_, 1);
  EXPECT_EQ(test_hooks::State(), Failed);
  EXPECT_EQ(Count("broker: connect FAILED - nothing this plug-in persists will survive"), 1);
  EXPECT_FALSE(testing_support::GetEnv(kVariable).has_value());
}

TEST_F(SandboxSessionTest, AHostThatSaysNotSandboxedCannotLaunch) {
  server().SetSandboxed(false);
  launcher_ = DeadChannel;
  Start(sandboxenv::Low);
  EXPECT_EQ(Count("SandboxHFT 2.0 imported; SbxAppGetIsSandboxed=false, process token=LOW integrity"), 1);
  RegWriteString(Key(), "FilePath", "x");
  EXPECT_EQ(launches_, 0);
  EXPECT_EQ(test_hooks::State(), Failed);
  EXPECT_EQ(Count("broker: connect FAILED - nothing this plug-in persists will survive"), 1);
}

TEST_F(SandboxSessionTest, EmptyShellTargetDoesNothing) {
  Start(sandboxenv::Low);
  const std::string before = Log();
  EXPECT_FALSE(ShellOpen(std::string()));
  EXPECT_EQ(launches_, 0);
  EXPECT_EQ(Log(), before);
}

TEST_F(SandboxSessionTest, FailedDirectShellOpenIsNotedWithItsCode) {
  Start(sandboxenv::Low, /*withTable=*/false);
  EXPECT_FALSE(ShellOpen((temp_.path() / "no-such-file.csv").string()));
  EXPECT_TRUE(std::regex_search(Log(), std::regex("\r\nShellOpen DIRECT failed: rc=[0-9]+ sandboxed=1\r\n")));
}

TEST_F(SandboxSessionTest, EnsureSandboxHFTAsksAgainForAnInvalidTable) {
  Start(sandboxenv::Low);
  EXPECT_TRUE(sandboxenv::EnsureSandboxHFT());
  server().SetTableVersion(hostapi::TableId::kSandbox, 0);
  EXPECT_FALSE(sandboxenv::EnsureSandboxHFT());
  EXPECT_EQ(gSandboxHFT, nullptr);
  EXPECT_EQ(gSandboxHFTVersion, 0x20000u);
  EXPECT_TRUE(sandboxenv::HftImported());  // decided at initialisation only
}

TEST(BrokerLaunchTest, AProgramThatCannotStartAnswersMinusOne) {
  const auto missing = testing_support::ProgramPath("VantrelBroker").parent_path() / "NoSuchBroker";
  EXPECT_EQ(host::LaunchBroker(missing), -1);
}

}  // namespace
}  // namespace sandboxbroker
