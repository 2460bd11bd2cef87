// The real pipe transport on this platform, with the plug-in's client talking
// to a broker-form server.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "ipc/client_call.h"
#include "ipc/pipe_handoff.h"
#include "ipc/pipe_transport.h"
#include "tests/ipc/ping_server.h"
#include "tests/ipc/pipe_name.h"

namespace {

using testing_support::UniquePipeName;

// A connected pair: server end opened with the connect step, client attached.
struct Pair {
  explicit Pair(const std::u16string& tag, bool clientFirst = false) {
    const std::u16string name = UniquePipeName(tag);
    const ipc::PipeHandle serverEnd = ipc::CreateServerPipe(name);
    EXPECT_NE(serverEnd, ipc::kInvalidPipe);
    if (clientFirst) {
      EXPECT_TRUE(client.Attach(ipc::ConnectClientPipe(name)));
      EXPECT_TRUE(server.Open(serverEnd, true));
    } else {
      std::thread connector([&] { EXPECT_TRUE(client.Attach(ipc::ConnectClientPipe(name))); });
      EXPECT_TRUE(server.Open(serverEnd, true));
      connector.join();
    }
  }
  ~Pair() {
    client.Close();
    server.Close();
  }
  ipc::PipeTransportWithMessagePump server;
  ipc::PipeTransportWithMessagePump client;
};

TEST(PipeTransportTest, PluginCallsBrokerOverARealPipe) {
  for (bool pump : {false, true}) {
    SCOPED_TRACE(pump ? "pumping waits" : "plain waits");
    Pair pair(pump ? u"calls pumping" : u"calls");
    pair.server.SetPump(pump);
    pair.client.SetPump(pump);
    int served = 0;
    std::thread server([&] { served = testing_support::ServePings(pair.server); });
    ipc::BrokerReply reply;
    EXPECT_EQ(ipc::plugin_form::CallBroker(pair.client, OpPing, u"", u"", u"", reply), 1);
    EXPECT_EQ(reply.status, 0u);
    EXPECT_EQ(reply.text, u"pong");
    const std::u16string big(3000, u'\u00e9');  // a 6000-byte text: more than one read each way
    EXPECT_EQ(ipc::plugin_form::CallBroker(pair.client, OpReadString, big, u"b", u"c", reply), 1);
    EXPECT_EQ(reply.status, 4u);
    EXPECT_EQ(reply.text, big);
    pair.client.Close();
    server.join();
    EXPECT_EQ(served, ipc::ResultReadFailed) << "the peer closed";
  }
}

TEST(PipeTransportTest, PeerCloseMakesReceiveReturnNothing) {
  Pair pair(u"peer close");
  const std::uint8_t byte = 7;
  ASSERT_TRUE(pair.client.Send(&byte, 1));
  const auto first = pair.server.Receive();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], 7);
  pair.client.Close();
  EXPECT_TRUE(pair.server.Receive().empty());
  EXPECT_FALSE(pair.server.Send(&byte, 1));
}

TEST(PipeTransportTest, ALargeBlockIsWrittenWholeAndReadInChunks) {
  Pair pair(u"large");
  std::vector<std::uint8_t> block(1 << 20);
  std::iota(block.begin(), block.end(), 0);
  bool sent = false;
  std::thread writer([&] { sent = pair.client.Send(block.data(), block.size()); });
  std::vector<std::uint8_t> got;
  int reads = 0;
  while (got.size() < block.size()) {
    const auto chunk = pair.server.Receive();
    ASSERT_FALSE(chunk.empty());
    ASSERT_LE(chunk.size(), 4096u);
    got.insert(got.end(), chunk.begin(), chunk.end());
    ++reads;
  }
  writer.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(got, block);
  EXPECT_GE(reads, 256);
}

TEST(PipeTransportTest, AClientThatCameFirstIsConnected) {
  Pair pair(u"client first", true);
  const std::uint8_t byte = 9;
  ASSERT_TRUE(pair.server.Send(&byte, 1));
  const auto chunk = pair.client.Receive();
  ASSERT_EQ(chunk.size(), 1u);
  EXPECT_EQ(chunk[0], 9);
}

TEST(PipeTransportTest, ASecondServerOnTheSameNameFails) {
  const std::u16string name = UniquePipeName(u"taken");
  const ipc::PipeHandle first = ipc::CreateServerPipe(name);
  ASSERT_NE(first, ipc::kInvalidPipe);
  EXPECT_EQ(ipc::CreateServerPipe(name), ipc::kInvalidPipe);
  ipc::ClosePipeHandle(first);
}

TEST(PipeTransportTest, AClientTellsWhichProcessServesIt) {
  const std::u16string name = UniquePipeName(u"server");
  const ipc::PipeHandle server = ipc::CreateServerPipe(name);
  ASSERT_NE(server, ipc::kInvalidPipe);
  const ipc::PipeHandle client = ipc::ConnectClientPipe(name);
  ASSERT_NE(client, ipc::kInvalidPipe);
  EXPECT_TRUE(ipc::PipeServerIs(client, ipc::CurrentProcessId()));
  EXPECT_FALSE(ipc::PipeServerIs(client, ipc::CurrentProcessId() + 1));
  EXPECT_FALSE(ipc::PipeServerIs(ipc::kInvalidPipe, ipc::CurrentProcessId()));
  ipc::ClosePipeHandle(client);
  ipc::ClosePipeHandle(server);
}

TEST(PipeTransportTest, NoClientForANameNobodyServes) {
  EXPECT_EQ(ipc::ConnectClientPipe(UniquePipeName(u"nobody")), ipc::kInvalidPipe);
}

TEST(PipeTransportTest, TheInvalidHandleDoesNothing) {
  ipc::PipeTransportWithMessagePump transport;
  EXPECT_EQ(transport.handle(), ipc::kInvalidPipe);
  EXPECT_FALSE(transport.pump());
  EXPECT_FALSE(transport.Open(ipc::kInvalidPipe, true));
  EXPECT_FALSE(transport.Open(ipc::kInvalidPipe, false));
  EXPECT_FALSE(transport.Attach(ipc::kInvalidPipe));
  EXPECT_TRUE(transport.Receive().empty());
  const std::uint8_t byte = 1;
  EXPECT_FALSE(transport.Send(&byte, 1));
  transport.Close();
}

}  // namespace
