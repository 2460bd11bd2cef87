// The host loading the real plug-in module from a plug-ins folder.
#include "host/app/plugin_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/child_process.h"
#include "tests/support/memory_pdf_model.h"
#include "tests/support/scoped_temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class PluginHostTest : public ::testing::Test {
 protected:
  // The plug-ins folder is made before each test so Install and LoadFolder find it; server_ is
  // declared after model_ because it is built from the model.
  PluginHostTest() : server_(model_) { fs::create_directories(folder()); }

  fs::path folder() const { return temp_.path() / "plug_ins"; }

  // The module as built, copied into the plug-ins folder under `name`.
  void Install(const std::string& name) {
    fs::copy_file(testing_support::ExecutableDir() / "VANTVerilune.api", folder() / name);
  }

  // Cuts the menu description from the Extensions heading up to and including the newline before
  // the Window heading, so tests compare only that menu's lines.
  std::string Extensions() {
    const std::string all = server_.menus().Describe();
    const size_t from = all.find("Extensions\n");
    return all.substr(from, all.find("\nWindow\n") - from + 1);
  }

  testing_support::ScopedTempFolder temp_;
  fixtures::MemoryPdfModel model_;
  TableServer server_;
};

TEST_F(PluginHostTest, LoadsAndInitialisesTheModule) {
  Install("VANTVerilune.api");
  // A file without the module suffix lies beside the module; the expectations below show it is
  // neither loaded nor reported as a problem.
  std::ofstream(folder() / "readme.txt") << "not a module";
  std::vector<std::string> problems;
  {
    PluginHost host(server_);
    ASSERT_TRUE(host.LoadFolder(folder(), &problems));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    ASSERT_EQ(host.plugins().size(), 1u);
    EXPECT_TRUE(host.plugins()[0].initialised);
    EXPECT_NE(host.plugins()[0].handshake.extensionName, ASAtomNull);
    EXPECT_EQ(Extensions(),
              "Extensions\n"
              "  Vantrel\n"
              "    Verilune... [VANT:Verilune]\n");
  }
  // Checked after the host's scope has ended: every object the module created on the server must
  // have been released by then.
  EXPECT_EQ(server_.LiveObjects(), 0u);
}

TEST_F(PluginHostTest, ACopyUnderASecondNameIsASecondPlugin) {
  Install("VANTVerilune.api");
  Install("VANTVerilune-copy.api");
  std::vector<std::string> problems;
  PluginHost host(server_);
  ASSERT_TRUE(host.LoadFolder(folder(), &problems));
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  ASSERT_EQ(host.plugins().size(), 2u);
  // The copy is first; its name orders before the other byte by byte, since '-' comes before '.'.
  EXPECT_EQ(host.plugins()[0].file.filename(), "VANTVerilune-copy.api");
  EXPECT_NE(host.plugins()[0].extension, host.plugins()[1].extension);
  // One maker's submenu, shared; each copy's command owned by its own extension.
  EXPECT_EQ(Extensions(),
            "Extensions\n"
            "  Vantrel\n"
            "    Verilune... [VANT:Verilune]\n"
            "    Verilune... [VANT:Verilune]\n");
  const std::vector<AVMenuItem> commands = server_.menus().FindItems("VANT:Verilune");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0]->owner, host.plugins()[0].extension);
  EXPECT_EQ(commands[1]->owner, host.plugins()[1].extension);
  // The two files are byte for byte the same, but each module is loaded on its own, so the command
  // procedures are at different addresses.
  EXPECT_NE(commands[0]->execute->proc, commands[1]->execute->proc) << "two modules, two copies of the code";
}

TEST_F(PluginHostTest, ARefusedOrBrokenModuleIsNamedAndSkipped) {
  struct Case {
    const char* what;
    void (*prepare)(TableServer&, PluginHost&);
    const char* expected;
  };
  // Each case spoils one thing the module relies on before loading, with a fresh model, server and
  // host so no case leaks into the next; all cases share the one installed module.
  const Case cases[] = {
      {"a host without PDMetadata 6.0",
       [](TableServer& s, PluginHost&) { s.SetTableVersion(hostapi::TableId::kPDMetadata, 0x50000); },
       "VANTVerilune.api: refused: its setup declined this host"},
      {"a host offering handshake 1.0", [](TableServer&, PluginHost& h) { h.SetHandshakeVersion(0x10000); },
       "VANTVerilune.api: refused: its setup declined this host"},
      {"a host without Extensions",
       [](TableServer& s, PluginHost&) { s.menus().RemoveTopMenu("Extensions"); },
       "VANTVerilune.api: failed to initialise"},
  };
  Install("VANTVerilune.api");
  for (const Case& c : cases) {
    fixtures::MemoryPdfModel model;
    TableServer server(model);
    PluginHost host(server);
    c.prepare(server, host);
    std::vector<std::string> problems;
    // LoadFolder still reports success when its only module is turned down; the refusal shows up
    // only as a single problem line.
    ASSERT_TRUE(host.LoadFolder(folder(), &problems)) << c.what;
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.what << ": " << problems[0];
    // A refused or failed module leaves no menu command behind.
    EXPECT_TRUE(server.menus().FindItems("VANT:Verilune").empty()) << c.what;
  }
}

TEST_F(PluginHostTest, FilesThatAreNoModulesAreReported) {
  std::ofstream(folder() / "Broken.api") << "this is no shared library";
  // A working program that is no plug-in, copied under the module suffix: unlike Broken.api it is
  // a real binary, and its problem line is checked only for its file name.
  fs::copy_file(testing_support::ProgramPath("VantrelBroker"), folder() / "NoEntry.api");
  std::vector<std::string> problems;
  PluginHost host(server_);
  ASSERT_TRUE(host.LoadFolder(folder(), &problems));
  EXPECT_TRUE(host.plugins().empty());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Broken.api: cannot be loaded: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("NoEntry.api: "), std::string::npos) << problems[1];

  problems.clear();
  // Unlike a bad module, a folder that cannot be listed makes LoadFolder return false, with one
  // problem naming it.
  EXPECT_FALSE(host.LoadFolder(folder() / "missing", &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("cannot list the plug-ins folder"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace host
