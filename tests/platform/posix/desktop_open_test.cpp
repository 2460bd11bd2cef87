#include "platform/posix/desktop_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/platform/posix/scoped_env.h"

namespace platform {
namespace {

class DesktopOpenTest : public ::testing::Test {
 protected:
  void Opener(const std::string& body) {
    std::ofstream(folder_ / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder_.path() << "/args'\n"
        << body << "\n";
    ASSERT_EQ(chmod((folder_ / "xdg-open").c_str(), 0700), 0);
  }
  std::string Args() const {
    std::ifstream in(folder_ / "args");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testing_support::TempFolder folder_;
  testing_support::ScopedEnv path_{"PATH", folder_.path()};
};

TEST_F(DesktopOpenTest, ExitStatusZeroIsOpened) {
  Opener("exit 0");
  EXPECT_EQ(OpenWithDesktop("a b.pdf"), DesktopOpenResult::kOpened);
  EXPECT_EQ(Args(), "a b.pdf\n");
}

TEST_F(DesktopOpenTest, ALeadingDashCannotBecomeAnOption) {
  Opener("exit 0");
  EXPECT_EQ(OpenWithDesktop("--help.pdf"), DesktopOpenResult::kOpened);
  EXPECT_EQ(Args(), "./--help.pdf\n");
}

TEST_F(DesktopOpenTest, OtherStatusesAndSignalsFail) {
  Opener("exit 3");
  EXPECT_EQ(OpenWithDesktop("x.pdf"), DesktopOpenResult::kFailed);
  Opener("kill -9 $$");
  EXPECT_EQ(OpenWithDesktop("x.pdf"), DesktopOpenResult::kFailed);
}

TEST_F(DesktopOpenTest, AMissingOpenerIsNotStarted) {
  EXPECT_EQ(OpenWithDesktop("x.pdf"), DesktopOpenResult::kNotStarted);
}

TEST_F(DesktopOpenTest, AnOpenerStillRunningAfterTheWaitIsLeftToRun) {
  Opener("exec /bin/sleep 2");
  EXPECT_EQ(OpenWithDesktop("x.pdf", std::chrono::milliseconds(50)), DesktopOpenResult::kTimedOut);
}

}  // namespace
}  // namespace platform
