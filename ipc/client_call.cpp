#include "ipc/client_call.h"

#include "ipc/debug_output.h"

namespace ipc::plugin_form {

std::array<ParamValue, 5> BuildRequest(std::int32_t op, const std::u16string& textA,
                                       const std::u16string& textB, const std::u16string& textC) {
  return {ParamValue::Scalar(TypeInt32, op), ParamValue::Scalar(TypeInt32, HiveCurrentUser),
          ParamValue::Wide(TypeWide, textA), ParamValue::Wide(TypeWide, textB),
          ParamValue::Wide(TypeWide, textC)};
}

int RpcReplyHandler::OnMsgIn(std::int32_t, MsgSender&, const ParamValue* params, int count) {
  if (count != 2) {
    OnMsgArgCountError(count);
    return 0;
  }
  std::u16string text;
  if (params[1].type == TypeWide) {
    text = params[1].wide;
  } else if (params[1].type != TypeNoWide) {
    OnMsgArgConvertError(TypeWide);
    return 0;
  }
  if (params[0].type != TypeInt32) {
    OnMsgArgConvertError(TypeInt32);
    return 0;
  }
  reply_.status = static_cast<std::uint32_t>(params[0].value);
  reply_.text = std::move(text);
  return kReplyAnswered;
}

bool RpcReplyHandler::OnMsgArgCountError(int) {
  DebugOutput("!! rpc:OnMsgArgCountError");
  return false;
}

bool RpcReplyHandler::OnMsgArgConvertError(std::int32_t) {
  DebugOutput("!! rpc:OnMsgArgConvertError");
  return false;
}

}  // namespace ipc::plugin_form
