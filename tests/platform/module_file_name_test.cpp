#include "platform/module_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// This test is a program with the platform's code linked in: the module and
// the program are one file.
TEST(ModuleFileNameTest, TheProgramIsThisTestAndTheModuleWithIt) {
  const fs::path program = ProgramFilePath();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(program.is_absolute()) << program.string();
  EXPECT_EQ(program.stem().string(), "platform_module_file_name_test");
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(program, fs::path(ModuleFilePath()), ec))
      << ModuleFilePath() << " " << ec.message();
  EXPECT_EQ(ModuleFileName(), program.filename().string());
}

}  // namespace
}  // namespace platform
