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

int ServePipe(ipc::PipeHandle pipe, StartSignals& signals) {
  ipc::PipeTransportWithMessagePump transport;
  transport.SetPump(false);
  if (!transport.Open(pipe, true)) {
    signals.Failed();
    transport.Close();
    transport.ReleaseBuffer();
    return pipe == ipc::kInvalidPipe ? ServiceInvalidHandle : ServiceConnectFailed;
  }

  // One request service for the life of the process; it keeps no state.
  static broker::VantrelBrokerRegistrySvc registrySvc;
  auto services = std::unique_ptr<ipc::broker_form::VantrelPluginServiceManager>(
      new (std::nothrow) ipc::broker_form::VantrelPluginServiceManager);
  if (!services) {
    signals.Failed();
    transport.Close();
    transport.ReleaseBuffer();
    return ServiceConnectFailed;
  }
  services->Register(ipc::MsgRequest, &registrySvc);
  signals.Connected();

  {
    ipc::broker_form::BadMessageRecv unhandled;
    ipc::Channel<ipc::PipeTransportWithMessagePump, ipc::broker_form::Encoder, ipc::broker_form::Decoder>
        channel(transport, services.get(), &unhandled);
    channel.Receive();
  }

  services.reset();
  ipc::broker_form::SbxPISDKGetHandleToPluginIPCChannelSvc::CloseBrokerEnd();
  transport.ReleaseBuffer();
  transport.Close();
  return ServiceEnded;
}

}  // namespace broker
