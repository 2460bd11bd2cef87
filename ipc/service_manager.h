// Which handler serves a message id on the broker's channel.
#ifndef IPC_SERVICE_MANAGER_H_
#define IPC_SERVICE_MANAGER_H_

#include <cstdint>
#include <map>

#include "ipc/handoff_svc.h"

namespace ipc::broker_form {

class SandboxPIServiceManager : public ServiceLookup {
 public:
  // Message 3 is always served; every other id has no handler here.
  MsgHandlerBase* Lookup(std::int32_t id) override;

 private:
  SbxPISDKGetHandleToPluginIPCChannelSvc handoff_;
};

class VantrelPluginServiceManager : public SandboxPIServiceManager {
 public:
  void Register(std::int32_t id, MsgHandlerBase* handler) { services_[id] = handler; }
  MsgHandlerBase* Lookup(std::int32_t id) override;

 private:
  std::map<std::int32_t, MsgHandlerBase*> services_;
};

}  // namespace ipc::broker_form

#endif  // IPC_SERVICE_MANAGER_H_
