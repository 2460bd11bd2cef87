// The broker's channel: receive-and-dispatch loop, sending, handler classes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ipc/channel.h"
#include "ipc/server_tuple.h"
#include "ipc/service_manager.h"
#include "ipc/test_transport.h"
#include "tests/ipc/wire_bytes.h"
#include "tests/support/debug_capture.h"

namespace {

using testing_support::Bytes;
using testing_support::Concat;
using testing_support::Words;
using BrokerChannel = ipc::Channel<ipc::TestTransport, ipc::broker_form::Encoder, ipc::broker_form::Decoder>;

// Answers ping the way the registry service will, and records every request.
class PingSvc : public ipc::broker_form::ServerTuple_5_2 {
 public:
  void Serve(std::int32_t op, std::int32_t hive, const std::u16string& textA, const std::u16string& textB,
             const std::u16string& textC, std::int32_t& status, std::u16string& result) override {
    ops.push_back(op);
    texts.push_back(textA + u"|" + textB + u"|" + textC);
    hives.push_back(hive);
    if (op == 99) throw std::runtime_error("inside a request");
    status = op == OpPing ? StatusOk : StatusBadArgument;
    if (op == OpPing) result = u"pong";
  }
  std::vector<std::int32_t> ops, hives;
  std::vector<std::u16string> texts;
};

class ChannelTest : public testing::Test {
 protected:
  ChannelTest() { manager.Register(ipc::MsgRequest, &svc); }

  int Serve(const Bytes& stream, const std::vector<std::size_t>& pieces = {}) {
    transport.Deliver(stream, pieces);
    BrokerChannel channel(transport, &manager, &defaultHandler);
    const int result = channel.Receive();
    lastId = channel.LastMessageId();
    return result;
  }

  // The replies the broker wrote, decoded.
  std::vector<std::vector<ipc::broker_form::ParamValue>> Replies() {
    std::vector<std::vector<ipc::broker_form::ParamValue>> out;
    ipc::broker_form::Decoder decoder;
    decoder.Append(transport.sent().data(), transport.sent().size());
    for (;;) {
      int r;
      do {
        r = decoder.Run();
      } while (r == 1);
      if (r != 3) break;
      EXPECT_EQ(decoder.MessageId(), ipc::MsgReply);
      out.emplace_back(decoder.Params(), decoder.Params() + decoder.Count());
      decoder.Reset();
    }
    EXPECT_EQ(decoder.Buffered(), 0u);
    return out;
  }

  static Bytes Request(std::int32_t op, std::vector<ipc::broker_form::ParamValue> texts) {
    ipc::broker_form::Encoder encoder;
    encoder.Begin(2 + static_cast<int>(texts.size()));
    encoder.Add(ipc::broker_form::ParamValue::Scalar(ipc::TypeInt32, op));
    encoder.Add(ipc::broker_form::ParamValue::Scalar(ipc::TypeInt32, HiveCurrentUser));
    for (const auto& t : texts) encoder.Add(t);
    encoder.Finish(ipc::MsgRequest);
    return Bytes(encoder.Bytes().begin(), encoder.Bytes().end());
  }

  static ipc::broker_form::ParamValue Text(const char16_t* text) {
    return ipc::broker_form::ParamValue::Wide(ipc::TypeWide, text);
  }

  ipc::TestTransport transport;
  PingSvc svc;
  ipc::broker_form::VantrelPluginServiceManager manager;
  ipc::broker_form::BadMessageRecv defaultHandler;
  std::int32_t lastId = 0;
};

TEST_F(ChannelTest, PingIsAnsweredWithPongThenThePeerCloses) {
  EXPECT_EQ(Serve(testing_support::PingRequest()), ipc::ResultReadFailed);
  EXPECT_EQ(transport.sent(), testing_support::PongReply());
  EXPECT_EQ(svc.texts, (std::vector<std::u16string>{u"||"}));
}

TEST_F(ChannelTest, TextsAndAbsentTextsReachServe) {
  const Bytes request = Request(
      OpReadString,
      {Text(u"Software\\Vantrel"), ipc::broker_form::ParamValue::Absent(ipc::TypeNoWide), Text(u"c")});
  EXPECT_EQ(Serve(request), ipc::ResultReadFailed);
  ASSERT_EQ(svc.texts.size(), 1u);
  EXPECT_EQ(svc.texts[0], u"Software\\Vantrel||c");
  EXPECT_EQ(svc.hives[0], HiveCurrentUser);
  const auto replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0][0].value, StatusBadArgument);
}

TEST_F(ChannelTest, TwoMessagesInOneReadAreServedInOrder) {
  const Bytes both = Concat(Request(OpPing, {Text(u"1"), Text(u""), Text(u"")}),
                            Request(OpReadDword, {Text(u"2"), Text(u""), Text(u"")}));
  EXPECT_EQ(Serve(both), ipc::ResultReadFailed);
  EXPECT_EQ(svc.ops, (std::vector<std::int32_t>{OpPing, OpReadDword}));
  EXPECT_EQ(transport.reads(), 2) << "one read held both; the second read saw the close";
  EXPECT_EQ(Replies().size(), 2u);
}

TEST_F(ChannelTest, PiecesSplitInsideWordsAreServedOnceWhole) {
  const Bytes stream = Concat(testing_support::PingRequest(), testing_support::PingRequest());
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    ipc::TestTransport pieces;
    pieces.DeliverRandomly(stream, seed, 37);
    BrokerChannel channel(pieces, &manager, &defaultHandler);
    ASSERT_EQ(channel.Receive(), ipc::ResultReadFailed) << "seed " << seed;
    ASSERT_EQ(pieces.sent(), Concat(testing_support::PongReply(), testing_support::PongReply()))
        << "seed " << seed;
  }
}

TEST_F(ChannelTest, MessageOneWithZeroIsANoOp) {
  const Bytes noop = Words({ipc::kStartMarker, 1, 1, 8, 2, ipc::kHeaderEndMarker, 0, ipc::kEndMarker});
  EXPECT_EQ(Serve(Concat(noop, testing_support::PingRequest())), ipc::ResultReadFailed);
  EXPECT_EQ(transport.sent(), testing_support::PongReply());
}

TEST_F(ChannelTest, MessageOneWithOneReachesTheDefaultHandler) {
  const Bytes one = Words({ipc::kStartMarker, 1, 1, 8, 2, ipc::kHeaderEndMarker, 1, ipc::kEndMarker});
  EXPECT_EQ(Serve(Concat(one, testing_support::PingRequest())), ipc::ResultDefaultHandler);
  EXPECT_EQ(lastId, 1);
  EXPECT_TRUE(transport.sent().empty()) << "the ping after it is never served";
}

TEST_F(ChannelTest, UnknownIdWithoutDefaultHandlerIsNoHandler) {
  transport.Deliver(testing_support::PongReply());
  BrokerChannel channel(transport, &manager, nullptr);
  EXPECT_EQ(channel.Receive(), ipc::ResultNoHandler);
  EXPECT_EQ(channel.LastMessageId(), 7);
}

TEST_F(ChannelTest, MalformedInputEndsTheLoop) {
  Bytes bad = testing_support::PingRequest();
  bad[0] ^= 1;
  EXPECT_EQ(Serve(bad), ipc::ResultMalformed);
  EXPECT_TRUE(transport.sent().empty());
}

TEST_F(ChannelTest, WrongRequestShapesAreReportedNotAnsweredAndServingGoesOn) {
  struct Case {
    const char* name;
    Bytes request;
  };
  const Case cases[] = {
      {"four parameters", Request(OpPing, {Text(u""), Text(u"")})},
      {"six parameters", Request(OpPing, {Text(u""), Text(u""), Text(u""), Text(u"")})},
      {"type 24 text",
       Request(OpPing, {Text(u""), ipc::broker_form::ParamValue::Wide(ipc::TypeWideZ, u"z"), Text(u"")})},
      {"narrow text",
       Request(OpPing, {ipc::broker_form::ParamValue::Narrow(ipc::TypeNarrow, "a"), Text(u""), Text(u"")})},
      {"operation as type 4",
       Words({ipc::kStartMarker, 6, 5, 16, 4, 2, testing_support::kWide25, testing_support::kWide25,
              testing_support::kWide25, ipc::kHeaderEndMarker, 11, 0, 0, 0, 0, ipc::kEndMarker})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ipc::TestTransport stream;
    stream.Deliver(Concat(c.request, testing_support::PingRequest()));
    BrokerChannel channel(stream, &manager, &defaultHandler);
    testing_support::DebugCapture capture;
    EXPECT_EQ(channel.Receive(), ipc::ResultReadFailed);
    EXPECT_EQ(capture.Finish(), "!! svc:OnMsgArgCountError\n");
    EXPECT_EQ(stream.sent(), testing_support::PongReply()) << "only the ping after it is answered";
  }
}

TEST_F(ChannelTest, AnExceptionInsideARequestIsStatusThree) {
  EXPECT_EQ(Serve(Request(99, {Text(u""), Text(u""), Text(u"")})), ipc::ResultReadFailed);
  const auto replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0][0].value, StatusWin32Failed);
  EXPECT_EQ(replies[0][1].wide, u"");
}

TEST_F(ChannelTest, AFailedReplyWriteEndsTheLoop) {
  transport.FailSends(true);
  EXPECT_EQ(Serve(Concat(testing_support::PingRequest(), testing_support::PingRequest())),
            ipc::ResultWriteFailed);
  EXPECT_EQ(svc.ops.size(), 1u);
}

TEST_F(ChannelTest, SendResults) {
  BrokerChannel channel(transport, &manager, &defaultHandler);
  const auto good = ipc::broker_form::ParamValue::Scalar(ipc::TypeInt32, 1);
  const auto bad = ipc::broker_form::ParamValue::Scalar(15, 1);
  const ipc::broker_form::ParamValue* mixed[] = {&good, &bad};
  EXPECT_EQ(channel.Send(7, mixed, 2), ipc::ResultEncodeFailed);
  EXPECT_TRUE(transport.sent().empty()) << "nothing is written on an encoding failure";
  EXPECT_EQ(channel.Send(7, mixed, 1), ipc::ResultOk);
  EXPECT_EQ(transport.sent().size(), 8u * 8);
  transport.FailSends(true);
  EXPECT_EQ(channel.Send(7, mixed, 1), ipc::ResultWriteFailed);
}

TEST_F(ChannelTest, ServiceLookup) {
  EXPECT_EQ(manager.Lookup(ipc::MsgRequest), &svc);
  EXPECT_NE(manager.Lookup(ipc::MsgGetHandle), nullptr) << "message 3 through the base lookup";
  for (std::int32_t id : {0, 1, 2, 4, 5, 7, 8, 1000}) EXPECT_EQ(manager.Lookup(id), nullptr) << id;
  ipc::broker_form::SandboxPIServiceManager base;
  EXPECT_EQ(base.Lookup(ipc::MsgRequest), nullptr);
  EXPECT_NE(base.Lookup(ipc::MsgGetHandle), nullptr);
}

TEST_F(ChannelTest, DefaultHandlerRefusesEverything) {
  EXPECT_FALSE(defaultHandler.OnMsgArgCountError(3));
  EXPECT_FALSE(defaultHandler.OnMsgArgConvertError(25));
}

TEST_F(ChannelTest, ServeIsReachedOnlyForItsOwnId) {
  BrokerChannel channel(transport, &manager, &defaultHandler);
  ipc::broker_form::ParamValue values[5];
  EXPECT_EQ(svc.OnMsgIn(ipc::MsgGetHandle, channel, values, 5), ipc::ResultNoHandler);
  EXPECT_TRUE(svc.ops.empty());
  EXPECT_TRUE(transport.sent().empty());
}

TEST_F(ChannelTest, WordsThatNeverCompleteCannotGrowTheBufferPastTheBound) {
  // Odd-sized pieces forever: the buffered length never becomes a multiple of 8.
  class Endless {
   public:
    std::span<const std::uint8_t> Receive() {
      total += piece.size();
      return piece;
    }
    bool Send(const std::uint8_t*, std::size_t) { return true; }
    std::vector<std::uint8_t> piece = std::vector<std::uint8_t>(4095, 0x4b);
    std::size_t total = 0;
  } endless;
  ipc::Channel<Endless, ipc::broker_form::Encoder, ipc::broker_form::Decoder> channel(endless, &manager,
                                                                                      &defaultHandler);
  EXPECT_EQ(channel.Receive(), ipc::ResultMalformed);
  EXPECT_LE(endless.total, ipc::kMaxBufferBytes + ipc::kChunkBytes);
}

}  // namespace
