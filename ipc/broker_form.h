// The broker's form of the codec: a 32-bit integer field.
// Its names live in their own namespace, so they never mean the other form.
#ifndef IPC_BROKER_FORM_H_
#define IPC_BROKER_FORM_H_

#include <cstdint>

#include "ipc/decoder.h"
#include "ipc/encoder.h"
#include "ipc/msg_handler.h"
#include "ipc/param_value.h"

namespace ipc::broker_form {
using WireInt = std::int32_t;
using ParamValue = BasicParamValue<WireInt>;
using Encoder = BasicEncoder<WireInt>;
using Decoder = BasicDecoder<WireInt>;
using MsgSender = BasicMsgSender<WireInt>;
using ServiceLookup = BasicServiceLookup<WireInt>;
using MsgHandlerBase = BasicMsgHandlerBase<WireInt>;
}  // namespace ipc::broker_form

#endif  // IPC_BROKER_FORM_H_
