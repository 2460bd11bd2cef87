#include "tests/ipc/ping_server.h"

#include "ipc/channel.h"
#include "ipc/server_tuple.h"
#include "ipc/service_manager.h"

namespace testing_support {

namespace {

class EchoSvc : public ipc::broker_form::ServerTuple_5_2 {
 public:
  void Serve(std::int32_t op, std::int32_t, const std::u16string& textA, const std::u16string&,
             const std::u16string&, std::int32_t& status, std::u16string& result) override {
    status = op == OpPing ? StatusOk : StatusBadArgument;
    result = op == OpPing ? u"pong" : textA;
  }
};

}  // namespace

int ServePings(ipc::PipeTransportWithMessagePump& transport) {
  EchoSvc svc;
  ipc::broker_form::VantrelPluginServiceManager manager;
  manager.Register(ipc::MsgRequest, &svc);
  ipc::broker_form::BadMessageRecv defaultHandler;
  ipc::Channel<ipc::PipeTransportWithMessagePump, ipc::broker_form::Encoder, ipc::broker_form::Decoder>
      channel(transport, &manager, &defaultHandler);
  return channel.Receive();
}

}  // namespace testing_support
