/*
 * Tests the POSIX side of the sandbox diagnostics: the per-user private log folder under the
 * temporary folder, an append that will not write through a link and creates an owner-only file,
 * the fallback log path in the home folder, and the cut Install applies to an overlong log path.
 * Each test first makes a ScopedTempFolder, and the expectations place the log folder inside it.
 * The last test also stubs the token state and resets the diagnostic hooks before and after, so
 * that Install runs and leaves nothing behind.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "plugin/diag/diag_platform.h"
#include "plugin/diag/sandbox_diag.h"
#include "plugin/diag/sandbox_diag_for_testing.h"
#include "plugin/sandbox/sandbox_env.h"
#include "plugin/sandbox/sandbox_env_for_testing.h"
#include "tests/support/environment.h"
#include "tests/support/scoped_temp_folder.h"

namespace sandboxdiag::os {
namespace {

namespace fs = std::filesystem;

// For an effective user id of 1000 the expected result is "<temp>/vantrel-1000/", with a trailing
// separator, and the folder must carry mode 0700.
TEST(DiagPlatformPosixTest, LogFolderIsThePrivateTemporaryFolder) {
  testing_support::ScopedTempFolder temp;
  char folder[260];
  const size_t length = LogFolder(folder, sizeof(folder));
  ASSERT_GT(length, 0u);
  const fs::path expected = temp.path() / ("vantrel-" + std::to_string(geteuid()));
  EXPECT_EQ(std::string(folder, length), expected.string() + "/");
  struct stat status {};
  ASSERT_EQ(stat(expected.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// Eight bytes cannot hold the folder, and the result is at least the buffer size instead of a
// shorter, cut path; SandboxDiagTest's SetUp asserts the opposite case with ASSERT_LT.
TEST(DiagPlatformPosixTest, LogFolderReportsABufferTooSmall) {
  testing_support::ScopedTempFolder temp;
  char folder[8];
  EXPECT_GE(LogFolder(folder, sizeof(folder)), sizeof(folder));
}

// When a link already stands at the private folder's name, no folder is given and the result is 0.
TEST(DiagPlatformPosixTest, NoLogFolderWhenThePrivateFolderIsALink) {
  testing_support::ScopedTempFolder temp;
  fs::create_directory(temp.path() / "elsewhere");
  fs::create_directory_symlink(temp.path() / "elsewhere",
                               temp.path() / ("vantrel-" + std::to_string(geteuid())));
  char folder[260];
  EXPECT_EQ(LogFolder(folder, sizeof(folder)), 0u);
}

// The log path is a link to another file, and that file's content must stay as it was after the
// append.
TEST(DiagPlatformPosixTest, AppendNeverFollowsALinkPlantedAtTheLogPath) {
  testing_support::ScopedTempFolder temp;
  const fs::path victim = temp.path() / "victim.txt";
  std::ofstream(victim) << "untouched";
  const fs::path log = temp.path() / "VantrelSandboxDiag.log";
  fs::create_symlink(victim, log);
  AppendToFile(log.c_str(), "entry\r\n", 7);
  std::ifstream in(victim);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "untouched");
}

// Two appends must concatenate byte for byte with their CRLF endings, and the file must have no
// group or other permission bits.
TEST(DiagPlatformPosixTest, AppendCreatesAPrivateFileAndAppends) {
  testing_support::ScopedTempFolder temp;
  const fs::path log = temp.path() / "VantrelSandboxDiag.log";
  AppendToFile(log.c_str(), "one\r\n", 5);
  AppendToFile(log.c_str(), "two\r\n", 5);
  std::ifstream in(log, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "one\r\ntwo\r\n");
  struct stat status {};
  ASSERT_EQ(stat(log.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 077, 0u);
}

TEST(DiagPlatformPosixTest, FallbackIsInTheUsersHomeFolder) {
  const std::string fallback = FallbackLogPath();
  ASSERT_FALSE(fallback.empty());
  EXPECT_EQ(fs::path(fallback).filename(), "VantrelSandboxDiag.log");
  EXPECT_NE(fs::path(fallback).parent_path(), fs::path("/tmp"));
}

// With the private folder and its separator at exactly 250 characters, the full log path would be
// 250 + 22 = 272; Install cuts it to 259, keeping only the first 9 characters of the file name,
// "VantrelSa".
TEST(DiagPlatformPosixTest, ALongFolderCutsTheLogPathAt259Characters) {
  testing_support::ScopedTempFolder temp;
  // Make the private folder, with its separator, exactly 250 characters long.
  const std::string suffix = "/vantrel-" + std::to_string(geteuid()) + "/";
  const std::string base = temp.path().string() + "/";
  // base plus the 'd' run fills 250 - suffix.size() characters, so appending suffix makes exactly
  // 250.
  const fs::path deep = base + std::string(250 - base.size() - suffix.size(), 'd');
  fs::create_directories(deep);
  testing_support::SetEnv("TMPDIR", deep.string());
  // Reset clears any earlier Install, and the Low token state makes IsLowIntegrity true so that
  // Install takes the logging path.
  sandboxdiag::test_hooks::Reset();
  sandboxenv::test_hooks::SetTokenState(sandboxenv::Low);
  Install(sandboxenv::IsLowIntegrity());
  const std::string path = sandboxdiag::test_hooks::LogPath();
  EXPECT_EQ(path.size(), 259u);
  EXPECT_EQ(path, deep.string() + suffix + std::string("VantrelSandboxDiag.log").substr(0, 9));
  // Both hooks are reset so the shortened log path and the stubbed token state do not reach later
  // tests.
  sandboxdiag::test_hooks::Reset();
  sandboxenv::test_hooks::ResetTokenState();
}

}  // namespace
}  // namespace sandboxdiag::os
