// The plug-in's form of the codec: a 64-bit integer field (whole handles).
// A translation unit includes either this or broker_form.h, never both.
#ifndef IPC_PLUGIN_FORM_H_
#define IPC_PLUGIN_FORM_H_

#include <cstdint>

#include "ipc/decoder.h"
#include "ipc/encoder.h"
#include "ipc/msg_handler.h"
#include "ipc/param_value.h"

namespace ipc {
using WireInt = std::int64_t;
using ParamValue = BasicParamValue<WireInt>;
using Encoder = BasicEncoder<WireInt>;
using Decoder = BasicDecoder<WireInt>;
using MsgSender = BasicMsgSender<WireInt>;
using ServiceLookup = BasicServiceLookup<WireInt>;
}  // namespace ipc

using MsgHandlerBase = BasicMsgHandlerBase<ipc::WireInt>;

#endif  // IPC_PLUGIN_FORM_H_
