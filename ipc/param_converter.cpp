#include "ipc/param_converter.h"

#include <utility>

namespace ipc::broker_form {

bool MsgParamConverter::ToText(const ParamValue& value, std::u16string& out) {
  if (value.type == ipc::TypeWide) {
    out = value.wide;
    return true;
  }
  if (value.type == ipc::TypeNoWide) {
    out.clear();
    return true;
  }
  return false;
}

bool MsgParamConverter::ToInt(const ParamValue& value, std::int32_t type, std::int32_t& out) {
  if (value.type != type) return false;
  out = value.value;
  return true;
}

ParamValue MsgParamConverter::FromInt(std::int32_t type, std::int32_t value) {
  return ParamValue::Scalar(type, value);
}

ParamValue MsgParamConverter::FromText(std::u16string text) {
  return ParamValue::Wide(ipc::TypeWide, std::move(text));
}

}  // namespace ipc::broker_form
