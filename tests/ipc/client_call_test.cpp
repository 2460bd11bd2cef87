// The plug-in's side of a call, in the plug-in's 64-bit form.
#include <gtest/gtest.h>

#include "ipc/client_call.h"
#include "ipc/test_transport.h"
#include "tests/ipc/wire_bytes.h"
#include "tests/support/debug_capture.h"

namespace {

using testing_support::Bytes;
using testing_support::Concat;
using testing_support::kWide25;
using testing_support::Words;

Bytes Reply(std::vector<ipc::plugin_form::ParamValue> values, std::int32_t id = ipc::MsgReply) {
  ipc::plugin_form::Encoder encoder;
  encoder.Begin(static_cast<int>(values.size()));
  for (const auto& v : values) EXPECT_TRUE(encoder.Add(v));
  encoder.Finish(id);
  return Bytes(encoder.Bytes().begin(), encoder.Bytes().end());
}

ipc::plugin_form::ParamValue Status(std::int64_t status) {
  return ipc::plugin_form::ParamValue::Scalar(ipc::TypeInt32, status);
}
ipc::plugin_form::ParamValue Text(const char16_t* text) {
  return ipc::plugin_form::ParamValue::Wide(ipc::TypeWide, text);
}

struct Outcome {
  int result;
  ipc::BrokerReply reply;
  std::string debug;
  Bytes sent;
};

Outcome Call(const Bytes& incoming, const std::vector<std::size_t>& pieces = {}) {
  ipc::TestTransport transport;
  transport.Deliver(incoming, pieces);
  Outcome out;
  out.reply.text = u"untouched";
  testing_support::DebugCapture capture;
  out.result = ipc::plugin_form::CallBroker(transport, OpPing, u"", u"", u"", out.reply);
  out.debug = capture.Finish();
  out.sent = transport.sent();
  return out;
}

TEST(ClientCallTest, EmptyPingRequestIsSixteenWords) {
  const Outcome out = Call(testing_support::PongReply());
  EXPECT_EQ(out.sent, testing_support::PingRequest());
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(out.reply.status, 0u);
  EXPECT_EQ(out.reply.text, u"pong");
  EXPECT_EQ(out.debug, "");
}

TEST(ClientCallTest, RequestCarriesOperationHiveZeroAndThreeWideTexts) {
  ipc::TestTransport transport;
  transport.Deliver(testing_support::PongReply());
  ipc::BrokerReply reply;
  ASSERT_EQ(ipc::plugin_form::CallBroker(transport, OpWriteString, u"Software\\Vantrel", u"Name", u"", reply),
            1);
  ipc::plugin_form::Decoder decoder;
  decoder.Append(transport.sent().data(), transport.sent().size());
  while (decoder.Run() == 1) {
  }
  ASSERT_EQ(decoder.state(), ipc::plugin_form::Decoder::StateComplete);
  EXPECT_EQ(decoder.MessageId(), ipc::MsgRequest);
  ASSERT_EQ(decoder.Count(), 5);
  const auto* p = decoder.Params();
  EXPECT_EQ(p[0].value, OpWriteString);
  EXPECT_EQ(p[1].value, HiveCurrentUser);
  EXPECT_EQ(p[2].wide, u"Software\\Vantrel");
  EXPECT_EQ(p[3].wide, u"Name");
  for (int i = 2; i < 5; ++i) EXPECT_EQ(p[i].type, ipc::TypeWide) << "empty texts are type 25 too";
}

struct ReplyCase {
  const char* name;
  Bytes incoming;
  int result;
  std::uint32_t status;
  std::u16string text;
  std::string debug;
};

std::vector<ReplyCase> ReplyCases() {
  const Bytes pong = testing_support::PongReply();
  const Bytes noop = Words({ipc::kStartMarker, 1, 1, 8, 2, ipc::kHeaderEndMarker, 0, ipc::kEndMarker});
  const Bytes three = Reply({Status(0), Text(u"a"), Text(u"b")});
  const Bytes uintStatus = Reply({ipc::plugin_form::ParamValue::Scalar(ipc::TypeUInt32, 0), Text(u"x")});
  const Bytes narrowText = Reply({Status(0), ipc::plugin_form::ParamValue::Narrow(ipc::TypeNarrow, "x")});
  const Bytes message4 = Reply(
      {ipc::plugin_form::ParamValue::Scalar(ipc::TypeUInt32, 0), ipc::plugin_form::ParamValue::Scalar(7, -1)},
      4);
  Bytes bad = pong;
  bad[8 * 10] ^= 1;
  return {
      {"status 4 with text", Reply({Status(4), Text(u"why")}), 1, 4, u"why", ""},
      {"absent text", Reply({Status(1), ipc::plugin_form::ParamValue::Absent(ipc::TypeNoWide)}), 1, 1, u"",
       ""},
      {"no-op first", Concat(noop, pong), 1, 0, u"pong", ""},
      {"three parameters, then close", three, -5, 0, u"untouched", "!! rpc:OnMsgArgCountError\n"},
      {"three parameters, then a reply", Concat(three, pong), 1, 0, u"pong", "!! rpc:OnMsgArgCountError\n"},
      {"status of type 4, then a reply", Concat(uintStatus, pong), 1, 0, u"pong",
       "!! rpc:OnMsgArgConvertError\n"},
      {"narrow text, then close", narrowText, -5, 0, u"untouched", "!! rpc:OnMsgArgConvertError\n"},
      {"message 4", Concat(message4, pong), -10, 0, u"untouched", ""},
      {"malformed", bad, -7, 0, u"untouched", ""},
      {"nothing at all", {}, -5, 0, u"untouched", ""},
  };
}

TEST(ClientCallTest, ReplyHandling) {
  for (const ReplyCase& c : ReplyCases()) {
    SCOPED_TRACE(c.name);
    const Outcome out = Call(c.incoming);
    EXPECT_EQ(out.result, c.result);
    if (c.result == 1) {
      EXPECT_EQ(out.reply.status, c.status);
    }
    EXPECT_EQ(out.reply.text, c.text);
    EXPECT_EQ(out.debug, c.debug);
  }
}

TEST(ClientCallTest, ReplyInPiecesEndingInsideWords) {
  for (std::size_t cut = 1; cut < testing_support::PongReply().size(); ++cut) {
    const Outcome out = Call(testing_support::PongReply(), {cut, 3});
    ASSERT_EQ(out.result, 1) << "cut at " << cut;
    EXPECT_EQ(out.reply.text, u"pong");
  }
}

TEST(ClientCallTest, BytesAfterTheReplyAreDropped) {
  ipc::TestTransport transport;
  transport.Deliver(Concat(testing_support::PongReply(), Reply({Status(2), Text(u"late")})));
  ipc::BrokerReply reply;
  ASSERT_EQ(ipc::plugin_form::CallBroker(transport, OpPing, u"", u"", u"", reply), 1);
  EXPECT_EQ(reply.text, u"pong");
  // The next call starts from an empty decoder and reads afresh.
  transport.Deliver(Reply({Status(3), Text(u"")}));
  ASSERT_EQ(ipc::plugin_form::CallBroker(transport, OpPing, u"", u"", u"", reply), 1);
  EXPECT_EQ(reply.status, 3u);
}

TEST(ClientCallTest, AFailedSendReadsNothing) {
  ipc::TestTransport transport;
  transport.Deliver(testing_support::PongReply());
  transport.FailSends(true);
  ipc::BrokerReply reply;
  EXPECT_EQ(ipc::plugin_form::CallBroker(transport, OpPing, u"", u"", u"", reply), -4);
  EXPECT_EQ(transport.reads(), 0);
}

TEST(ClientCallTest, StatusIsTheLowHalfOfTheIntegerField) {
  // A 64-bit writer may fill the high half; only the low 32 bits count.
  const Bytes reply = Words({ipc::kStartMarker, 7, 2, 10, 2, 9, ipc::kHeaderEndMarker, 0x0000000100000002ull,
                             ~std::uint64_t{0}, ipc::kEndMarker});
  const Outcome out = Call(reply);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.reply.status, 2u);
  EXPECT_EQ(out.reply.text, u"");
}

}  // namespace
