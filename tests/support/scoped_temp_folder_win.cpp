#include <windows.h>

#include "tests/support/scoped_temp_folder.h"

namespace testing_support {

// GetTempPath reads TMP first, so pointing TMP here is enough.
ScopedTempFolder::ScopedTempFolder() {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  wchar_t unique[MAX_PATH + 1] = {};
  GetTempFileNameW(base, L"vlt", 0, unique);  // reserves a unique name as a file
  DeleteFileW(unique);
  CreateDirectoryW(unique, nullptr);
  path_ = unique;
  wchar_t old[32768];
  const DWORD length = GetEnvironmentVariableW(L"TMP", old, 32768);
  if (length > 0 && length < 32768) {
    saved_ = std::filesystem::path(old).string();
    hadSaved_ = true;
  }
  SetEnvironmentVariableW(L"TMP", path_.c_str());
}

ScopedTempFolder::~ScopedTempFolder() {
  SetEnvironmentVariableW(L"TMP", hadSaved_ ? std::filesystem::path(saved_).c_str() : nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
