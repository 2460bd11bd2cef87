// Message 3: make a fresh pipe and hand one end of it to another process.
#ifndef IPC_HANDOFF_SVC_H_
#define IPC_HANDOFF_SVC_H_

#include <cstdint>
#include <string>

#include "ipc/handlers.h"

namespace ipc::broker_form {

class SbxPISDKGetHandleToPluginIPCChannelSvc : public SandboxPISvcBase, public MsgIn {
 public:
  SbxPISDKGetHandleToPluginIPCChannelSvc() : MsgIn(ipc::MsgGetHandle) {}

  int OnMsgIn(std::int32_t id, MsgSender& channel, const ParamValue* params, int count) override;

  // "\\.\pipe\ko.<own pid>.<tick count>.<next sequence number>", lowercase hex.
  static std::u16string NextPipeName();
  // Closes the broker's end of the most recent pipe, when the service ends.
  static void CloseBrokerEnd();
};

}  // namespace ipc::broker_form

#endif  // IPC_HANDOFF_SVC_H_
