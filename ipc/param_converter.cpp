#include "ipc/param_converter.h"

#include <utility>

bool MsgParamConverter::ToText(const ipc::ParamValue& value, std::u16string& out) {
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

bool MsgParamConverter::ToInt(const ipc::ParamValue& value, std::int32_t type, std::int32_t& out) {
  if (value.type != type) return false;
  out = value.value;
  return true;
}

ipc::ParamValue MsgParamConverter::FromInt(std::int32_t type, std::int32_t value) {
  return ipc::ParamValue::Scalar(type, value);
}

ipc::ParamValue MsgParamConverter::FromText(std::u16string text) {
  return ipc::ParamValue::Wide(ipc::TypeWide, std::move(text));
}
