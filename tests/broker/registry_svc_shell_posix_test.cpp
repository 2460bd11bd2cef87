// Shell open on POSIX runs xdg-open from PATH without waiting for it; a fake
// one records what it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "broker/registry_svc.h"
#include "ipc/wire.h"
#include "platform/utf.h"
#include "tests/broker/broker_sandbox.h"
#include "tests/platform/posix/scoped_env.h"
#include "tests/support/debug_capture.h"

namespace {

class ShellOpenPosixTest : public ::testing::Test {
 protected:
  std::string Scratch() const { return platform::Utf16ToUtf8(box_.scratch()); }

  // The opener records its arguments, then exits with `exitCode` or, for a
  // negative one, keeps running as a viewer would.
  void InstallOpener(int exitCode) {
    mkdir(bin_.c_str(), 0700);
    const std::string record = Scratch() + "/opened";
    const std::string script =
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + ".tmp'\n/bin/mv '" + record + ".tmp' '" +
        record + "'\n" +
        (exitCode < 0 ? std::string("exec sleep 30\n") : "exit " + std::to_string(exitCode) + "\n");
    ASSERT_TRUE(testing_support::WriteWholeFile(platform::Utf8ToUtf16(bin_ + "/xdg-open"), script));
    ASSERT_EQ(chmod((bin_ + "/xdg-open").c_str(), 0700), 0);
  }

  // The argument count and the arguments the opener got, one a line. The
  // broker does not wait for the opener, so this does, a while.
  std::string Opened(bool expectRun) const {
    std::string text;
    for (int i = 0; i < (expectRun ? 500 : 20); ++i) {
      if (testing_support::ReadWholeFile(platform::Utf8ToUtf16(Scratch() + "/opened"), text)) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(not run)";
  }

  testing_support::BrokerSandbox box_;
  std::string bin_ = Scratch() + "/bin";
  testing_support::ScopedEnv path_{"PATH", bin_};
  broker::VantrelBrokerRegistrySvc svc_;
};

struct ShellCase {
  const char* name;
  int opener;             // its exit status, kRunsOn to keep running, kNone for no opener on PATH
  std::u16string target;  // %S% is the scratch folder
  std::int32_t status;
  std::string debug;
  std::string opened;
};

constexpr int kRunsOn = -1;
constexpr int kNone = -2;

TEST_F(ShellOpenPosixTest, OpensExistingDocumentsByAbsolutePathAndWebAddresses) {
  const std::string scratch = Scratch();
  ASSERT_TRUE(testing_support::WriteWholeFile(platform::Utf8ToUtf16(scratch + "/report.CSV"), "a,b\r\n"));
  ASSERT_EQ(mkdir((scratch + "/folder.pdf").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((scratch + "/pipe.pdf").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (scratch + "/zero.pdf").c_str()), 0);
  const std::string failed = "[VantrelBroker] ShellExecuteW failed: rc=";
  const std::string malformed = "[VantrelBroker] shell open denied: malformed key\n";
  const ShellCase cases[] = {
      {"web address", 0, u"HTTPS://example.com/a b;$(x)", 0, "", "1\nHTTPS://example.com/a b;$(x)\n"},
      {"absolute document", 0, u"%S%/report.CSV", 0, "", "1\n" + scratch + "/report.CSV\n"},
      {"an opener that keeps running", kRunsOn, u"%S%/report.CSV", 0, "", "1\n" + scratch + "/report.CSV\n"},
      {"relative document", 0, u"report.CSV", 2, malformed, "(not run)"},
      {"climbing document", 0, u"%S%/../notes.txt", 2, malformed, "(not run)"},
      {"drive-letter lookalike", 0, u"a:/etc/x.pdf", 2, malformed, "(not run)"},
      {"missing document", 0, u"%S%/missing.pdf", 3, failed + "2 hrCoInit=0x00000000\n", "(not run)"},
      {"folder", 0, u"%S%/folder.pdf", 3, failed + "2 hrCoInit=0x00000000\n", "(not run)"},
      {"FIFO", 0, u"%S%/pipe.pdf", 3, failed + "2 hrCoInit=0x00000000\n", "(not run)"},
      {"link to a device", 0, u"%S%/zero.pdf", 3, failed + "2 hrCoInit=0x00000000\n", "(not run)"},
      {"no opener", kNone, u"%S%/report.CSV", 3, failed + "2 hrCoInit=0x00000000\n", "(not run)"},
      {"refused", 0, u"%S%/tool.exe", 2, "[VantrelBroker] shell open denied: outside Vantrel subtree\n",
       "(not run)"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((Scratch() + "/opened").c_str());
    std::remove((bin_ + "/xdg-open").c_str());
    if (c.opener != kNone) InstallOpener(c.opener);
    std::u16string target = c.target;
    if (target.starts_with(u"%S%")) target.replace(0, 3, box_.scratch());
    testing_support::DebugCapture capture;
    std::int32_t status = -1;
    std::u16string text = u"left over";
    svc_.Serve(OpShellOpen, 0, target, u"", u"", status, text);
    EXPECT_EQ(capture.Finish(), c.debug);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(Opened(c.status == 0), c.opened);
  }
}

}  // namespace
