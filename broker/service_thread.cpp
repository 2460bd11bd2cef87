#include "broker/service_thread.h"

#include <memory>
#include <new>

#include "broker/registry_svc.h"
#include "ipc/broker_form.h"
#include "ipc/channel.h"
#include "ipc/handlers.h"
#include "ipc/handoff_svc.h"
#include "ipc/service_manager.h"

namespace broker {

int ServePipe(PipeHandle pipe, StartSignals& signals) {
  PipeTransportWithMessagePump transport;
  transport.SetPump(false);
  if (!transport.Open(pipe, true)) {
    signals.Failed();
    transport.Close();
    transport.ReleaseBuffer();
    return pipe == kInvalidPipe ? ServiceInvalidHandle : ServiceConnectFailed;
  }

  // One request service for the life of the process; it keeps no state.
  static VantrelBrokerRegistrySvc registrySvc;
  auto services =
      std::unique_ptr<VantrelPluginServiceManager>(new (std::nothrow) VantrelPluginServiceManager);
  if (!services) {
    signals.Failed();
    transport.Close();
    transport.ReleaseBuffer();
    return ServiceConnectFailed;
  }
  services->Register(ipc::MsgRequest, &registrySvc);
  signals.Connected();

  {
    BadMessageRecv unhandled;
    ipc::Channel<PipeTransportWithMessagePump, ipc::Encoder, ipc::Decoder> channel(transport, services.get(),
                                                                                   &unhandled);
    channel.Receive();
  }

  services.reset();
  SbxPISDKGetHandleToPluginIPCChannelSvc::CloseBrokerEnd();
  transport.ReleaseBuffer();
  transport.Close();
  return ServiceEnded;
}

}  // namespace broker
