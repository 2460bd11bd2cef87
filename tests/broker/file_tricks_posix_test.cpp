// Path tricks against the broker's file requests that only a real POSIX file
// system shows: backslashes and letter case that name other folders, links
// inside or at the end of a checked path, FIFOs and devices. Each row sets up
// the trap, sends one request, and checks the answer and that the victim is
// untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>

#include "broker/registry_svc.h"
#include "ipc/wire.h"
#include "platform/utf.h"
#include "tests/broker/broker_sandbox.h"

namespace {

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

constexpr uid_t kNobody = 65534;

class FileTricksPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = Utf16ToUtf8(box_.temp());
    scratch_ = Utf16ToUtf8(box_.scratch());
    pictures_ = Utf16ToUtf8(box_.pictures());
    victim_ = scratch_ + "/victim.pdf";
    ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(victim_), "victim"));
    ASSERT_EQ(chmod(victim_.c_str(), 0600), 0);
    secret_ = scratch_ + "/secret.png";
    ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(secret_), "secret"));
    ASSERT_EQ(chmod(secret_.c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(scratch_ + "/in.pdf"), "%PDF-attacker"));
    char cwd[PATH_MAX] = {};
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
  }

  void TearDown() override { ASSERT_EQ(chdir(savedCwd_.c_str()), 0); }

  std::int32_t Serve(std::int32_t op, const std::string& a, const std::string& b,
                     const std::u16string& c = {}) {
    std::int32_t status = -1;
    std::u16string text;
    svc_.Serve(op, 0, Utf8ToUtf16(a), Utf8ToUtf16(b), c, status, text);
    return status;
  }

  std::string Content(const std::string& path) const {
    std::string bytes;
    return ReadWholeFile(Utf8ToUtf16(path), bytes) ? bytes : "(none)";
  }

  bool Exists(const std::string& path) const {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
  }

  // The private temporary folder's name with a letter in capitals, planted
  // by another user with a link to the victim inside.
  std::string PlantCapitalised(const char* linkName, const std::string& target) {
    std::string planted = temp_;
    const size_t at = planted.rfind("/vantrel-");
    EXPECT_NE(at, std::string::npos);
    planted.replace(at, 8, "/VANTREL");
    EXPECT_EQ(mkdir(planted.c_str(), 0777), 0);
    EXPECT_EQ(symlink(target.c_str(), (planted + "/" + linkName).c_str()), 0);
    EXPECT_EQ(lchown((planted + "/" + linkName).c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(chown(planted.c_str(), kNobody, kNobody), 0);
    return planted;
  }

  testing_support::BrokerSandbox box_;
  broker::VantrelBrokerRegistrySvc svc_;
  std::string temp_, scratch_, pictures_, victim_, secret_, savedCwd_;
};

TEST_F(FileTricksPosixTest, ABackslashIsANameNotASeparator) {
  const std::string beside = temp_ + "\\x.pdf";  // a file next to the folder, in $TMPDIR
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/in.pdf", beside), StatusRefused);
  EXPECT_FALSE(Exists(beside));
  const std::string vantrel = Utf16ToUtf8(box_.vantrel());
  const std::string appDataBeside = Utf16ToUtf8(box_.appData()) + "/Vantrel\\x";
  EXPECT_EQ(Serve(OpWriteAppDataFile, appDataBeside, "", u"00"), StatusRefused);
  EXPECT_FALSE(Exists(appDataBeside));
  EXPECT_EQ(Serve(OpWriteAppDataFile, vantrel + "/ok.bin", "", u"00"), StatusOk);
}

TEST_F(FileTricksPosixTest, AFolderNamedInOtherCaseIsOutside) {
  const std::string planted = PlantCapitalised("x.pdf", victim_);
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/in.pdf", planted + "/x.pdf"), StatusRefused);
  EXPECT_EQ(Content(victim_), "victim");
  ASSERT_EQ(symlink(secret_.c_str(), (planted + "/s.png").c_str()), 0);
  EXPECT_EQ(Serve(OpExportFile, planted + "/s.png", scratch_ + "/out.png"), StatusRefused);
  EXPECT_FALSE(Exists(scratch_ + "/out.png"));
  EXPECT_EQ(Serve(OpWriteAppDataFile, Utf16ToUtf8(box_.appData()) + "/VANTREL/x", "", u"00"), StatusRefused);
}

TEST_F(FileTricksPosixTest, LinksAreNeverFollowed) {
  struct Row {
    const char* what;
    std::function<void()> setUp;
    std::int32_t op;
    std::string a, b;
    std::u16string c;
    std::int32_t status;
    std::string mustNotExist;  // a file the request must not create
  };
  const std::string vantrel = Utf16ToUtf8(box_.vantrel());
  const std::string appData = Utf16ToUtf8(box_.appData());
  const Row rows[] = {
      {"link as the copy destination", [&] { symlink(victim_.c_str(), (temp_ + "/link.pdf").c_str()); },
       OpCopyFileToTemp, scratch_ + "/in.pdf", temp_ + "/link.pdf", u"", StatusWin32Failed, ""},
      {"link as a folder on the way", [&] { symlink(scratch_.c_str(), (temp_ + "/sub").c_str()); },
       OpCopyFileToTemp, scratch_ + "/in.pdf", temp_ + "/sub/b.pdf", u"", StatusWin32Failed,
       scratch_ + "/b.pdf"},
      {"link as the export source", [&] { symlink(secret_.c_str(), (temp_ + "/s.png").c_str()); },
       OpExportFile, temp_ + "/s.png", scratch_ + "/out.png", u"", StatusWin32Failed, scratch_ + "/out.png"},
      {"link as the export destination",
       [&] {
         WriteWholeFile(Utf8ToUtf16(temp_ + "/img.png"), "image");
         symlink(victim_.c_str(), (pictures_ + "/out2.png").c_str());
       },
       OpExportFile, temp_ + "/img.png", pictures_ + "/out2.png", u"", StatusRefused, ""},
      {"link in the application-data folder read",
       [&] {
         mkdir(vantrel.c_str(), 0700);
         symlink(secret_.c_str(), (vantrel + "/state.bin").c_str());
       },
       OpReadAppDataFile, vantrel + "/state.bin", "", u"", StatusNotFound, ""},
      {"link as the application-data folder",
       [&] { symlink(scratch_.c_str(), (appData + "/Vantrel").c_str()); }, OpWriteAppDataFile,
       appData + "/Vantrel/x.bin", "", u"00", StatusWin32Failed, scratch_ + "/x.bin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.setUp();
    EXPECT_EQ(Serve(row.op, row.a, row.b, row.c), row.status);
    EXPECT_EQ(Content(victim_), "victim");
    EXPECT_EQ(Content(secret_), "secret");
    if (!row.mustNotExist.empty()) {
      EXPECT_FALSE(Exists(row.mustNotExist)) << row.mustNotExist;
    }
  }
}

TEST_F(FileTricksPosixTest, AFifoOrDeviceSourceFailsAtOnce) {
  // Without a reader or writer on the other end these would block the
  // broker's one service thread; the test would hang rather than fail.
  ASSERT_EQ(mkfifo((scratch_ + "/fifo.pdf").c_str(), 0600), 0);
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/fifo.pdf", temp_ + "/b.pdf"), StatusWin32Failed);
  ASSERT_EQ(symlink("/dev/zero", (scratch_ + "/z.pdf").c_str()), 0);
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/z.pdf", temp_ + "/b.pdf"), StatusWin32Failed);
  ASSERT_EQ(mkfifo((temp_ + "/fifo.png").c_str(), 0600), 0);
  EXPECT_EQ(Serve(OpExportFile, temp_ + "/fifo.png", scratch_ + "/o.png"), StatusWin32Failed);
  ASSERT_EQ(mkfifo((pictures_ + "/dest.png").c_str(), 0600), 0);
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(temp_ + "/img.png"), "image"));
  EXPECT_EQ(Serve(OpExportFile, temp_ + "/img.png", pictures_ + "/dest.png"), StatusRefused);
  // Ordinary files still go through.
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/in.pdf", temp_ + "/b.pdf"), StatusOk);
  EXPECT_EQ(Content(temp_ + "/b.pdf"), "%PDF-attacker");
  EXPECT_EQ(Serve(OpExportFile, temp_ + "/img.png", pictures_ + "/img.png"), StatusOk);
  EXPECT_EQ(Content(pictures_ + "/img.png"), "image");
}

}  // namespace

namespace {

// A module in the sandbox may make links only in its temporary folder. Named
// through an alias of that folder, or pointing at a kernel file, a link must
// still not hand the broker's rights over: what is opened decides, not the
// text.
TEST_F(FileTricksPosixTest, AliasesOfTheTemporaryFolderAndKernelFilesAreRefused) {
  const std::string key = scratch_ + "/id_rsa";
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(key), "PRIVATE KEY"));
  ASSERT_EQ(chmod(key.c_str(), 0600), 0);
  ASSERT_EQ(symlink(key.c_str(), (temp_ + "/steal.pdf").c_str()), 0);
  ASSERT_EQ(symlink("/proc/self/pagemap", (temp_ + "/pm.pdf").c_str()), 0);
  ASSERT_EQ(symlink("/proc/self/pagemap", (scratch_ + "/pm.pdf").c_str()), 0);
  ASSERT_EQ(symlink(key.c_str(), (scratch_ + "/key.pdf").c_str()), 0);
  ASSERT_EQ(symlink((scratch_ + "/in.pdf").c_str(), (scratch_ + "/link.pdf").c_str()), 0);
  ASSERT_EQ(symlink(scratch_.c_str(), (temp_ + "/out").c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(temp_ + "/img.png"), "image"));
  // The broker's working folder is this process's: the temporary folder's
  // parent, so "/proc/self/cwd/vantrel-<uid>" names the temporary folder.
  const std::string base = temp_.substr(0, temp_.rfind('/'));
  ASSERT_EQ(chdir(base.c_str()), 0);
  const std::string cwdTemp = "/proc/self/cwd" + temp_.substr(base.size());
  const std::string copy = temp_ + "/stolen.pdf";

  struct Row {
    const char* what;
    std::int32_t op;
    std::string a, b;
    std::int32_t status;
  };
  const Row rows[] = {
      {"the temporary folder through /proc/self/root", OpCopyFileToTemp,
       "/proc/self/root" + temp_ + "/steal.pdf", copy, StatusWin32Failed},
      {"the temporary folder through /proc/self/cwd", OpCopyFileToTemp, cwdTemp + "/steal.pdf", copy,
       StatusWin32Failed},
      {"a link in the temporary folder to a procfs file", OpCopyFileToTemp, temp_ + "/pm.pdf", copy,
       StatusWin32Failed},
      {"a link elsewhere to a procfs file", OpCopyFileToTemp, scratch_ + "/pm.pdf", copy, StatusWin32Failed},
      {"a procfs file through its alias", OpCopyFileToTemp, "/proc/self/root" + temp_ + "/pm.pdf", copy,
       StatusWin32Failed},
      {"a .pdf link to a file that is not a PDF", OpCopyFileToTemp, scratch_ + "/key.pdf", copy,
       StatusWin32Failed},
      {"an ordinary file through /proc/self/root", OpCopyFileToTemp, "/proc/self/root" + scratch_ + "/in.pdf",
       copy, StatusWin32Failed},
      {"the destination through /proc/self/root", OpCopyFileToTemp, scratch_ + "/in.pdf",
       "/proc/self/root" + temp_ + "/stolen.pdf", StatusRefused},
      {"an export source through /proc/self/root", OpExportFile, "/proc/self/root" + temp_ + "/img.png",
       scratch_ + "/img.png", StatusRefused},
      {"an export destination through a link in the temporary folder", OpExportFile, temp_ + "/img.png",
       "/proc/self/root" + temp_ + "/out/img.png", StatusRefused},
      {"an export destination through the home folder's alias", OpExportFile, temp_ + "/img.png",
       "/proc/self/root" + pictures_ + "/img.png", StatusRefused},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Serve(row.op, row.a, row.b), row.status);
    EXPECT_FALSE(Exists(copy));
    EXPECT_FALSE(Exists(scratch_ + "/img.png"));
    EXPECT_FALSE(Exists(pictures_ + "/img.png"));
  }
  EXPECT_EQ(Content(key), "PRIVATE KEY");
  // A link of the user's own outside the folder, to a PDF, is still followed.
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/link.pdf", copy), StatusOk);
  EXPECT_EQ(Content(copy), "%PDF-attacker");
}

// A source that grows while it is copied is copied as long as it was when
// opened: the copy cannot be made to run until the disk is full.
TEST_F(FileTricksPosixTest, ASourceGrowingDuringTheCopyIsCopiedAsItWasWhenOpened) {
  constexpr size_t kInitial = 16u << 20;
  const std::string source = scratch_ + "/growing.pdf";
  const std::string copy = temp_ + "/grown.pdf";
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(source), std::string(kInitial, 'a')));
  std::atomic<bool> stop = false;
  std::atomic<size_t> appended = 0;
  // The destination appears once the source is open: from then on the file
  // grows by as much again, faster than it can be copied.
  std::thread grower([&] {
    struct stat status {};
    while (!stop && lstat(copy.c_str(), &status) != 0) {
    }
    const int fd = open(source.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    const std::string chunk(1 << 20, 'b');
    for (size_t i = 0; i < 16 && !stop; ++i) {
      if (write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size()))
        appended += chunk.size();
    }
    close(fd);
  });
  const std::int32_t status = Serve(OpCopyFileToTemp, source, copy);
  stop = true;
  grower.join();
  EXPECT_EQ(status, StatusOk);
  struct stat copied {};
  ASSERT_EQ(stat(copy.c_str(), &copied), 0);
  EXPECT_EQ(static_cast<size_t>(copied.st_size), kInitial) << appended << " bytes were appended meanwhile";
  EXPECT_EQ(Content(copy), std::string(kInitial, 'a'));
}

}  // namespace

namespace {

// An export writes an image the module chose with the user's rights. It
// only makes a new file, in the home folder or the temporary folder as
// opened, and stays out of hidden folders and files, where programs keep what
// they act on; whatever is at the destination, it leaves alone.
TEST_F(FileTricksPosixTest, ExportsMakeOnlyNewVisibleFilesInTheHomeOrTemporaryFolder) {
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(temp_ + "/img.png"), "image"));
  const std::string home = Utf16ToUtf8(box_.home());
  ASSERT_EQ(mkdir((home + "/.config").c_str(), 0700), 0);
  const std::string others = pictures_ + "/others.png";
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(others), "theirs"));
  ASSERT_EQ(chmod(others.c_str(), 0666), 0);
  ASSERT_EQ(chown(others.c_str(), kNobody, kNobody), 0);
  const std::string twin = pictures_ + "/twin.png";
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(twin), "twin"));
  ASSERT_EQ(link(twin.c_str(), (pictures_ + "/twin-other-name.png").c_str()), 0);
  ASSERT_EQ(symlink((home + "/.config").c_str(), (home + "/visible").c_str()), 0);
  ASSERT_EQ(symlink(scratch_.c_str(), (home + "/elsewhere").c_str()), 0);
  const std::string own = pictures_ + "/own.png";
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(own), "older and longer"));
  ASSERT_EQ(symlink((pictures_ + "/new-target.png").c_str(), (pictures_ + "/dangling.png").c_str()), 0);
  // The home folder reached through a link of its own name: still itself.
  ASSERT_EQ(symlink(home.c_str(), (scratch_ + "/home-link").c_str()), 0);

  struct Row {
    const char* what;
    std::string destination;
    std::int32_t status;
    std::string after;  // the destination's content afterwards
  };
  const Row rows[] = {
      {"into a hidden folder", home + "/.config/x.png", StatusRefused, "(none)"},
      {"into a hidden folder through a link", home + "/visible/y.png", StatusRefused, "(none)"},
      {"out of the home folder through a link", home + "/elsewhere/z.png", StatusRefused, "(none)"},
      {"as a hidden file", pictures_ + "/.face.png", StatusRefused, "(none)"},
      {"outside the home and temporary folders", scratch_ + "/new.png", StatusRefused, "(none)"},
      {"over another user's file", others, StatusRefused, "theirs"},
      {"over a file with another name", twin, StatusRefused, "twin"},
      {"over a file of the user's own", own, StatusRefused, "older and longer"},
      {"over a dangling link", pictures_ + "/dangling.png", StatusRefused, "(none)"},
      {"to a new file", pictures_ + "/new.png", StatusOk, "image"},
      {"to a new file through a link to the home folder", scratch_ + "/home-link/Pictures/linked.png",
       StatusOk, "image"},
      {"to a new file in the temporary folder", temp_ + "/new.png", StatusOk, "image"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Serve(OpExportFile, temp_ + "/img.png", row.destination), row.status);
    EXPECT_EQ(Content(row.destination), row.after);
  }
  EXPECT_EQ(Content(pictures_ + "/twin-other-name.png"), "twin");
  EXPECT_FALSE(Exists(pictures_ + "/new-target.png"));
  EXPECT_FALSE(Exists(scratch_ + "/z.png"));
}

}  // namespace
