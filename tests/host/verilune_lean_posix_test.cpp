// The command line without the window: the installed `verilune` neither
// needs nor maps a Qt library, for --version as for a run, and --gui says
// plainly when the window's module is missing or cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/host/installed_verilune.h"
#include "tests/host/mapped_libraries_posix.h"
#include "tests/support/captured_run.h"

namespace e2e {
namespace {

// The window module's file name, both in the install's plug-ins folder and under lib/verilune of a
// copied install.
constexpr char kWindowModule[] = "libverilune-window.so";

// One name per line, so a failing check prints the whole mapped set readably.
std::string Joined(const std::set<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += file + "\n";
  return text;
}

// Returns the first PDF found anywhere under the installed samples, or an empty path when there is
// none; the run test asserts it is not empty.
fs::path FirstSample() {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(InstalledSamples())) {
    if (entry.path().extension() == ".pdf") return entry.path();
  }
  return {};
}

TEST(VeriluneLeanTest, TheProgramNeedsNoQtLibraryWhileTheWindowModuleDoes) {
  InstalledVerilune verilune;
  // ldd lists every shared library a binary needs, directly or through others, so its output is
  // searched by name.
  const auto needs = [&](const fs::path& binary) {
    return testing_support::RunCaptured("/usr/bin/ldd", {binary.string()}, verilune.scratch());
  };
  const testing_support::CapturedRun program = needs(InstalledProgram());
  ASSERT_EQ(program.exitCode, 0) << program.err;
  EXPECT_NE(program.out.find("libVantrelUI.so"), std::string::npos) << program.out;
  // No Qt library may appear anywhere in the program's dependency chain.
  EXPECT_EQ(program.out.find("libQt"), std::string::npos) << program.out;

  const testing_support::CapturedRun window = needs(InstalledPluginsFolder() / kWindowModule);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_NE(window.out.find("libQt6Widgets"), std::string::npos) << window.out;
  // Every library the window module needs must resolve in the install.
  EXPECT_EQ(window.out.find("not found"), std::string::npos) << window.out;
}

TEST(VeriluneLeanTest, VersionAndARunMapNoQtLibrary) {
  InstalledVerilune verilune;
  const fs::path maps = verilune.scratch() / "maps.txt";
  // The MapsProbe lives only for the one run, and MappedFiles reads the maps file afterwards.
  const auto probed = [&](const std::vector<std::string>& args) {
    const MapsProbe probe(maps);
    return verilune.Run(args);
  };

  const testing_support::CapturedRun version = probed({"--version"});
  ASSERT_EQ(version.exitCode, 0) << version.err;
  const std::set<std::string> versionMaps = MappedFiles(maps);
  ASSERT_TRUE(versionMaps.contains("verilune")) << Joined(versionMaps);
  EXPECT_FALSE(HoldsQt(versionMaps)) << Joined(versionMaps);

  const fs::path sample = FirstSample();
  ASSERT_FALSE(sample.empty());
  const testing_support::CapturedRun run = probed({sample.string()});
  // Status 0 or 1 is accepted: the sample may fail a check, but the run must still report on it.
  ASSERT_LE(run.exitCode, 1) << run.err;
  ASSERT_NE(run.out.find("Tagged"), std::string::npos) << run.out << run.err;
  const std::set<std::string> runMaps = MappedFiles(maps);
  // Taken after the plug-in had loaded and checked the file.
  ASSERT_TRUE(runMaps.contains("VANTVerilune.api")) << Joined(runMaps);
  EXPECT_FALSE(HoldsQt(runMaps)) << Joined(runMaps);
  // A plain run must not load the window module either.
  EXPECT_FALSE(runMaps.contains(kWindowModule)) << Joined(runMaps);
}

TEST(VeriluneLeanTest, GuiWithoutAWorkingWindowModuleSaysSoAndFails) {
  InstalledVerilune verilune;
  // A copy of the install, the command line's part alone.
  const fs::path prefix = verilune.scratch() / "install";
  // Copying the install lets the module be removed and replaced without touching the real one.
  fs::copy(InstallPrefix(), prefix, fs::copy_options::recursive);
  const fs::path module = prefix / "lib" / "verilune" / kWindowModule;
  ASSERT_TRUE(fs::remove(module));
  const fs::path program = prefix / "bin" / "verilune";

  const testing_support::CapturedRun missing =
      testing_support::RunCaptured(program, {"--gui", FirstSample().string()}, verilune.scratch());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "");
  // A missing module is a usage error that names the exact path where the module was expected.
  EXPECT_EQ(missing.err, "verilune: --gui needs the desktop window, which is not installed: no '" +
                             module.string() + "' (on Debian it comes with the package verilune-gui)\n");

  // The one from the product's folder only: a module in the plug-ins folder
  // named by the user is never loaded for it.
  const fs::path plugins = verilune.PluginsFolderWith({"VANTVerilune.api"});
  // A working window module placed in the named plug-ins folder must be ignored, so the error
  // still names the install's path.
  fs::copy_file(InstalledPluginsFolder() / kWindowModule, plugins / kWindowModule);
  const testing_support::CapturedRun elsewhere =
      testing_support::RunCaptured(program, {"--gui", "--plugins", plugins.string()}, verilune.scratch());
  EXPECT_EQ(elsewhere.exitCode, 2);
  EXPECT_NE(elsewhere.err.find("which is not installed: no '" + module.string() + "'"), std::string::npos)
      << elsewhere.err;

  // A file that is not a shared library fails at load time. rfind at 0 checks only the prefix,
  // because the loader's reason varies.
  std::ofstream(module) << "not a module";
  const testing_support::CapturedRun broken =
      testing_support::RunCaptured(program, {"--gui"}, verilune.scratch());
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_EQ(broken.err.rfind("verilune: cannot load the desktop window '" + module.string() + "': ", 0), 0)
      << broken.err;

  // A library, but not the window.
  fs::copy_file(prefix / "lib" / "verilune" / "libVantrelUI.so", module,
                fs::copy_options::overwrite_existing);
  // libVantrelUI.so loads but has no VeriluneWindowMain, so the failure comes from the missing
  // entry point rather than from loading.
  const testing_support::CapturedRun other =
      testing_support::RunCaptured(program, {"--gui"}, verilune.scratch());
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_EQ(other.err,
            "verilune: '" + module.string() + "' is not the desktop window: it has no VeriluneWindowMain\n");
}

}  // namespace
}  // namespace e2e
