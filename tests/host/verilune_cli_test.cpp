// The installed `verilune` as a user runs it: usage, the plug-in's validation
// messages, exit statuses, and how the host deals with its plug-ins.
#include <gtest/gtest.h>

#include <fstream>

#include "host/cli/cli_options.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"

namespace e2e {
namespace {

class VeriluneCliTest : public ::testing::Test {
 protected:
  // Gives each test Run for the installed program and a scratch() folder for its files.
  InstalledVerilune verilune_;
};

TEST_F(VeriluneCliTest, HelpVersionAndUsageErrors) {
  testing_support::CapturedRun run = verilune_.Run({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // --help writes exactly the text host::Usage() builds, on standard output, with nothing on
  // standard error.
  EXPECT_EQ(run.out, host::Usage());
  EXPECT_EQ(run.err, "");

  run = verilune_.Run({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "verilune 1.1.0\n");

  // Named by the cases below; every usage error must leave this file uncreated.
  const fs::path report = verilune_.scratch() / "r.csv";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Every case is refused before any work is done: exit status 2, nothing on standard output, and
  // one message followed by the help hint on standard error.
  const Case cases[] = {
      {{"--bogus"}, "verilune: unknown option '--bogus'\nTry 'verilune --help'.\n"},
      {{"--csv"}, "verilune: option '--csv' needs a value\nTry 'verilune --help'.\n"},
      {{"--file", "a.pdf", "--folder", "b"},
       "verilune: several sources go into one report: name it with --csv, --json or --html\nTry 'verilune "
       "--help'.\n"},
      {{"--folder", (verilune_.scratch() / "missing").string()},
       "verilune: no such folder: '" + (verilune_.scratch() / "missing").string() +
           "'\nTry 'verilune --help'.\n"},
      {{"--file", verilune_.scratch().string()},
       "verilune: --file wants a PDF file, but '" + verilune_.scratch().string() +
           "' is a folder (use --folder)\nTry 'verilune --help'.\n"},
      // A mistyped PATH is not taken for a file that did not open.
      {{(verilune_.scratch() / "typo").string(), "-r", "--csv", report.string()},
       "verilune: no such file or folder: '" + (verilune_.scratch() / "typo").string() +
           "'\nTry 'verilune --help'.\n"},
      // Two reports in one file would leave a mix of both.
      {{verilune_.scratch().string(), "--csv", report.string(), "--html", report.string()},
       "verilune: the HTML report '" + report.string() + "' and the report '" + report.string() +
           "' are one file; name a file for each\nTry 'verilune --help'.\n"},
  };
  for (const Case& c : cases) {
    run = verilune_.Run(c.args);
    // Each expectation is labelled with the first argument, so a failing case can be told apart.
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
    EXPECT_FALSE(fs::exists(report)) << c.args[0];
  }
}

// With no source given and none remembered there is nothing to rerun: the
// usage, and nothing is run or saved.
TEST_F(VeriluneCliTest, FirstUseWithoutASourcePrintsTheUsage) {
  // Under Wine every test shares one registry: forget what another left.
  testing_support::RemoveRawTree(0, u"Software\\Vantrel\\VANTVerilune.INI");
  const fs::path report = verilune_.scratch() / "r.csv";
  // With no arguments at all, and with only a report named, there is no source to check, so the
  // usage goes to standard error.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--csv", report.string()}}) {
    const testing_support::CapturedRun run = verilune_.Run(args);
    EXPECT_EQ(run.exitCode, 2) << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, host::Usage());
    EXPECT_FALSE(fs::exists(report));
  }
}

// A remembered folder that is gone by the rerun: the plug-in says so before
// asking for the report, and that is a usage error.
TEST_F(VeriluneCliTest, ARememberedFolderThatIsGoneIsTold) {
  const fs::path folder = verilune_.scratch() / "gone";
  fs::create_directories(folder);
  const fs::path report = verilune_.scratch() / "r.csv";
  // Nothing to check in it yet: only remembered.
  ASSERT_EQ(verilune_.Run({folder.string(), "--csv", report.string()}).exitCode, 4);
  // Removing the folder and the first run's report leaves the rerun with a remembered source that
  // no longer exists and no report file.
  fs::remove(folder);
  fs::remove(report);
  // Only --csv is given, so the source comes from what the first run remembered.
  const testing_support::CapturedRun run = verilune_.Run({"--csv", report.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // The host first names the remembered folder and its without-subfolders setting, then prints the
  // plug-in's own message.
  EXPECT_EQ(run.err, "verilune: rerunning folder '" + folder.string() +
                         "' without subfolders\nThe folder does not exist:\n" + folder.string() + "\n");
  EXPECT_FALSE(fs::exists(report));
}

TEST_F(VeriluneCliTest, ThePluginsValidationMessagesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  // An empty path reaches the plug-in. Its message is printed bare, without the verilune prefix or
  // the help hint, yet the exit status is still 2.
  const Case cases[] = {
      {{"--file", ""}, "Please select a PDF file.\n"},
      {{"--folder", ""}, "Please select a folder.\n"},
  };
  for (const Case& c : cases) {
    const testing_support::CapturedRun run = verilune_.Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.err;
    EXPECT_EQ(run.out, "") << c.err;
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(VeriluneCliTest, AMissingFileIsTheFailureThePluginReports) {
  const std::string missing = (verilune_.scratch() / "missing.pdf").string();
  const testing_support::CapturedRun run = verilune_.Run({"--file", missing});
  // A file that cannot be opened is a run failure (1), not a usage error. The host's reason is
  // printed first, then the plug-in's message.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "verilune: cannot open '" + missing +
                         "': no such file, or it cannot be read\nFailed to open or process the PDF.\n");
}

TEST_F(VeriluneCliTest, AFolderRunWithoutACsvFileIsAUsageError) {
  const fs::path empty = verilune_.scratch() / "empty";
  fs::create_directories(empty);
  // An empty folder with no --csv is refused, because a folder run needs a report file.
  const testing_support::CapturedRun run = verilune_.Run({"--folder", empty.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "verilune: this run writes a CSV report: name it with --csv FILE\nTry 'verilune --help'.\n");
}

TEST_F(VeriluneCliTest, AnUncreatableCsvFileIsAFailure) {
  const fs::path empty = verilune_.scratch() / "empty";
  fs::create_directories(empty);
  // The parent folder is never created, so creating the report must fail.
  const std::string csv = (verilune_.scratch() / "no-such-folder" / "r.csv").string();
  const testing_support::CapturedRun run = verilune_.Run({"--folder", empty.string(), "--csv", csv});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  // The plug-in's message, then the system's reason.
  const std::string message = "The CSV file could not be created:\n" + csv +
                              "\nIt may be open in another application (e.g. Excel).\n";
  // The error is checked in three parts because the system's reason varies. Only its presence is
  // required: at least two characters after the prefix.
  EXPECT_EQ(run.err.substr(0, message.size()), message);
  const std::string reason = "verilune: cannot create '" + csv + "': ";
  EXPECT_EQ(run.err.substr(message.size(), reason.size()), reason) << run.err;
  EXPECT_GT(run.err.size(), message.size() + reason.size() + 1) << "a reason follows";
}

TEST_F(VeriluneCliTest, AHostWithoutPDMetadataSixRefusesTheModule) {
  // With this table setting the module's setup declines the host, so the module is refused and no
  // plug-in offers the command.
  testing_support::SetEnv("VERILUNE_HOST_TABLES", "PDMetadata=50000");
  const fs::path plugins = verilune_.PluginsFolderWith({"VANTVerilune.api"});
  const testing_support::CapturedRun run = verilune_.Run({"--plugins", plugins.string(), "--file", "x.pdf"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "verilune: " + (plugins / "VANTVerilune.api").string() +
                ": refused: its setup declined this host (handshake version or a required host function "
                "table missing or too old)\n"
                "verilune: no plug-in in '" +
                plugins.string() + "' offers the command Extensions > Vantrel > Verilune...\n");
}

TEST_F(VeriluneCliTest, ABrokenModuleIsNamedAndTheOthersStillRun) {
  const fs::path plugins = verilune_.PluginsFolderWith({"VANTVerilune.api"});
  // A file with the module's extension that is not a loadable module.
  std::ofstream(plugins / "Broken.api") << "not a module";
  // The empty --file proves the good module still ran: its validation message follows the load
  // error.
  const testing_support::CapturedRun run = verilune_.Run({"--plugins", plugins.string(), "--file", ""});
  EXPECT_EQ(run.exitCode, 2);
  // rfind at position 0 checks only that the error begins with this prefix, since the loader's
  // reason after it varies.
  EXPECT_EQ(run.err.rfind("verilune: " + (plugins / "Broken.api").string() + ": cannot be loaded: ", 0), 0u)
      << run.err;
  EXPECT_NE(run.err.find("\nPlease select a PDF file.\n"), std::string::npos) << run.err;
}

TEST_F(VeriluneCliTest, TheCommandJoinsTheMakersSubmenuBesideOtherPlugins) {
  struct Case {
    const char* neighbourItems;  // null: no other plug-in of the maker
    const char* submenu;         // the maker's submenu as the host shows it
  };
  // Items are listed by their text: uppercase 'V' sorts before lowercase 'v'. Two items with the
  // same text are both kept, in the order their plug-ins loaded, with the neighbour first.
  const Case cases[] = {
      {nullptr, "    Verilune... [VANT:Verilune]\n"},
      {"Alpha,Zeta",
       "    Alpha [NEIGHBOUR:Alpha]\n    Verilune... [VANT:Verilune]\n    Zeta [NEIGHBOUR:Zeta]\n"},
      {"verilune...", "    Verilune... [VANT:Verilune]\n    verilune... [NEIGHBOUR:verilune...]\n"},
      {"Verilune...", "    Verilune... [NEIGHBOUR:Verilune...]\n    Verilune... [VANT:Verilune]\n"},
  };
  const fs::path plugins = verilune_.PluginsFolderWith({"VANTVerilune.api"});
  for (const Case& c : cases) {
    // Removed on each round, so the case with no neighbour sees the module alone.
    fs::remove(plugins / "A-Neighbour.api");
    if (c.neighbourItems != nullptr) {
      // Loaded first: its file name sorts before the module's.
      fs::copy_file(testing_support::ExecutableDir() / "test-plugins" / "NeighbourPlugin.api",
                    plugins / "A-Neighbour.api");
      testing_support::SetEnv("VERILUNE_TEST_NEIGHBOUR_ITEMS", c.neighbourItems);
    }
    testing_support::CapturedRun run = verilune_.Run({"--plugins", plugins.string(), "--menus"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The maker's submenu must sit under Extensions and be followed directly by Window, so no
    // other item lands inside it.
    const std::string expected = std::string("Extensions\n  Vantrel\n") + c.submenu + "Window\n";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    // The listing must begin with the host's own menus, in this order.
    EXPECT_EQ(run.out.rfind("File\nEdit\nView\nTools\n", 0), 0u) << run.out;

    // The command itself works with the neighbour present.
    run = verilune_.Run({"--plugins", plugins.string(), "--file", ""});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Please select a PDF file.\n");
  }
  // Later tests must not inherit the neighbour's item list.
  testing_support::UnsetEnv("VERILUNE_TEST_NEIGHBOUR_ITEMS");
}

}  // namespace
}  // namespace e2e
