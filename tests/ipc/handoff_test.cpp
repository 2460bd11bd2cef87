// Message 3 on the broker's channel, parts common to both platforms.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ipc/channel.h"
#include "ipc/pipe_handoff.h"
#include "ipc/service_manager.h"
#include "ipc/test_transport.h"
#include "tests/ipc/handoff_request.h"
#include "tests/ipc/wire_bytes.h"
#include "tests/support/debug_capture.h"

namespace {

using testing_support::Bytes;
using testing_support::Concat;

TEST(HandoffTest, PipeNamesFollowTheKoPatternAndNeverRepeat) {
  const std::u16string first16 = ipc::broker_form::SbxPISDKGetHandleToPluginIPCChannelSvc::NextPipeName();
  const std::u16string second16 = ipc::broker_form::SbxPISDKGetHandleToPluginIPCChannelSvc::NextPipeName();
  const std::string first(first16.begin(), first16.end()), second(second16.begin(), second16.end());
  const std::regex pattern(R"(\\\\\.\\pipe\\ko\.([0-9a-f]+)\.([0-9a-f]+)\.([0-9a-f]+))");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_match(first, a, pattern)) << first;
  ASSERT_TRUE(std::regex_match(second, b, pattern)) << second;
  EXPECT_EQ(std::stoul(a[1].str(), nullptr, 16), ipc::CurrentProcessId());
  EXPECT_NE(a[1].str()[0], '0') << "no leading zeros";
  EXPECT_EQ(std::stoul(b[3].str(), nullptr, 16), std::stoul(a[3].str(), nullptr, 16) + 1);
}

TEST(HandoffTest, WrongCountOrTypeIsReportedWithoutReplyAndServingGoesOn) {
  struct Case {
    const char* name;
    Bytes request;
  };
  const Case cases[] = {
      {"two parameters",
       testing_support::HandoffRequestWith({ipc::broker_form::ParamValue::Scalar(ipc::TypeUInt32, 1),
                                            ipc::broker_form::ParamValue::Scalar(ipc::TypeUInt32, 2)})},
      {"process id as type 2",
       testing_support::HandoffRequestWith({ipc::broker_form::ParamValue::Scalar(ipc::TypeInt32, 1)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ipc::broker_form::SandboxPIServiceManager manager;
    ipc::broker_form::BadMessageRecv defaultHandler;
    ipc::TestTransport transport;
    // A message id nobody serves follows, so the loop ends through the default handler.
    transport.Deliver(Concat(c.request, testing_support::PongReply()));
    ipc::Channel<ipc::TestTransport, ipc::broker_form::Encoder, ipc::broker_form::Decoder> channel(
        transport, &manager, &defaultHandler);
    testing_support::DebugCapture capture;
    EXPECT_EQ(channel.Receive(), ipc::ResultDefaultHandler);
    EXPECT_EQ(capture.Finish(), "!! svc:OnMsgArgCountError\n");
    EXPECT_TRUE(transport.sent().empty());
    EXPECT_EQ(channel.LastMessageId(), ipc::MsgReply);
  }
}

}  // namespace
