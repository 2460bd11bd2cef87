// What the receive loop dispatches to, and what a handler sees of the channel.
#ifndef IPC_MSG_HANDLER_H_
#define IPC_MSG_HANDLER_H_

#include <cstdint>

#include "ipc/param_value.h"

namespace ipc {

// The sending half of a channel, handed to handlers so they can reply.
template <class Int>
class BasicMsgSender {
 public:
  virtual int Send(std::int32_t id, const BasicParamValue<Int>* const* params, int count) = 0;
  virtual ~BasicMsgSender() = default;
};

template <class Int>
class BasicMsgHandlerBase {
 public:
  // Non-zero ends the receive loop with that result.
  virtual int OnMsgIn(std::int32_t id, BasicMsgSender<Int>& channel, const BasicParamValue<Int>* params,
                      int count) = 0;
  virtual bool OnMsgArgCountError(int count) = 0;
  virtual bool OnMsgArgConvertError(std::int32_t expectedType) = 0;
  virtual ~BasicMsgHandlerBase() = default;
};

// Finds the handler for a message id; null when there is none.
template <class Int>
class BasicServiceLookup {
 public:
  virtual BasicMsgHandlerBase<Int>* Lookup(std::int32_t id) = 0;
  virtual ~BasicServiceLookup() = default;
};

}  // namespace ipc

#endif  // IPC_MSG_HANDLER_H_
