// Shell open on POSIX runs xdg-open from PATH; a fake one records what it was
// given and answers with a chosen exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "broker/registry_svc.h"
#include "ipc/wire.h"
#include "platform/posix/utf.h"
#include "tests/broker/broker_sandbox.h"
#include "tests/platform/posix/scoped_env.h"
#include "tests/support/debug_capture.h"

namespace {

class ShellOpenPosixTest : public ::testing::Test {
 protected:
  std::string Scratch() const { return platform::Utf16ToUtf8(box_.scratch()); }

  void InstallOpener(int exitCode) {
    mkdir(bin_.c_str(), 0700);
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + Scratch() + "/opened'\nexit " +
                               std::to_string(exitCode) + "\n";
    ASSERT_TRUE(testing_support::WriteWholeFile(platform::Utf8ToUtf16(bin_ + "/xdg-open"), script));
    ASSERT_EQ(chmod((bin_ + "/xdg-open").c_str(), 0700), 0);
  }

  // The argument count and the arguments the opener got, one a line.
  std::string Opened() const {
    std::string text;
    if (!testing_support::ReadWholeFile(platform::Utf8ToUtf16(Scratch() + "/opened"), text))
      return "(not run)";
    return text;
  }

  testing_support::BrokerSandbox box_;
  std::string bin_ = Scratch() + "/bin";
  testing_support::ScopedEnv path_{"PATH", bin_};
  VantrelBrokerRegistrySvc svc_;
};

struct ShellCase {
  const char* name;
  int opener;  // its exit status; -1 when there is none on PATH
  std::u16string target;
  std::int32_t status;
  std::string debug;
  std::string opened;
};

TEST_F(ShellOpenPosixTest, RunsTheOpenerWithTheTargetAsOneArgument) {
  const std::string failed = "[VantrelBroker] ShellExecuteW failed: rc=";
  const ShellCase cases[] = {
      {"web address", 0, u"HTTPS://example.com/a b;$(x)", 0, "", "1\nHTTPS://example.com/a b;$(x)\n"},
      {"relative document", 0, u"report.CSV", 0, "", "1\nreport.CSV\n"},
      {"climbing document", 0, u"../notes.txt", 0, "", "1\n../notes.txt\n"},
      {"opener fails", 4, u"report.pdf", 3, failed + "31 hrCoInit=0x00000000\n", "1\nreport.pdf\n"},
      {"no opener", -1, u"report.pdf", 3, failed + "2 hrCoInit=0x00000000\n", "(not run)"},
      {"refused", 0, u"tool.exe", 2, "[VantrelBroker] shell open denied: outside Vantrel subtree\n",
       "(not run)"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((Scratch() + "/opened").c_str());
    std::remove((bin_ + "/xdg-open").c_str());
    if (c.opener >= 0) InstallOpener(c.opener);
    testing_support::DebugCapture capture;
    std::int32_t status = -1;
    std::u16string text = u"left over";
    svc_.Serve(OpShellOpen, 0, c.target, u"", u"", status, text);
    EXPECT_EQ(capture.Finish(), c.debug);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(Opened(), c.opened);
  }
}

}  // namespace
