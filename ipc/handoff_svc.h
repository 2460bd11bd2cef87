// Message 3: make a fresh pipe and hand one end of it to another process.
#ifndef IPC_HANDOFF_SVC_H_
#define IPC_HANDOFF_SVC_H_

#include <cstdint>
#include <string>

#include "ipc/handlers.h"

class SbxPISDKGetHandleToPluginIPCChannelSvc : public SandboxPISvcBase, public ipc::MsgIn {
 public:
  SbxPISDKGetHandleToPluginIPCChannelSvc() : ipc::MsgIn(ipc::MsgGetHandle) {}

  int OnMsgIn(std::int32_t id, ipc::MsgSender& channel, const ipc::ParamValue* params, int count) override;

  // "\\.\pipe\ko.<own pid>.<tick count>.<next sequence number>", lowercase hex.
  static std::u16string NextPipeName();
  // Closes the broker's end of the most recent pipe, when the service ends.
  static void CloseBrokerEnd();
};

#endif  // IPC_HANDOFF_SVC_H_
