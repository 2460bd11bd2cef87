// Shell open on Windows: a target that cannot be opened reports
// ShellExecuteW's result and what COM initialisation answered on the thread.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>

#include "broker/registry_svc.h"
#include "ipc/wire.h"
#include "tests/broker/broker_sandbox.h"
#include "tests/support/debug_capture.h"

namespace {

struct ComCase {
  const char* name;
  DWORD apartment;  // how the thread was set up before the request; 0 for not at all
  std::string hrCoInit;
};

TEST(ShellOpenWinTest, AFailedOpenReportsItsResultAndTheComInitialisation) {
  testing_support::BrokerSandbox box;
  const std::u16string missing = box.scratch() + u"\\missing report.pdf";
  const ComCase cases[] = {
      {"fresh thread", 0, "0x00000000"},
      {"already single-threaded", COINIT_APARTMENTTHREADED, "0x00000001"},
  };
  broker::VantrelBrokerRegistrySvc svc;
  for (const ComCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool ownInit = false;
    if (c.apartment != 0) ownInit = SUCCEEDED(CoInitializeEx(nullptr, c.apartment));
    testing_support::DebugCapture capture;
    std::int32_t status = -1;
    std::u16string text = u"left over";
    svc.Serve(OpShellOpen, 0, missing, u"", u"", status, text);
    const std::string debug = capture.Finish();
    if (ownInit) CoUninitialize();
    EXPECT_EQ(status, StatusWin32Failed);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(debug, "[VantrelBroker] ShellExecuteW failed: rc=2 hrCoInit=" + c.hrCoInit + "\n");
  }
}

}  // namespace
