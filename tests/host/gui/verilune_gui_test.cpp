// `verilune --gui` as a program: its real windows found and worked from
// outside with xdotool, as a person at the keyboard would.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/gui/dialog_units.h"
#include "tests/host/mapped_libraries_posix.h"
#include "tests/support/captured_run.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace host::gui {
namespace {

namespace fs = std::filesystem;
using testing_support::CapturedRun;
using testing_support::RunCaptured;

// Drives the real program from outside: every xdotool call runs as a child process whose working
// folder is the temp folder.
class VeriluneGuiTest : public ::testing::Test {
 protected:
  // Running through timeout with a 60-second limit returns xdotool's own exit code, or 124 if the
  // limit is hit.
  CapturedRun Xdotool(std::vector<std::string> args) {
    // A window that never comes must not hang the run.
    args.insert(args.begin(), {"60", "xdotool"});
    return RunCaptured("/usr/bin/timeout", args, temp_.path());
  }

  // The window titled exactly `title` once it is shown; empty when none came.
  std::string WaitForWindow(const std::string& title) {
    // --sync makes xdotool wait until a match is shown. The ^ and $ anchors keep "Verilune" from
    // also matching "Verilune Host". Only the first window id is returned.
    const CapturedRun run = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    std::istringstream lines(run.out);
    std::string window;
    std::getline(lines, window);
    return window;
  }

  // True once no window titled `title` is shown.
  bool WaitUntilGone(const std::string& title) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Each poll is a fresh search without --sync; xdotool exits 1 when nothing matches, which ends
    // the wait. After 60 seconds the method gives up and returns false.
    while (elapsed.elapsed() < 60'000) {
      if (Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}).exitCode == 1) return true;
    }
    return false;
  }

  int Key(const std::string& window, const std::string& key) {
    // Focusing with --sync before the key makes the keystroke reach this window and not whichever
    // window had focus.
    return Xdotool({"windowfocus", "--sync", window, "key", key}).exitCode;
  }

  testing_support::ScopedTempFolder temp_;
  testing_support::RegistrySandbox registry_;
};

TEST_F(VeriluneGuiTest, ShowsTheDialogOverItsWindowWithThePathPreselectedAndQuitsFromTheKeyboard) {
  const std::string folder = fs::path(VERILUNE_SAMPLES_DIR).lexically_normal().string();
  testing_support::ChildProcess program;
  // The arguments are one string, starting with a space, that follows the program path. Stderr
  // goes to a file that failed checks print.
  ASSERT_TRUE(program.Start(testing_support::ProgramPath("verilune"), " --gui --recursive " + folder,
                            temp_.path() / "stderr.txt"));

  const std::string dialog = WaitForWindow("Verilune");
  ASSERT_FALSE(dialog.empty()) << testing_support::ReadFile(temp_.path() / "stderr.txt");
  // The template's 340 x 235 dialog units in the desktop font at 8 points.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  const QFontMetrics metrics(font);
  // The base units come from the width of the base-unit alphabet and the line height, so the
  // expected pixel size follows the desktop font. The check below needs the program to size its
  // dialog the same way, exactly.
  const BaseUnits units =
      BaseUnitsOf(metrics.horizontalAdvance(QString::fromLatin1(kBaseUnitAlphabet)), metrics.height());
  const PixelRect size = ToPixels(0, 0, 340, 235, units);
  const CapturedRun geometry = Xdotool({"getwindowgeometry", dialog});
  EXPECT_NE(geometry.out.find("Geometry: " + std::to_string(size.width) + "x" + std::to_string(size.height)),
            std::string::npos)
      << geometry.out;

  // Enter presses Export/Check: with the folder preselected the run asks
  // for its report at once, where an empty source would have been refused.
  ASSERT_EQ(Key(dialog, "Return"), 0);
  const std::string saveAs = WaitForWindow("Save As");
  ASSERT_FALSE(saveAs.empty()) << "the folder was not preselected";
  // The picker must be gone before the next key, or the Escape on the next line would reach the
  // picker and not the dialog.
  ASSERT_EQ(Key(saveAs, "Escape"), 0);
  ASSERT_TRUE(WaitUntilGone("Save As"));

  ASSERT_EQ(Key(dialog, "Escape"), 0);
  // Closing the dialog leaves the host window open; ctrl+q there ends the program, which must then
  // exit 0.
  ASSERT_TRUE(WaitUntilGone("Verilune")) << "Escape ends the dialog";
  const std::string host = WaitForWindow("Verilune Host");
  ASSERT_FALSE(host.empty()) << "the host window stays";
  ASSERT_EQ(Key(host, "ctrl+q"), 0);
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0)
      << testing_support::ReadFile(temp_.path() / "stderr.txt");
}

TEST_F(VeriluneGuiTest, TheWindowReturnsWhereThePersonLeftItAtTheNextStart) {
  // The lambda uses EXPECT, not ASSERT, because gtest's ASSERT can only return from a function
  // returning void, and this one returns the host window's id.
  auto start = [&](testing_support::ChildProcess& program) {
    EXPECT_TRUE(
        program.Start(testing_support::ProgramPath("verilune"), " --gui", temp_.path() / "stderr.txt"));
    const std::string dialog = WaitForWindow("Verilune");
    EXPECT_FALSE(dialog.empty()) << testing_support::ReadFile(temp_.path() / "stderr.txt");
    EXPECT_EQ(Key(dialog, "Escape"), 0);
    EXPECT_TRUE(WaitUntilGone("Verilune"));
    return WaitForWindow("Verilune Host");
  };
  {
    // The first run is scoped so that its process has exited, and its place is stored, before the
    // second start.
    testing_support::ChildProcess program;
    const std::string host = start(program);
    ASSERT_FALSE(host.empty());
    ASSERT_EQ(Xdotool({"windowsize", "--sync", host, "700", "450"}).exitCode, 0);
    ASSERT_EQ(Xdotool({"windowmove", "--sync", host, "150", "120"}).exitCode, 0);
    // Quitting with ctrl+q after the resize and move is what lets the next start find 150,120 and
    // 700x450.
    ASSERT_EQ(Key(host, "ctrl+q"), 0);
    ASSERT_EQ(program.Wait(std::chrono::seconds(60)), 0)
        << testing_support::ReadFile(temp_.path() / "stderr.txt");
  }
  testing_support::ChildProcess program;
  const std::string host = start(program);
  ASSERT_FALSE(host.empty());
  const CapturedRun geometry = Xdotool({"getwindowgeometry", host});
  EXPECT_NE(geometry.out.find("Position: 150,120"), std::string::npos) << geometry.out;
  EXPECT_NE(geometry.out.find("Geometry: 700x450"), std::string::npos) << geometry.out;
  ASSERT_EQ(Key(host, "ctrl+q"), 0);
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0)
      << testing_support::ReadFile(temp_.path() / "stderr.txt");
}

// The command line maps no Qt library (VeriluneLeanTest); the window's module,
// loaded for --gui alone, brings Qt in and the window works as before.
TEST_F(VeriluneGuiTest, TheWindowComesFromItsOwnModuleWithQt) {
  const fs::path maps = temp_.path() / "maps.txt";
  testing_support::ChildProcess program;
  {
    // The probe exists only while the program starts; after the program exits, MappedFiles reads
    // the recorded list from maps.
    const e2e::MapsProbe probe(maps);
    ASSERT_TRUE(
        program.Start(testing_support::ProgramPath("verilune"), " --gui", temp_.path() / "stderr.txt"));
  }
  const std::string dialog = WaitForWindow("Verilune");
  ASSERT_FALSE(dialog.empty()) << testing_support::ReadFile(temp_.path() / "stderr.txt");
  ASSERT_EQ(Key(dialog, "Escape"), 0);
  ASSERT_TRUE(WaitUntilGone("Verilune"));
  const std::string host = WaitForWindow("Verilune Host");
  ASSERT_FALSE(host.empty());
  ASSERT_EQ(Key(host, "ctrl+q"), 0);
  ASSERT_EQ(program.Wait(std::chrono::seconds(60)), 0)
      << testing_support::ReadFile(temp_.path() / "stderr.txt");

  const std::set<std::string> mapped = e2e::MappedFiles(maps);
  std::string listed;
  for (const std::string& file : mapped) listed += file + "\n";
  EXPECT_TRUE(mapped.contains("libverilune-window.so")) << listed;
  EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(), [](const std::string& file) {
    // The prefix test accepts the library whatever version suffix follows ".so".
    return file.starts_with("libQt6Widgets.so");
  })) << listed;
  EXPECT_TRUE(mapped.contains("VANTVerilune.api")) << listed;
}

TEST_F(VeriluneGuiTest, RefusesWithoutADisplayAndUnderProtectedMode) {
  const fs::path verilune = testing_support::ProgramPath("verilune");
  // --protected-mode is refused with exit code 2 even while a display is set.
  const CapturedRun confined = RunCaptured(verilune, {"--gui", "--protected-mode"}, temp_.path());
  EXPECT_EQ(confined.exitCode, 2);
  EXPECT_NE(confined.err.find("--gui does not run with --protected-mode"), std::string::npos) << confined.err;

  const std::string display = std::getenv("DISPLAY");
  unsetenv("DISPLAY");
  const CapturedRun headless = RunCaptured(verilune, {"--gui"}, temp_.path());
  // DISPLAY is put back at once, so later steps and tests still have a display.
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(headless.exitCode, 2);
  EXPECT_NE(headless.err.find("--gui needs a display: no display: DISPLAY is not set"), std::string::npos)
      << headless.err;

  setenv("DISPLAY", ":31999", 1);  // no server there
  const CapturedRun unreachable = RunCaptured(verilune, {"--gui"}, temp_.path());
  // DISPLAY is restored again after pointing it at the display with no server.
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(unreachable.exitCode, 2);
  EXPECT_NE(unreachable.err.find("cannot connect to the display ':31999'"), std::string::npos)
      << unreachable.err;
}

}  // namespace
}  // namespace host::gui
