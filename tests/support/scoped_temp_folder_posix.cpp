#include <stdlib.h>

#include "tests/support/scoped_temp_folder.h"

namespace testing_support {

ScopedTempFolder::ScopedTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "verilune-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  if (const char* old = getenv("TMPDIR")) {
    saved_ = old;
    hadSaved_ = true;
  }
  setenv("TMPDIR", path_.c_str(), 1);
}

ScopedTempFolder::~ScopedTempFolder() {
  if (hadSaved_) {
    setenv("TMPDIR", saved_.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
