#include "ipc/handoff_svc.h"

#include <atomic>
#include <cstdio>

#include "ipc/param_converter.h"
#include "ipc/pipe_handoff.h"

namespace ipc::broker_form {

namespace {

std::atomic<std::uint32_t> g_sequence{0};

// The broker's end of the most recent pipe; it is never read or written, only
// held open so the pipe stays alive.
PipeTransportWithMessagePump& BrokerEnd() {
  static PipeTransportWithMessagePump* transport = new PipeTransportWithMessagePump;
  return *transport;
}

}  // namespace

std::u16string SbxPISDKGetHandleToPluginIPCChannelSvc::NextPipeName() {
  const std::uint32_t sequence = g_sequence.fetch_add(1) + 1;
  char text[64];
  std::snprintf(text, sizeof text, "\\\\.\\pipe\\ko.%x.%x.%x", ipc::CurrentProcessId(), ipc::TickCount(),
                sequence);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

void SbxPISDKGetHandleToPluginIPCChannelSvc::CloseBrokerEnd() {
  BrokerEnd().Close();
  BrokerEnd().ReleaseBuffer();
}

int SbxPISDKGetHandleToPluginIPCChannelSvc::OnMsgIn(std::int32_t id, MsgSender& channel,
                                                    const ParamValue* params, int count) {
  if (id != MsgInId()) return ipc::ResultNoHandler;
  if (count != 1) {
    OnMsgArgCountError(count);
    return ipc::ResultOk;
  }
  std::int32_t pid = 0;
  if (!MsgParamConverter::ToInt(params[0], ipc::TypeUInt32, pid)) {
    OnMsgArgConvertError(ipc::TypeUInt32);
    return ipc::ResultOk;
  }
  const std::u16string name = NextPipeName();
  const ipc::HandoffResult made = ipc::HandOffNewPipe(static_cast<std::uint32_t>(pid), name);
  const ParamValue error = MsgParamConverter::FromInt(ipc::TypeUInt32, static_cast<std::int32_t>(made.error));
  const ParamValue handle =
      MsgParamConverter::FromInt(ipc::TypeHandle, static_cast<std::int32_t>(made.handle));
  const int sent = SendOut(channel, ipc::MsgGetHandleReply, {&error, &handle});
  if (made.handle != -1) BrokerEnd().Attach(ipc::OpenHandedOffClientEnd(name));
  return sent;
}

}  // namespace ipc::broker_form
