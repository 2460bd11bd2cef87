// The plug-in's handshake, initialisation and menu command against the
// stand-in host's tables, with this test program set up as the module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/command.h"
#include "host/tables/menu_bar.h"
#include "platform/hostapi/host_calls.h"
#include "platform/hostapi/module_tables.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/plugin_menu.h"
#include "tests/support/host_session.h"
#include "tests/support/memory_pdf_model.h"

namespace plugin {
namespace {

// Each test gets its own in-memory model and host session, and the sandbox test hooks are reset
// first, so an earlier test's import state cannot leak into this one.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : session_(model_) { sandboxenv::test_hooks::Reset(); }

  host::TableServer& server() { return session_.server(); }
  host::MenuBar& menus() { return server().menus(); }

  // Puts the maker's submenu into "Extensions" as another plug-in of the
  // maker would have, holding items with `titles`.
  void AddMakerSubmenu(const std::vector<std::string>& titles) {
    // A second extension ID gives the submenu and its items another owner, so the owner checks
    // below can tell the items that were found from the ones the plug-in made.
    const ExtensionID other = server().NewExtension();
    AVMenu submenu = menus().NewMenu(kMakerItemTitle, kMakerMenuName, other);
    for (const std::string& title : titles) {
      menus().AddItem(submenu, menus().NewItem(title.c_str(), ("OTHER:" + title).c_str(), nullptr, other),
                      9999);
    }
    // Putting the maker's item into Extensions is what lets InstallMenu find the submenu instead
    // of creating it.
    AVMenu extensions = menus().AcquireMenuByName("Extensions");
    menus().AddItem(extensions, menus().NewItem(kMakerItemTitle, kMakerItemName, submenu, other), 9999);
  }

  // The lines of "Extensions" in the host's description of its menu bar.
  std::string Extensions() {
    // The slice runs from the Extensions heading through the newline before the Window heading,
    // counted by to - from + 1. It relies on Describe listing Window directly after Extensions.
    const std::string all = menus().Describe();
    const size_t from = all.find("Extensions\n");
    const size_t to = all.find("\nWindow\n");
    return all.substr(from, to - from + 1);
  }

  fixtures::MemoryPdfModel model_;
  fixtures::HostSession session_;
};

// Another maker's item is already in Extensions. The plug-in must add its maker item after it,
// holding a new submenu, and it must own both that item and the command's execute callback.
TEST_F(MenuTest, TheFirstPluginOfTheMakerCreatesTheSubmenu) {
  ASSERT_TRUE(session_.ready());
  menus().AddItem(menus().AcquireMenuByName("Extensions"),
                  menus().NewItem("Another Maker", "ANOTHER", nullptr, server().NewExtension()), 9999);
  EXPECT_TRUE(InstallMenu());
  EXPECT_EQ(Extensions(),
            "Extensions\n"
            "  Another Maker [ANOTHER]\n"
            "  Vantrel\n"
            "    Verilune... [VANT:Verilune]\n");
  const std::vector<AVMenuItem> commands = menus().FindItems(contract::kCommandName);
  ASSERT_EQ(commands.size(), 1u);
  ASSERT_NE(commands[0]->execute, nullptr);
  EXPECT_EQ(commands[0]->execute->owner, hostapi::Tables().extensionId);
  // The command is registered with no client data.
  EXPECT_EQ(commands[0]->clientData, nullptr);
  EXPECT_EQ(commands[0]->owner, hostapi::Tables().extensionId);
  EXPECT_EQ(menus().FindItems(kMakerItemName)[0]->owner, hostapi::Tables().extensionId);
  EXPECT_EQ(menus().AcquireMenuByName(kMakerMenuName)->title, "Vantrel");
}

TEST_F(MenuTest, TheCommandJoinsTheMakersSubmenuInAlphabeticalOrder) {
  struct Case {
    std::vector<std::string> present;
    int index;  // where "Verilune..." lands
  };
  // index is the slot in submenu->items where the command ends up. With Alpha and Zeta present it
  // lands between them, at 1. With Alpha and Beta it goes last, at 2. With an empty submenu it is
  // at 0.
  const Case cases[] = {
      {{"Alpha", "Zeta"}, 1}, {{"verilune..."}, 0},  // upper case sorts before lower case
      {{"Verilune..."}, 1},                          // an equal title keeps its place first
      {{"Alpha", "Beta"}, 2}, {{"Zeta"}, 0},        {{}, 0},
  };
  for (const Case& c : cases) {
    // Each case builds its own model and session, so the submenu holds only the titles of that
    // case.
    fixtures::MemoryPdfModel model;
    fixtures::HostSession session(model);
    host::MenuBar& bar = session.server().menus();
    const ExtensionID other = session.server().NewExtension();
    AVMenu submenu = bar.NewMenu(kMakerItemTitle, kMakerMenuName, other);
    for (const std::string& title : c.present) {
      bar.AddItem(submenu, bar.NewItem(title.c_str(), "OTHER", nullptr, other), 9999);
    }
    bar.AddItem(bar.AcquireMenuByName("Extensions"), bar.NewItem("Vantrel", "Vantrel", submenu, other), 9999);

    ASSERT_TRUE(InstallMenu()) << ::testing::PrintToString(c.present);
    // One more item than the case added shows the command was inserted exactly once.
    ASSERT_EQ(bar.ItemCount(submenu), static_cast<ASInt32>(c.present.size() + 1));
    const AVMenuItem placed = submenu->items[static_cast<size_t>(c.index)];
    EXPECT_EQ(bar.FindItems(contract::kCommandName), std::vector<AVMenuItem>{placed})
        << ::testing::PrintToString(c.present);
    // The maker's submenu was found, not made a second time.
    EXPECT_EQ(bar.FindItems(kMakerItemName).size(), 1u);
  }
}

TEST_F(MenuTest, ASecondCopyOfTheModuleFindsTheSubmenuAndGoesAfterTheFirst) {
  // Both calls succeed. The second finds the submenu made by the first and appends its own command
  // after the first one.
  ASSERT_TRUE(InstallMenu());
  ASSERT_TRUE(InstallMenu());
  EXPECT_EQ(Extensions(),
            "Extensions\n"
            "  Vantrel\n"
            "    Verilune... [VANT:Verilune]\n"
            "    Verilune... [VANT:Verilune]\n");
}

TEST_F(MenuTest, WithoutAPlaceForTheCommandNothingIsInstalled) {
  // This first call proves the host is complete, so each failure below comes from that case's
  // prepare step alone.
  EXPECT_TRUE(InstallMenu()) << "sanity: this host has every menu";

  struct Case {
    const char* what;
    void (*prepare)(host::TableServer&);
  };
  const Case cases[] = {
      {"no menu bar", [](host::TableServer& s) { s.SetMenubarPresent(false); }},
      {"no Tools", [](host::TableServer& s) { s.menus().RemoveTopMenu("Tools"); }},
      {"no Extensions", [](host::TableServer& s) { s.menus().RemoveTopMenu("Extensions"); }},
      {"the maker's item has no submenu",
       [](host::TableServer& s) {
         s.menus().AddItem(s.menus().AcquireMenuByName("Extensions"),
                           s.menus().NewItem("Vantrel", "Vantrel", nullptr, s.NewExtension()), 9999);
       }},
  };
  for (const Case& c : cases) {
    fixtures::MemoryPdfModel model;
    fixtures::HostSession session(model);
    c.prepare(session.server());
    EXPECT_FALSE(InstallMenu()) << c.what;
    EXPECT_TRUE(session.server().menus().FindItems(contract::kCommandName).empty()) << c.what;
    // The menu bar carries no trace of the title either, so a failed install leaves nothing half
    // added.
    EXPECT_EQ(session.server().menus().Describe().find("Verilune"), std::string::npos) << c.what;
  }
}

// Calling the four callbacks in host order: the export and import steps leave the menus alone,
// init installs the command, and unload keeps it. A version other than HOST_HANDSHAKE_V0200, or a
// null record, is refused with 0.
TEST_F(MenuTest, HandshakeNamesTheExtensionAndRegistersFourCallbacks) {
  PIHandshakeDataRec data{};
  data.handshakeVersion = HOST_HANDSHAKE_V0200;
  ASSERT_EQ(Handshake(HOST_HANDSHAKE_V0200, &data), 1);
  EXPECT_EQ(data.extensionName, ASAtomFromString("VANT_Verilune"));
  const ExtensionID self = hostapi::Tables().extensionId;
  for (ASCallback callback : {data.exportHFTsCallback, data.importReplaceAndRegisterCallback,
                              data.initCallback, data.unloadCallback}) {
    ASSERT_NE(server().CallbackProc(callback), nullptr);
    EXPECT_EQ(server().CallbackOwner(callback), self);
  }
  auto call = [&](ASCallback callback) {
    // The host keeps the callbacks as handles. CallbackProc returns the function behind a handle,
    // and it is called here with no arguments.
    return reinterpret_cast<ASBool (*)()>(server().CallbackProc(callback))();
  };
  EXPECT_EQ(call(data.exportHFTsCallback), 1);
  EXPECT_EQ(call(data.importReplaceAndRegisterCallback), 1);
  EXPECT_TRUE(menus().FindItems(contract::kCommandName).empty());
  EXPECT_EQ(call(data.initCallback), 1);
  EXPECT_EQ(menus().FindItems(contract::kCommandName).size(), 1u);
  EXPECT_TRUE(sandboxenv::HftImported()) << "initialisation imports the sandbox table first";
  EXPECT_EQ(call(data.unloadCallback), 1);
  EXPECT_EQ(menus().FindItems(contract::kCommandName).size(), 1u) << "unload leaves the command in place";

  EXPECT_EQ(Handshake(0x10000, &data), 0);
  EXPECT_EQ(Handshake(HOST_HANDSHAKE_V0200, nullptr), 0);
}

// Init imports the sandbox table before it tries the menu, so the import is seen even though the
// command has no place and Init answers 0.
TEST_F(MenuTest, InitialisationFailsWhenTheCommandHasNoPlace) {
  menus().RemoveTopMenu("Extensions");
  EXPECT_EQ(Init(), 0);
  EXPECT_TRUE(sandboxenv::HftImported());
}

// Reports a general error through the out parameter and returns no menu bar.
AVMenubar FailingGetMenubar(ASErrorCode* error) {
  *error = kASErrGeneral;
  return nullptr;
}

// The AcroView table is swapped for one whose menu-bar getter fails, Init is called, and the real
// table is put back. EXPECT rather than ASSERT lets the restore always run, so later host calls
// reach the real table.
TEST_F(MenuTest, AHostErrorDuringInitialisationIsContained) {
  AcroViewHFTRec failing{};
  // failing{} leaves every entry except the menu-bar getter null, and the header carries the
  // record's size.
  failing.header = {0x60000, sizeof(AcroViewHFTRec)};
  failing.AVAppGetMenubar = &FailingGetMenubar;
  HFT& acroView = hostapi::Tables().tables[hostapi::Index(hostapi::TableId::kAcroView)];
  const HFT real = acroView;
  acroView = &failing.header;
  EXPECT_EQ(Init(), 0);
  acroView = real;
  EXPECT_TRUE(menus().FindItems(contract::kCommandName).empty());
}

}  // namespace
}  // namespace plugin
