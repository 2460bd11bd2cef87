#include "tests/host/installed_verilune.h"

#include <fstream>
#include <sstream>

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

// Windows writes standard output and error in text mode, each line end as
// CR LF; the texts compared are the same either way.
std::string PlainLineEnds(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

}  // namespace

testing_support::CapturedRun InstalledVerilune::Run(const std::vector<std::string>& args) {
  testing_support::CapturedRun run = testing_support::RunCaptured(InstalledProgram(), args, captures_);
  run.out = PlainLineEnds(run.out);
  run.err = PlainLineEnds(run.err);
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

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace e2e
