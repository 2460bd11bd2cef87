// A whole file's bytes, for comparing what a run wrote.
#ifndef TESTS_SUPPORT_FILE_CONTENTS_H_
#define TESTS_SUPPORT_FILE_CONTENTS_H_

#include <filesystem>
#include <string>

namespace testing_support {

// Empty when the file cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_FILE_CONTENTS_H_
