#include "bench/ipc_bench_server.h"

#include "ipc/channel.h"
#include "ipc/server_tuple.h"
#include "ipc/service_manager.h"

namespace bench {

namespace {

class PingSvc : public ServerTuple_5_2 {
 public:
  void Serve(std::int32_t, std::int32_t, const std::u16string&, const std::u16string&, const std::u16string&,
             std::int32_t& status, std::u16string& result) override {
    status = StatusOk;
    result = u"pong";
  }
};

}  // namespace

int ServePings(PipeTransportWithMessagePump& transport) {
  PingSvc svc;
  VantrelPluginServiceManager manager;
  manager.Register(ipc::MsgRequest, &svc);
  BadMessageRecv defaultHandler;
  ipc::Channel<PipeTransportWithMessagePump, ipc::Encoder, ipc::Decoder> channel(transport, &manager,
                                                                                 &defaultHandler);
  return channel.Receive();
}

}  // namespace bench
