// A program started from a folder someone else controls loads no library from
// that folder: every library the program, its plug-in and its windowing
// library ask for is planted there under its own name, and a run must neither
// load one nor stumble on one. Build trees are the easy case to get wrong: a
// search path with an empty entry means the current folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/host/installed_verilune.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

const char* const kAskedFor[] = {
    "libc.so.6",       "libm.so.6",     "libgcc_s.so.1",   "libstdc++.so.6",
    "libz.so.1",       "libjpeg.so.62", "libseccomp.so.2", "libsqlite3.so.0",
    "libVantrelUI.so", "libasan.so.8",  "libubsan.so.1",
};

struct Started {
  int status = -1;
  std::string out;
};

// Runs `program` on `args` from `folder`, its output to a file there.
Started RunFrom(const fs::path& folder, const fs::path& program, const std::vector<std::string>& args) {
  const fs::path outFile = folder / "output";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(120);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(121);
  }
  Started started;
  if (pid < 0 || waitpid(pid, &started.status, 0) != pid) return started;
  started.out = e2e::ReadFile(outFile);
  return started;
}

TEST(PlantedLibraryTest, NoProgramLoadsALibraryFromTheFolderItStartsIn) {
  e2e::InstalledVerilune setting;  // its own registry store and temporary folder
  const fs::path planted = setting.scratch() / "planted";
  fs::create_directories(planted);
  for (const char* name : kAskedFor) fs::copy_file(VERILUNE_PLANTED_LIBRARY, planted / name);
  const std::string pdf = (e2e::InstalledSamples() / "accessible" / "pdfua-1.pdf").string();

  struct Case {
    const char* where;
    fs::path program;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"build tree, --version", testing_support::ProgramPath("verilune"), {"--version"}},
      {"build tree, a PDF", testing_support::ProgramPath("verilune"), {pdf}},
      {"installed, a PDF", e2e::InstalledProgram(), {pdf}},
      {"installed, protected mode", e2e::InstalledProgram(), {"--protected-mode", pdf}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const Started run = RunFrom(planted, c.program, c.args);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << "\n" << run.out;
    EXPECT_FALSE(fs::exists(planted / "planted-library-ran")) << run.out;
    fs::remove(planted / "planted-library-ran");
  }
}

}  // namespace
