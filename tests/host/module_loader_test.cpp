#include "host/module_loader.h"

#include <gtest/gtest.h>

#include "platform/hostapi/host_types.h"
#include "tests/support/child_process.h"

namespace host {
namespace {

std::filesystem::path PluginPath() {
  return testing_support::ExecutableDir() / "VANTVerilune.api";
}

TEST(PluginModuleTest, LoadsThePluginAndFindsPlugInMain) {
  std::string error;
  auto module = PluginModule::Load(PluginPath(), &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_NE(module->Symbol(PLUGIN_MAIN_SYMBOL), nullptr);
  EXPECT_EQ(module->Symbol("NoSuchExport"), nullptr);
}

TEST(PluginModuleTest, PlugInMainAnswersTheSmallerHandshakeVersion) {
  std::string error;
  auto module = PluginModule::Load(PluginPath(), &error);
  ASSERT_NE(module, nullptr) << error;
  auto plugInMain = reinterpret_cast<PlugInMainProcType>(module->Symbol(PLUGIN_MAIN_SYMBOL));
  ASSERT_NE(plugInMain, nullptr);

  struct Case {
    ASUns32 offered;
    ASUns32 accepted;
  };
  for (const Case& c : {Case{0x20000, 0x20000}, Case{0x10000, 0x10000}, Case{0x30000, 0x20000}}) {
    ASUns32 accepted = 0;
    PISetupSDKProcType setup = nullptr;
    EXPECT_EQ(plugInMain(c.offered, &accepted, &setup), 1) << std::hex << c.offered;
    EXPECT_EQ(accepted, c.accepted) << std::hex << c.offered;
    EXPECT_NE(setup, nullptr);
    // The setup procedure refuses any handshake but 2.0 outright.
    int sdkData = 0;
    EXPECT_EQ(setup(0x10000, &sdkData), 0);
  }
}

TEST(PluginModuleTest, MissingModuleFailsWithAReason) {
  std::string error;
  auto module = PluginModule::Load(testing_support::ExecutableDir() / "NoSuchModule.api", &error);
  EXPECT_EQ(module, nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace host
