// A fresh folder that the process's temporary-folder lookups point to while
// the object lives, so tests running in parallel never share files.
#ifndef TESTS_SUPPORT_SCOPED_TEMP_FOLDER_H_
#define TESTS_SUPPORT_SCOPED_TEMP_FOLDER_H_

#include <filesystem>
#include <string>

namespace testing_support {

class ScopedTempFolder {
 public:
  ScopedTempFolder();
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string saved_;
  bool hadSaved_ = false;
};

}  // namespace testing_support

#endif  // TESTS_SUPPORT_SCOPED_TEMP_FOLDER_H_
