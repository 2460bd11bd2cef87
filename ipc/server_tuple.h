// A service of five request arguments and two results: message 6 in,
// message 7 out.
#ifndef IPC_SERVER_TUPLE_H_
#define IPC_SERVER_TUPLE_H_

#include <cstdint>
#include <string>

#include "ipc/handlers.h"

namespace ipc::broker_form {

class ServerTuple_5_2 : public SandboxPISvcBase, public MsgIn {
 public:
  ServerTuple_5_2() : MsgIn(ipc::MsgRequest) {}

  int OnMsgIn(std::int32_t id, MsgSender& channel, const ParamValue* params, int count) final;

  // Fills the reply's status and text for one request.
  virtual void Serve(std::int32_t op, std::int32_t hive, const std::u16string& textA,
                     const std::u16string& textB, const std::u16string& textC, std::int32_t& status,
                     std::u16string& result) = 0;
};

}  // namespace ipc::broker_form

#endif  // IPC_SERVER_TUPLE_H_
