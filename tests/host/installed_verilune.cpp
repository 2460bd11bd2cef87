#include "tests/host/installed_verilune.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/console_line_end.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"

namespace e2e {

fs::path InstallPrefix() {
  return (testing_support::ExecutableDir() / ".." / "e2e-install").lexically_normal();
}

fs::path InstalledProgram() {
  return InstallPrefix() / "bin" / testing_support::ProgramPath("verilune").filename();
}

fs::path InstalledPluginsFolder() {
  return InstallPrefix() / "lib" / "verilune";
}

fs::path InstalledSamples() {
  return InstallPrefix() / "share" / "verilune" / "samples";
}

InstalledVerilune::InstalledVerilune() : captures_(temp_.path() / "captures") {
  fs::create_directories(captures_);
  testing_support::UnsetEnv("VANTREL_BROKER_PIPE");
  testing_support::UnsetEnv("VANTREL_INTEGRITY_RID");
  testing_support::UnsetEnv("VERILUNE_PLUGINS_DIR");
  testing_support::UnsetEnv("VERILUNE_HOST_TABLES");
}

InstalledVerilune::~InstalledVerilune() {
  testing_support::UnsetEnv("VERILUNE_HOST_TABLES");
}

namespace {

// The texts as written, with every line end as the platform's programs print
// it, are checked here once; the tests then compare them with plain '\n'.
std::string PlainLineEnds(const std::string& printed, const char* what) {
  const std::string lineEnd = ConsoleLineEnd();
  std::string plain;
  size_t begin = 0;
  for (size_t at = printed.find(lineEnd); at != std::string::npos; at = printed.find(lineEnd, begin)) {
    plain.append(printed, begin, at - begin).push_back('\n');
    begin = at + lineEnd.size();
  }
  plain.append(printed, begin);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), std::count(printed.begin(), printed.end(), '\n'))
      << what << " has a line end other than the platform's: " << printed;
  EXPECT_EQ(plain.find('\r'), std::string::npos) << what << " has a stray CR: " << printed;
  return plain;
}

}  // namespace

testing_support::CapturedRun InstalledVerilune::Run(const std::vector<std::string>& args) {
  testing_support::CapturedRun run = testing_support::RunCaptured(InstalledProgram(), args, captures_);
  run.out = PlainLineEnds(run.out, "standard output");
  run.err = PlainLineEnds(run.err, "standard error");
  return run;
}

fs::path InstalledVerilune::PluginsFolderWith(const std::vector<std::string>& names) {
  const fs::path folder = temp_.path() / "plug_ins";
  fs::create_directories(folder);
  for (const std::string& name : names) {
    fs::copy_file(InstalledPluginsFolder() / "VANTVerilune.api", folder / name,
                  fs::copy_options::overwrite_existing);
  }
  return folder;
}

}  // namespace e2e
