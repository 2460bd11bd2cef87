#include "tests/host/installed_verilune_as_nobody_posix.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "tests/host/installed_verilune.h"

namespace e2e {

namespace {

// Every folder enterable and every file readable by all, executables
// runnable by all; nothing writable but by the owner.
void OpenToOthers(const fs::path& path) {
  const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const fs::file_status status = fs::symlink_status(path);
  if (fs::is_symlink(status)) return;
  const bool runnable =
      fs::is_directory(status) || (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
  fs::permissions(path, fs::perms::owner_write | read | (runnable ? exec : fs::perms::none));
}

}  // namespace

InstalledVeriluneAsNobody::InstalledVeriluneAsNobody() {
  // /tmp rather than TMPDIR, which may name a folder others may not enter (a
  // test's own scratch folder is one).
  std::string pattern = "/tmp/verilune-shared-install-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a folder under /tmp";
    return;
  }
  root_ = pattern;
  std::error_code error;
  for (const char* part : {"bin", "lib"}) {
    fs::copy(InstallPrefix() / part, root_ / part,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
      ADD_FAILURE() << "cannot copy " << (InstallPrefix() / part) << ": " << error.message();
      return;
    }
  }
  OpenToOthers(root_);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) OpenToOthers(entry.path());
  program_ = root_ / "bin" / InstalledProgram().filename();
}

InstalledVeriluneAsNobody::~InstalledVeriluneAsNobody() {
  std::error_code ignored;
  if (!root_.empty()) fs::remove_all(root_, ignored);
}

testing_support::CapturedRun InstalledVeriluneAsNobody::Run(const std::vector<std::string>& args,
                                                            const fs::path& captures) const {
  std::vector<std::string> all = {"--reuid", "65534",          "--regid",
                                  "65534",   "--clear-groups", program_.string()};
  all.insert(all.end(), args.begin(), args.end());
  return testing_support::RunCaptured("/usr/bin/setpriv", all, captures);
}

}  // namespace e2e
