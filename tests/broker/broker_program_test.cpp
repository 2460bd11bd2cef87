// The real broker program, started as a child process and driven over its pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ipc/client_call.h"
#include "ipc/pipe_handoff.h"
#include "ipc/pipe_transport.h"
#include "ipc/wire.h"
#include "tests/broker/broker_sandbox.h"
#include "tests/ipc/pipe_name.h"
#include "tests/support/child_process.h"
#include "tests/support/pipe_listening.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::kStillRunning;

// A generous bound for a child that should end; never a measure of speed.
constexpr auto kEnds = 60s;

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out.push_back(static_cast<char>(c));  // test names are ASCII
  return out;
}

std::filesystem::path Broker() {
  return testing_support::ProgramPath("VantrelBroker");
}

std::string SelfPid() {
  return std::to_string(ipc::CurrentProcessId());
}

// "\\.\pipe\" is what the broker puts in front of its --ipc value.
std::u16string PipeValue(const std::u16string& pipeName) {
  return pipeName.substr(9);
}

std::string Tail(const std::u16string& pipeName, const std::string& pid) {
  return " --ipc=" + Utf8(PipeValue(pipeName)) + " --proc=" + pid;
}

// Connects to the broker's pipe once it exists; false when the broker ended
// first or the pipe never came.
bool Connect(ipc::PipeTransportWithMessagePump& client, const std::u16string& name, ChildProcess& broker) {
  const auto deadline = std::chrono::steady_clock::now() + kEnds;
  while (std::chrono::steady_clock::now() < deadline) {
    const ipc::PipeHandle handle = ipc::ConnectClientPipe(name);
    if (handle != ipc::kInvalidPipe) return client.Attach(handle);
    if (broker.Wait(10ms) != kStillRunning) return false;
  }
  return false;
}

ipc::BrokerReply Call(ipc::PipeTransportWithMessagePump& client, std::int32_t op,
                      const std::u16string& a = {}, const std::u16string& b = {},
                      const std::u16string& c = {}) {
  ipc::BrokerReply reply;
  reply.status = 99;
  EXPECT_EQ(ipc::plugin_form::CallBroker(client, op, a, b, c, reply), 1);
  return reply;
}

// A process to watch that ends only when told: another broker waiting for a
// peer that never comes (it would also end with this test program).
class Sleeper {
 public:
  explicit Sleeper(const std::u16string& tag) {
    EXPECT_TRUE(process_.Start(Broker(), Tail(testing_support::UniquePipeName(tag), SelfPid())));
    EXPECT_EQ(process_.Wait(50ms), kStillRunning);
  }
  std::string pid() const { return std::to_string(process_.pid()); }
  void End() {
    process_.Kill();
    process_.Wait(kEnds);
  }

 private:
  ChildProcess process_;
};

TEST(BrokerProgramTest, AnswersPingsAndRegistryRequestsThenEndsWhenThePeerCloses) {
  testing_support::BrokerSandbox box;
  const std::u16string name = testing_support::UniquePipeName(u"serve");
  ChildProcess broker;
  ASSERT_TRUE(broker.Start(Broker(), Tail(name, SelfPid())));
  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(Connect(client, name, broker));

  const std::u16string key = box.key() + u"\\Program";
  struct Step {
    std::int32_t op;
    std::u16string a, b, c;
    std::uint32_t status;
    std::u16string text;
  };
  const std::vector<Step> steps = {
      {OpPing, u"", u"", u"", 0, u"pong"},
      {OpKeyExists, key, u"", u"", 1, u""},
      {OpWriteString, key, u"Mode", u"m\u00e9tier", 0, u""},
      {OpReadString, key, u"mode", u"", 0, u"m\u00e9tier"},
      {OpWriteDword, key, u"Count", u"-1", 0, u""},
      {OpReadDword, key, u"Count", u"", 0, u"4294967295"},
      {OpWriteQword, key, u"Big", u"18446744073709551615", 0, u""},
      {OpReadQword, key, u"Big", u"", 0, u"18446744073709551615"},
      {OpWriteString, key + u"\\child", u"", u"", 0, u""},
      {OpEnumKeys, key, u"", u"", 0, std::u16string(u"child\0", 6)},
      {OpReadString, u"Software\\Microsoft", u"x", u"", 2, u""},
      {OpWriteString, key, u"a/b", u"x", 4, u""},
      {19, key, u"", u"", 4, u""},
      {OpDeleteTree, key, u"", u"", 0, u""},
      {OpKeyExists, key, u"", u"", 1, u""},
      {OpPing, u"", u"", u"", 0, u"pong"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const ipc::BrokerReply reply = Call(client, steps[i].op, steps[i].a, steps[i].b, steps[i].c);
    EXPECT_EQ(reply.status, steps[i].status);
    EXPECT_EQ(reply.text, steps[i].text);
  }
  EXPECT_EQ(broker.Wait(0ms), kStillRunning);
  client.Close();
  EXPECT_EQ(broker.Wait(kEnds), 0);
}

TEST(BrokerProgramTest, RefusalsAndBadRequestsAreLoggedAndServingGoesOn) {
  const std::u16string name = testing_support::UniquePipeName(u"logged");
  ChildProcess broker;
  ASSERT_TRUE(broker.StartCapturingDebugOutput(Broker(), Tail(name, SelfPid())));
  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(Connect(client, name, broker));

  const ipc::BrokerReply refused = Call(client, OpReadString, u"Software\\Microsoft", u"x");
  EXPECT_EQ(refused.status, static_cast<std::uint32_t>(StatusRefused));
  EXPECT_EQ(refused.text, u"");
  // Message 6 with four parameters gets no reply at all.
  ipc::plugin_form::Encoder fourParams;
  fourParams.Begin(4);
  for (int i = 0; i < 4; ++i) fourParams.Add(ipc::plugin_form::ParamValue::Scalar(ipc::TypeInt32, OpPing));
  fourParams.Finish(ipc::MsgRequest);
  ASSERT_TRUE(client.Send(fourParams.Bytes().data(), fourParams.Bytes().size()));
  EXPECT_EQ(Call(client, OpPing).text, u"pong");

  client.Close();
  EXPECT_EQ(broker.Wait(kEnds), 0);
  EXPECT_EQ(broker.DebugText(),
            "[VantrelBroker] denied: outside Vantrel subtree\n!! svc:OnMsgArgCountError\n");
}

TEST(BrokerProgramTest, APipeValueWithASpaceIsServedUnderTheWholeName) {
  const std::u16string name = testing_support::UniquePipeName(u"my pipe");
  ChildProcess broker;
  ASSERT_TRUE(broker.Start(Broker(), Tail(name, SelfPid())));
  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(Connect(client, name, broker));
  EXPECT_EQ(Call(client, OpPing).text, u"pong");
  client.Close();
  EXPECT_EQ(broker.Wait(kEnds), 0);
}

TEST(BrokerProgramTest, MalformedOrUnhandledMessagesEndItWithZero) {
  // A ping with its start marker broken, then message 1 with the value 1.
  std::vector<std::uint8_t> malformed(128, 0);
  malformed[0] = 'X';
  const std::uint8_t unhandled[] = {'K', 'R', 'O', 'M', 0, 0, 0, 0, 1,   0,   0,   0,   0, 0, 0, 0,
                                    1,   0,   0,   0,   0, 0, 0, 0, 7,   0,   0,   0,   0, 0, 0, 0,
                                    2,   0,   0,   0,   0, 0, 0, 0, 'M', 'O', 'R', 'K', 0, 0, 0, 0,
                                    1,   0,   0,   0,   0, 0, 0, 0, 'B', 'A', 'N', 'G', 0, 0, 0, 0};
  const std::vector<std::vector<std::uint8_t>> messages = {malformed,
                                                           {std::begin(unhandled), std::end(unhandled)}};
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    const std::u16string name = testing_support::UniquePipeName(u"bad " + std::u16string(1, u'0' + i));
    ChildProcess broker;
    ASSERT_TRUE(broker.Start(Broker(), Tail(name, SelfPid())));
    ipc::PipeTransportWithMessagePump client;
    ASSERT_TRUE(Connect(client, name, broker));
    EXPECT_EQ(Call(client, OpPing).text, u"pong");
    ASSERT_TRUE(client.Send(messages[i].data(), messages[i].size()));
    EXPECT_EQ(broker.Wait(kEnds), 0);
    EXPECT_TRUE(client.Receive().empty());  // nothing was sent back
    client.Close();
  }
}

TEST(BrokerProgramTest, EndsWithZeroWhenTheWatchedProcessEndsWhileServing) {
  Sleeper watched(u"watched serving");
  const std::u16string name = testing_support::UniquePipeName(u"serving");
  ChildProcess broker;
  ASSERT_TRUE(broker.Start(Broker(), Tail(name, watched.pid())));
  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(Connect(client, name, broker));
  EXPECT_EQ(Call(client, OpPing).text, u"pong");
  watched.End();
  EXPECT_EQ(broker.Wait(kEnds), 0);  // though this peer never closed
  client.Close();
}

TEST(BrokerProgramTest, EndsWithZeroWhenTheWatchedProcessEndsBeforeAnyPeerCame) {
  Sleeper watched(u"watched waiting");
  const std::u16string name = testing_support::UniquePipeName(u"waiting");
  ChildProcess broker;
  ASSERT_TRUE(broker.Start(Broker(), Tail(name, watched.pid())));
  // The broker watches the process before it creates its pipe, so once the
  // pipe listens the end below is the watched process's, not a failed watch.
  const auto deadline = std::chrono::steady_clock::now() + kEnds;
  while (!testing_support::PipeServerListening(name) && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(broker.Wait(10ms), kStillRunning);
  }
  ASSERT_TRUE(testing_support::PipeServerListening(name));
  watched.End();
  EXPECT_EQ(broker.Wait(kEnds), 0);
}

TEST(BrokerProgramTest, AProcessValueWithTrailingLettersWatchesItsNumber) {
  Sleeper watched(u"watched letters");
  const std::u16string name = testing_support::UniquePipeName(u"letters");
  ChildProcess broker;
  ASSERT_TRUE(broker.Start(Broker(), Tail(name, watched.pid() + "abc")));
  ipc::PipeTransportWithMessagePump client;
  ASSERT_TRUE(Connect(client, name, broker));
  EXPECT_EQ(Call(client, OpPing).text, u"pong");
  EXPECT_EQ(broker.Wait(0ms), kStillRunning);
  watched.End();
  EXPECT_EQ(broker.Wait(kEnds), 0);
  client.Close();
}

TEST(BrokerProgramTest, CommandLinesItCannotServeExitWithOne) {
  const std::string value = Utf8(PipeValue(testing_support::UniquePipeName(u"never")));
  const std::string pid = SelfPid();
  const std::string tails[] = {
      "",
      " --ipc=" + value,
      " --proc=" + pid + " --ipc=" + value,
      " --IPC=" + value + " --proc=" + pid,
      " -ipc=" + value + " --proc=" + pid,
      "--ipc=" + value + "--proc=" + pid,
      " --ipc=" + value + " --proc=",
      " --ipc=" + value + " --proc=abc",
      " --ipc=" + value + " --proc=-" + pid,
      " --ipc=" + value + " --proc=2147483647",
  };
  for (const std::string& tail : tails) {
    SCOPED_TRACE("command line tail '" + tail + "'");
    ChildProcess broker;
    ASSERT_TRUE(broker.Start(Broker(), tail));
    EXPECT_EQ(broker.Wait(kEnds), 1);
  }
}

TEST(BrokerProgramTest, ANameAlreadyServedExitsWithOne) {
  const std::u16string name = testing_support::UniquePipeName(u"taken");
  const ipc::PipeHandle taken = ipc::CreateServerPipe(name);
  ASSERT_NE(taken, ipc::kInvalidPipe);
  ChildProcess broker;
  ASSERT_TRUE(broker.Start(Broker(), Tail(name, SelfPid())));
  EXPECT_EQ(broker.Wait(kEnds), 1);
  ipc::ClosePipeHandle(taken);
}

}  // namespace
