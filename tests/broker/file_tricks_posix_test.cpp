// Path tricks against the broker's file requests that only a real POSIX file
// system shows: backslashes and letter case that name other folders, links
// inside or at the end of a checked path, FIFOs and devices. Each row sets up
// the trap, sends one request, and checks the answer and that the victim is
// untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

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
    victim_ = scratch_ + "/victim.pdf";
    ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(victim_), "victim"));
    ASSERT_EQ(chmod(victim_.c_str(), 0600), 0);
    secret_ = scratch_ + "/secret.png";
    ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(secret_), "secret"));
    ASSERT_EQ(chmod(secret_.c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(scratch_ + "/in.pdf"), "%PDF-attacker"));
  }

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
  std::string temp_, scratch_, victim_, secret_;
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
         symlink(victim_.c_str(), (scratch_ + "/out2.png").c_str());
       },
       OpExportFile, temp_ + "/img.png", scratch_ + "/out2.png", u"", StatusWin32Failed, ""},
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
  ASSERT_EQ(mkfifo((scratch_ + "/dest.png").c_str(), 0600), 0);
  ASSERT_TRUE(WriteWholeFile(Utf8ToUtf16(temp_ + "/img.png"), "image"));
  EXPECT_EQ(Serve(OpExportFile, temp_ + "/img.png", scratch_ + "/dest.png"), StatusWin32Failed);
  // Ordinary files still go through.
  EXPECT_EQ(Serve(OpCopyFileToTemp, scratch_ + "/in.pdf", temp_ + "/b.pdf"), StatusOk);
  EXPECT_EQ(Content(temp_ + "/b.pdf"), "%PDF-attacker");
  EXPECT_EQ(Serve(OpExportFile, temp_ + "/img.png", scratch_ + "/img.png"), StatusOk);
  EXPECT_EQ(Content(scratch_ + "/img.png"), "image");
}

}  // namespace
