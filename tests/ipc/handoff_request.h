// Message 3 requests and their replies, for the broker's form.
#ifndef TESTS_IPC_HANDOFF_REQUEST_H_
#define TESTS_IPC_HANDOFF_REQUEST_H_

#include <cstdint>
#include <vector>

#include "ipc/broker_form.h"
#include "ipc/channel.h"
#include "ipc/service_manager.h"
#include "ipc/test_transport.h"
#include "tests/ipc/wire_bytes.h"

namespace testing_support {

inline Bytes HandoffRequestWith(const std::vector<ipc::broker_form::ParamValue>& values) {
  ipc::broker_form::Encoder encoder;
  encoder.Begin(static_cast<int>(values.size()));
  for (const auto& v : values) encoder.Add(v);
  encoder.Finish(ipc::MsgGetHandle);
  return Bytes(encoder.Bytes().begin(), encoder.Bytes().end());
}

struct HandoffReply {
  int loopResult = 0;
  int count = 0;
  std::int32_t id = 0;
  std::int32_t error = 0;
  std::int32_t handle = 0;
  std::int32_t handleType = 0;
};

// Serves one message 3 for process `pid` and decodes the reply.
inline HandoffReply AskForHandle(std::uint32_t pid) {
  ipc::broker_form::SandboxPIServiceManager manager;
  ipc::broker_form::BadMessageRecv defaultHandler;
  ipc::TestTransport transport;
  transport.Deliver(HandoffRequestWith(
      {ipc::broker_form::ParamValue::Scalar(ipc::TypeUInt32, static_cast<std::int32_t>(pid))}));
  ipc::Channel<ipc::TestTransport, ipc::broker_form::Encoder, ipc::broker_form::Decoder> channel(
      transport, &manager, &defaultHandler);
  HandoffReply reply;
  reply.loopResult = channel.Receive();
  ipc::broker_form::Decoder decoder;
  decoder.Append(transport.sent().data(), transport.sent().size());
  while (decoder.Run() == 1) {
  }
  if (decoder.state() != ipc::broker_form::Decoder::StateComplete) return reply;
  reply.id = decoder.MessageId();
  reply.count = decoder.Count();
  if (reply.count == 2) {
    reply.error = decoder.Params()[0].value;
    reply.handle = decoder.Params()[1].value;
    reply.handleType = decoder.Params()[1].type;
  }
  return reply;
}

}  // namespace testing_support

#endif  // TESTS_IPC_HANDOFF_REQUEST_H_
