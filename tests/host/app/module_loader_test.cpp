/*
 * Loads the built plug-in module from the test executable's folder and drives it the way a host
 * would. PluginModule::Load opens the file and Symbol looks up its exports. The exported entry
 * agrees a handshake version and hands back a setup procedure, which is then run against a
 * TableServer that records every table the module asks for. The tests cover symbol lookup, version
 * agreement, the imported tables and the error text for a missing file.
 */
#include "host/app/module_loader.h"

#include <gtest/gtest.h>

#include "host/tables/table_server.h"
#include "platform/hostapi/host_types.h"
#include "tests/support/child_process.h"
#include "tests/support/memory_pdf_model.h"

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
  // Each case pairs the version offered with the one expected back: 0x30000 comes back as 0x20000,
  // so the entry answers with the lower of the offer and 0x20000.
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

// Runs the module's entry and setup against `server`.
ASBool SetUpModule(const PluginModule& module, TableServer& server, PISetupDataRec* setup) {
  auto plugInMain = reinterpret_cast<PlugInMainProcType>(module.Symbol(PLUGIN_MAIN_SYMBOL));
  ASUns32 accepted = 0;
  PISetupSDKProcType setupProc = nullptr;
  // The entry must succeed before setupProc is used, so a missing symbol or a zero answer returns
  // 0 here and the setup procedure is never called.
  if (plugInMain == nullptr || plugInMain(HOST_HANDSHAKE_V0200, &accepted, &setupProc) == 0) return 0;
  *setup = server.SetupData();
  // The setup gets the version the entry accepted, not the one offered, and its own verdict, 1 or
  // 0, is the result.
  return setupProc(accepted, setup);
}

TEST(PluginModuleTest, TheModuleImportsItsTablesFromTheHost) {
  std::string error;
  auto module = PluginModule::Load(PluginPath(), &error);
  ASSERT_NE(module, nullptr) << error;
  fixtures::MemoryPdfModel model;
  {
    TableServer server(model);
    PISetupDataRec setup{};
    EXPECT_EQ(SetUpModule(*module, server, &setup), 1);
    // Each request is recorded as a name and version pair in the order the module made it.
    ASSERT_EQ(server.Requests().size(), 16u);
    EXPECT_EQ(server.Requests().front(), (std::pair<std::string, ASUns32>{"AcroSupport", 0x60000}));
    EXPECT_EQ(server.Requests().back(), (std::pair<std::string, ASUns32>{"AcroColorHFT", 0x60000}));
    EXPECT_NE(setup.handshakeCallback, nullptr) << "the module offers its handshake";
  }
  {
    TableServer server(model);
    // Version 0 for PDMetadata plays a host without that table, and the module's setup declines
    // it.
    server.SetTableVersion(hostapi::TableId::kPDMetadata, 0);
    PISetupDataRec setup{};
    EXPECT_EQ(SetUpModule(*module, server, &setup), 0) << "a host without PDMetadata does not load it";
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
