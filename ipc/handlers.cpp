#include "ipc/handlers.h"

#include <vector>

#include "ipc/debug_output.h"

namespace ipc::broker_form {

int MsgOut::SendOut(MsgSender& channel, std::int32_t id, std::initializer_list<const ParamValue*> params) {
  const std::vector<const ParamValue*> list(params);
  return channel.Send(id, list.data(), static_cast<int>(list.size()));
}

bool MessageHandler::OnMsgArgCountError(int) {
  return false;
}

bool MessageHandler::OnMsgArgConvertError(std::int32_t) {
  return false;
}

int BadMessageRecv::OnMsgIn(std::int32_t, MsgSender&, const ParamValue*, int) {
  return ipc::ResultDefaultHandler;
}

bool SandboxPISvcBase::OnMsgArgCountError(int) {
  ipc::DebugOutput("!! svc:OnMsgArgCountError");
  return false;
}

// The broker reports a conversion error with the count error's line.
bool SandboxPISvcBase::OnMsgArgConvertError(std::int32_t) {
  ipc::DebugOutput("!! svc:OnMsgArgCountError");
  return false;
}

}  // namespace ipc::broker_form
