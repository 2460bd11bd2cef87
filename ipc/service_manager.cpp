#include "ipc/service_manager.h"

namespace ipc::broker_form {

MsgHandlerBase* SandboxPIServiceManager::Lookup(std::int32_t id) {
  return id == ipc::MsgGetHandle ? &handoff_ : nullptr;
}

MsgHandlerBase* VantrelPluginServiceManager::Lookup(std::int32_t id) {
  const auto found = services_.find(id);
  return found != services_.end() ? found->second : SandboxPIServiceManager::Lookup(id);
}

}  // namespace ipc::broker_form
