// The walk over links and over folders another user may not list; both need
// POSIX (links the test can make, and a user to drop to from root).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "plugin/folderscan/folder_walk.h"
#include "tests/support/scoped_temp_folder.h"

namespace folderscan {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << "x";
}

class FolderWalkLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path() / "root";
    fs::create_directories(root_ / "a");
    Touch(root_ / "top.pdf");
    Touch(root_ / "a" / "x.pdf");
  }

  std::vector<std::string> Walk(FolderLinks links, bool recursive = true) {
    std::vector<std::string> seen;
    ForEachPdfFile(root_, recursive, links,
                   [&](const fs::path& file) { seen.push_back(file.lexically_relative(root_).string()); });
    std::sort(seen.begin(), seen.end());
    return seen;
  }

  testing_support::ScopedTempFolder temp_;
  fs::path root_;
};

TEST_F(FolderWalkLinksTest, ALinkToAFolderIsLeftOutOrWalkedInto) {
  fs::create_directories(temp_.path() / "elsewhere");
  Touch(temp_.path() / "elsewhere" / "p.pdf");
  Touch(temp_.path() / "elsewhere" / "q.pdf");
  fs::create_directory_symlink(temp_.path() / "elsewhere", root_ / "link");
  EXPECT_EQ(Walk(FolderLinks::kLeaveOut), (std::vector<std::string>{"a/x.pdf", "top.pdf"}));
  EXPECT_EQ(Walk(FolderLinks::kWalkInto),
            (std::vector<std::string>{"a/x.pdf", "link/p.pdf", "link/q.pdf", "top.pdf"}));
  // Flat, a link to a folder is neither walked nor a file.
  EXPECT_EQ(Walk(FolderLinks::kWalkInto, false), (std::vector<std::string>{"top.pdf"}));
}

TEST_F(FolderWalkLinksTest, ALinkToAPdfFileCounts) {
  fs::create_symlink(root_ / "top.pdf", root_ / "alias.pdf");
  fs::create_symlink(root_ / "gone.pdf", root_ / "dangling.pdf");
  EXPECT_EQ(Walk(FolderLinks::kLeaveOut), (std::vector<std::string>{"a/x.pdf", "alias.pdf", "top.pdf"}));
}

TEST_F(FolderWalkLinksTest, LinkCyclesEndWithEachFileOnce) {
  fs::create_directories(root_ / "b");
  Touch(root_ / "b" / "y.pdf");
  fs::create_directory_symlink(root_, root_ / "a" / "up");          // back to the root
  fs::create_directory_symlink(root_ / "b", root_ / "a" / "to_b");  // a <-> b
  fs::create_directory_symlink(root_ / "a", root_ / "b" / "to_a");
  fs::create_directory_symlink(root_ / "a", root_ / "a" / "self");
  const std::vector<std::string> seen = Walk(FolderLinks::kWalkInto);
  ASSERT_EQ(seen.size(), 3u);
  std::vector<std::string> names;
  for (const std::string& file : seen) names.push_back(fs::path(file).filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"top.pdf", "x.pdf", "y.pdf"}));
}

TEST_F(FolderWalkLinksTest, TheCountLeavesOutLinkCyclesToo) {
  fs::create_directory_symlink(root_, root_ / "a" / "up");
  EXPECT_EQ(Walk(FolderLinks::kLeaveOut), (std::vector<std::string>{"a/x.pdf", "top.pdf"}));
}

// Runs the walk as an unprivileged user (the suite runs as root, which may
// list any folder) and answers the files it visited, sorted.
std::vector<std::string> WalkAsNobody(const fs::path& root, FolderLinks links) {
  int fds[2];
  if (pipe(fds) != 0) return {"pipe failed"};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      _exit(2);
    }
    std::string seen;
    ForEachPdfFile(root, true, links,
                   [&](const fs::path& file) { seen += file.lexically_relative(root).string() + "\n"; });
    const bool written = write(fds[1], seen.data(), seen.size()) == static_cast<ssize_t>(seen.size());
    _exit(written ? 0 : 3);
  }
  close(fds[1]);
  std::string output;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;)
    output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"child failed"};
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(FolderWalkLinksTest, AFolderThatCannotBeListedIsSkippedAndTheRestGoesOn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
  fs::create_directories(root_ / "locked");
  fs::create_directories(root_ / "z");
  Touch(root_ / "locked" / "hidden.pdf");
  Touch(root_ / "z" / "after.pdf");
  for (const fs::path& folder : {temp_.path(), root_, root_ / "a", root_ / "z"}) chmod(folder.c_str(), 0755);
  chmod((root_ / "locked").c_str(), 0);
  const std::vector<std::string> expected = {"a/x.pdf", "top.pdf", "z/after.pdf"};
  EXPECT_EQ(WalkAsNobody(root_, FolderLinks::kWalkInto), expected);
  EXPECT_EQ(WalkAsNobody(root_, FolderLinks::kLeaveOut), expected);
  chmod((root_ / "locked").c_str(), 0755);
}

// A folder another user may list but not search: the names are there, their
// status is not. Its PDF files still reach the visitor (to fail to open and be
// counted there); its other files do not.
TEST_F(FolderWalkLinksTest, PdfFilesOfAFolderThatMayBeListedButNotSearchedAreVisited) {
  fs::create_directories(root_ / "list_only");
  Touch(root_ / "list_only" / "inside.pdf");
  Touch(root_ / "list_only" / "notes.txt");
  for (const fs::path& folder : {temp_.path(), root_, root_ / "a"}) chmod(folder.c_str(), 0755);
  chmod((root_ / "list_only").c_str(), 0744);
  EXPECT_EQ(WalkAsNobody(root_, FolderLinks::kLeaveOut),
            (std::vector<std::string>{"a/x.pdf", "list_only/inside.pdf", "top.pdf"}));
  chmod((root_ / "list_only").c_str(), 0755);
}

// A file whose path is longer than the system takes is listed with its folder
// but cannot be looked at: it is visited, not lost.
TEST_F(FolderWalkLinksTest, AFileWhosePathIsTooLongIsVisited) {
  fs::path folder = root_ / "a";
  while (folder.native().size() < 3900) folder /= std::string(200, 'd');
  fs::create_directories(folder);
  const std::string name = std::string(200, 'f') + ".pdf";
  ASSERT_GT(folder.native().size() + 1 + name.size(), size_t{PATH_MAX});
  // Made from inside the folder: its full path is too long to name.
  const int dir = open(folder.c_str(), O_DIRECTORY | O_RDONLY);
  ASSERT_GE(dir, 0);
  const int file = openat(dir, name.c_str(), O_CREAT | O_WRONLY, 0644);
  EXPECT_GE(file, 0);
  if (file >= 0) close(file);
  const std::vector<std::string> seen = Walk(FolderLinks::kLeaveOut);
  // Nor could the temporary folder's clean-up name it.
  unlinkat(dir, name.c_str(), 0);
  close(dir);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(fs::path(seen[0]).filename(), name);
  EXPECT_EQ(seen[1], "a/x.pdf");
  EXPECT_EQ(seen[2], "top.pdf");
}

}  // namespace
}  // namespace folderscan
