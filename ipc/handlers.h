// The broker's handler classes and the mixins that bind a handler to a
// message id and let it reply.
#ifndef IPC_HANDLERS_H_
#define IPC_HANDLERS_H_

#include <cstdint>
#include <initializer_list>

#include "ipc/broker_form.h"

namespace ipc::broker_form {

// Lets a handler send on the channel its message arrived on.
class MsgOut {
 protected:
  int SendOut(MsgSender& channel, std::int32_t id, std::initializer_list<const ParamValue*> params);
};

// Binds a handler to the one message id it serves.
class MsgIn {
 public:
  explicit MsgIn(std::int32_t id) : msgInId_(id) {}
  std::int32_t MsgInId() const { return msgInId_; }

 private:
  std::int32_t msgInId_;
};

class MessageHandler : public MsgHandlerBase {
 public:
  bool OnMsgArgCountError(int count) override;
  bool OnMsgArgConvertError(std::int32_t expectedType) override;
};

// The broker's default handler: any message nobody serves ends the loop.
class BadMessageRecv : public MessageHandler {
 public:
  int OnMsgIn(std::int32_t id, MsgSender& channel, const ParamValue* params, int count) override;
};

// Base of the broker's services. A wrong count or type is only reported;
// the request gets no reply and the channel keeps serving.
class SandboxPISvcBase : public MsgHandlerBase, public MsgOut {
 public:
  bool OnMsgArgCountError(int count) override;
  bool OnMsgArgConvertError(std::int32_t expectedType) override;
};

}  // namespace ipc::broker_form

#endif  // IPC_HANDLERS_H_
