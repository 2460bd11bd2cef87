// Folders of a folder run that cannot be read, through the installed
// `verilune`: one the user may not read (run as user 65534, since root reads
// anything) and one below a path longer than the system takes. Each is named
// with the system's reason, listed in the host's reports, and fails the run;
// the plug-in's answers and counts are those of the folders it could read.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/host/installed_verilune.h"
#include "tests/host/installed_verilune_as_nobody_posix.h"

namespace e2e {
namespace {

constexpr char kHeader[] = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance\r\n";

// Removes `name` in the folder `at` with all it holds, a component at a time,
// so that no path grows longer than the system takes.
void RemoveBelow(int at, const char* name) {
  const int folder = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    // Listed afresh after each removal: the listing's state stays simple.
    for (;;) {
      DIR* listing = fdopendir(dup(folder));
      if (listing == nullptr) break;
      std::string next;
      bool isFolder = false;
      while (const dirent* entry = readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        next = entryName;
        isFolder = entry->d_type == DT_DIR;
        break;
      }
      closedir(listing);
      if (next.empty()) break;
      if (isFolder) {
        RemoveBelow(folder, next.c_str());
      } else {
        unlinkat(folder, next.c_str(), 0);
      }
    }
    close(folder);
  }
  unlinkat(at, name, AT_REMOVEDIR);
}

class VeriluneUnreadPosixTest : public ::testing::Test {
 protected:
  InstalledVerilune verilune_;
};

// As user 65534: a subfolder of mode 0000 is named, its PDF file left out of
// the run as before, and the run fails; the folder beside it is checked. So
// too when paths are left out of the walk around it.
TEST_F(VeriluneUnreadPosixTest, AFolderTheUserMayNotReadIsNamedAndFailsTheRun) {
  const fs::path tree = verilune_.scratch() / "tree";
  const fs::path locked = tree / "b-locked";
  const fs::path out = verilune_.scratch() / "out";
  fs::create_directories(locked);
  fs::create_directories(tree / "c-open");
  fs::create_directories(out);
  fs::copy_file(InstalledSamples() / "tagged.pdf", tree / "a.pdf");
  fs::copy_file(InstalledSamples() / "tagged.pdf", locked / "hidden.pdf");
  fs::copy_file(InstalledSamples() / "untagged.pdf", tree / "c-open" / "c.pdf");
  const fs::perms readable = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(verilune_.scratch(), fs::perms::owner_all | fs::perms::others_exec);
  for (const fs::path& folder : {tree, tree / "c-open"}) fs::permissions(folder, readable);
  for (const fs::path& file : {tree / "a.pdf", tree / "c-open" / "c.pdf"})
    fs::permissions(file, fs::perms::owner_read | fs::perms::others_read);
  fs::permissions(locked, fs::perms::none);
  fs::permissions(out, fs::perms::all);
  const fs::path csv = out / "r.csv";

  const InstalledVeriluneAsNobody nobody;
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    std::string csv;
  };
  const std::string named = "verilune: cannot read folder '" + locked.string() + "': Permission denied\n";
  const Case cases[] = {
      {{"--folder", tree.string(), "-r", "--csv", csv.string()},
       "CSV export completed successfully!\nProcessing complete.\nFiles processed: 2\nTagged: 1\n"
       "PDF/UA compliant: 0\nPDF/A compliant: 0\nFailed to open: 0\n",
       named,
       std::string(kHeader) + (tree / "a.pdf").string() + ",Yes,No,No\r\n" +
           (tree / "c-open" / "c.pdf").string() + ",No,No,No\r\n"},
      // Quiet, it is still an error.
      {{"-rq", tree.string(), "--csv", csv.string()},
       "",
       named,
       std::string(kHeader) + (tree / "a.pdf").string() + ",Yes,No,No\r\n" +
           (tree / "c-open" / "c.pdf").string() + ",No,No,No\r\n"},
      // Paths left out: the folder is named as the plain run names it, beside
      // what was left out or not.
      {{"--folder", tree.string(), "-r", "--exclude", "c-open", "--csv", csv.string()},
       "Processing complete.\nFiles processed: 1\nTagged: 1\nPDF/UA compliant: 0\nPDF/A compliant: 0\n"
       "Failed to open: 0\n",
       named,
       std::string(kHeader) + (tree / "a.pdf").string() + ",Yes,No,No\r\n"},
      {{"--folder", tree.string(), "-r", "--exclude", "a.pdf", "--csv", csv.string()},
       "Processing complete.\nFiles processed: 1\nTagged: 0\nPDF/UA compliant: 0\nPDF/A compliant: 0\n"
       "Failed to open: 0\n",
       named,
       std::string(kHeader) + (tree / "c-open" / "c.pdf").string() + ",No,No,No\r\n"},
      // The source itself: named once, not also as a folder without PDF files.
      {{"--folder", locked.string(), "--csv", csv.string()},
       "CSV export completed successfully!\nProcessing complete.\nFiles processed: 0\nTagged: 0\n"
       "PDF/UA compliant: 0\nPDF/A compliant: 0\nFailed to open: 0\n",
       named,
       kHeader},
  };
  // Where that user may keep the plug-in's rows for the host's reports.
  const std::string temporary = getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "";
  setenv("TMPDIR", out.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[3]);
    fs::remove(csv);
    const testing_support::CapturedRun run = nobody.Run(c.args, verilune_.scratch());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(fs::exists(csv) ? ReadFile(csv) : "", c.csv);
  }
  if (temporary.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", temporary.c_str(), 1);
  }
  fs::permissions(locked, fs::perms::owner_all);
}

// Below a path longer than the system takes: the folder where the path grows
// too long is named, its files left out; the JSON report lists it.
TEST_F(VeriluneUnreadPosixTest, AFolderBelowAPathTooLongIsNamedAndListed) {
  const fs::path tree = verilune_.scratch() / "deep";
  fs::create_directories(tree);
  fs::copy_file(InstalledSamples() / "tagged.pdf", tree / "a.pdf");
  const std::string component(200, 'd');
  // Made a component at a time from open folders: no path is ever spelled whole.
  fs::path path = tree;
  fs::path tooLong;
  int at = open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(at, 0);
  while (path.native().size() < PATH_MAX + 2 * component.size()) {
    ASSERT_EQ(mkdirat(at, component.c_str(), 0700), 0);
    const int next = openat(at, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(at);
    ASSERT_GE(next, 0);
    at = next;
    path /= component;
    if (tooLong.empty() && path.native().size() >= PATH_MAX) tooLong = path;
  }
  // A PDF file in the deepest folder, which no walk by path can reach.
  const int file = openat(at, "lost.pdf", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  const std::string bytes = ReadFile(InstalledSamples() / "tagged.pdf");
  ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(file);
  close(at);
  struct Removal {
    fs::path tree;
    ~Removal() {
      const int parent = open(tree.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      RemoveBelow(parent, tree.filename().c_str());
      close(parent);
    }
  } removal{tree};

  const fs::path json = verilune_.scratch() / "r.json";
  const fs::path csv = verilune_.scratch() / "r.csv";
  const testing_support::CapturedRun run =
      verilune_.Run({tree.string(), "-r", "--csv", csv.string(), "--json", json.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "verilune: cannot read folder '" + tooLong.string() + "': File name too long\n");
  EXPECT_EQ(ReadFile(csv), std::string(kHeader) + (tree / "a.pdf").string() + ",Yes,No,No\r\n");
  const std::string report = ReadFile(json);
  EXPECT_NE(report.find("\"unread_folders\":[\n{\"path\":\"" + tooLong.string() +
                        "\",\"reason\":\"File name too long\"}],\"summary\":{\"files_processed\":1,"),
            std::string::npos)
      << report.substr(0, 400);
}

}  // namespace
}  // namespace e2e
