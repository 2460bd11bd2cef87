#include "platform/posix/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/posix/scoped_env.h"

namespace platform {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(FoldersTest, ApplicationDataFollowsXdgDataHomeThenHome) {
  ScopedEnv home("HOME", "/home/someone");
  {
    ScopedEnv data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(ApplicationDataFolder(), "/data/home");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ApplicationDataFolder(), "/home/someone/.local/share");
  }
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(ApplicationDataFolder(), "/home/someone/.local/share");
  ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(ConfigFolder(), "/home/someone/.config");
}

class PrivateTempFolderTest : public ::testing::Test {
 protected:
  PrivateTempFolderTest()
      : tmpdir_("TMPDIR", folder_.path()), expected_(folder_ / ("vantrel-" + std::to_string(geteuid()))) {}

  TempFolder folder_;
  ScopedEnv tmpdir_;
  std::string expected_;
};

TEST_F(PrivateTempFolderTest, IsCreatedWithMode0700WhateverTheUmask) {
  const mode_t old = umask(0777);
  const std::string made = PrivateTempFolder();
  umask(old);
  EXPECT_EQ(made, expected_);
  EXPECT_TRUE(S_ISDIR(ModeOf(expected_)));
  EXPECT_EQ(ModeOf(expected_) & 07777, 0700u);
  // Found again as it is.
  EXPECT_EQ(PrivateTempFolder(), expected_);
}

TEST_F(PrivateTempFolderTest, TmpdirDefaultsToTmp) {
  ScopedEnv unset("TMPDIR", std::nullopt);
  EXPECT_EQ(PrivateTempFolder(), "/tmp/vantrel-" + std::to_string(geteuid()));
  ScopedEnv slashes("TMPDIR", "/tmp//");
  EXPECT_EQ(PrivateTempFolder(), "/tmp/vantrel-" + std::to_string(geteuid()));
}

TEST_F(PrivateTempFolderTest, RefusesWhatAnotherUserCouldReach) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> prepare;
  };
  const Case cases[] = {
      {"symbolic link to a private folder",
       [&](const std::string& path) {
         const std::string target = folder_ / "target";
         return mkdir(target.c_str(), 0700) == 0 && symlink(target.c_str(), path.c_str()) == 0;
       }},
      {"dangling symbolic link",
       [&](const std::string& path) { return symlink("/nonexistent", path.c_str()) == 0; }},
      {"regular file", [&](const std::string& path) { return std::ofstream(path).good(); }},
      {"group-readable folder",
       [&](const std::string& path) {
         return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), 0750) == 0;
       }},
      {"world-writable folder",
       [&](const std::string& path) {
         return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), 0703) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(expected_);
    ASSERT_TRUE(c.prepare(expected_));
    const mode_t before = ModeOf(expected_);
    EXPECT_EQ(PrivateTempFolder(), "");
    EXPECT_EQ(ModeOf(expected_), before) << "what is there is left alone";
  }
}

TEST_F(PrivateTempFolderTest, RefusesAFolderOwnedBySomeoneElse) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  ASSERT_EQ(mkdir(expected_.c_str(), 0700), 0);
  ASSERT_EQ(chown(expected_.c_str(), 65534, 65534), 0);
  EXPECT_EQ(PrivateTempFolder(), "");
}

TEST(FoldersTest, CreateDirectoriesMakesMissingParentsWithTheMode) {
  TempFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  EXPECT_TRUE(CreateDirectories(folder / "x/y/z", 0700));
  EXPECT_EQ(ModeOf(folder.path()) & 07777, 0755u) << "existing folders keep their mode";
  for (const char* made : {"x", "x/y", "x/y/z"}) EXPECT_EQ(ModeOf(folder / made) & 07777, 0700u) << made;
  EXPECT_TRUE(CreateDirectories(folder / "x/y/z", 0700));
  std::ofstream(folder / "file").put('x');
  EXPECT_FALSE(CreateDirectories(folder / "file/below", 0700));
  EXPECT_FALSE(CreateDirectories("", 0700));
}

}  // namespace
}  // namespace platform
