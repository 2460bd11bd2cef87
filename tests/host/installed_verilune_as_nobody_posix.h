// The installed `verilune` run as the unprivileged user 65534, from a copy of
// the install that user can reach: the build tree may lie in a folder others
// may not enter (a home folder of mode 0700), where the loader, run as that
// user, cannot read the program's libraries.
#ifndef TESTS_HOST_INSTALLED_VERILUNE_AS_NOBODY_POSIX_H_
#define TESTS_HOST_INSTALLED_VERILUNE_AS_NOBODY_POSIX_H_

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/captured_run.h"

namespace e2e {

namespace fs = std::filesystem;

class InstalledVeriluneAsNobody {
 public:
  // Copies the installed program and its libraries into a fresh folder under
  // /tmp that every user may enter; the destructor removes it.
  InstalledVeriluneAsNobody();
  ~InstalledVeriluneAsNobody();
  InstalledVeriluneAsNobody(const InstalledVeriluneAsNobody&) = delete;
  InstalledVeriluneAsNobody& operator=(const InstalledVeriluneAsNobody&) = delete;

  // The copy's program, or an empty path when the copy could not be made.
  const fs::path& program() const { return program_; }
  // Runs the copy on `args` as user and group 65534 with no other groups;
  // captures go through files in `captures`.
  testing_support::CapturedRun Run(const std::vector<std::string>& args, const fs::path& captures) const;

 private:
  fs::path root_;
  fs::path program_;
};

}  // namespace e2e

#endif  // TESTS_HOST_INSTALLED_VERILUNE_AS_NOBODY_POSIX_H_
