// The `verilune` program as installed (by the build, into e2e-install/
// beside the tests' folder), run as a whole process in a private setting:
// its own temporary folder, registry store and plug-ins folder.
#ifndef TESTS_HOST_INSTALLED_VERILUNE_H_
#define TESTS_HOST_INSTALLED_VERILUNE_H_

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/captured_run.h"
#include "tests/support/file_contents.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scoped_temp_folder.h"

namespace e2e {

namespace fs = std::filesystem;

fs::path InstallPrefix();
fs::path InstalledProgram();
fs::path InstalledPluginsFolder();
fs::path InstalledSamples();

class InstalledVerilune {
 public:
  InstalledVerilune();
  ~InstalledVerilune();

  testing_support::CapturedRun Run(const std::vector<std::string>& args);
  // The scratch folder of this test (also the temporary folder of its runs).
  const fs::path& scratch() const { return temp_.path(); }
  // A plug-ins folder of this test holding the installed module under each
  // of `names`.
  fs::path PluginsFolderWith(const std::vector<std::string>& names);

 private:
  testing_support::ScopedTempFolder temp_;
  testing_support::RegistrySandbox registry_;
  fs::path captures_;
};

using testing_support::ReadFile;

}  // namespace e2e

#endif  // TESTS_HOST_INSTALLED_VERILUNE_H_
