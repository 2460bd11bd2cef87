// Turns request parameters into typed arguments and results into parameters.
#ifndef IPC_PARAM_CONVERTER_H_
#define IPC_PARAM_CONVERTER_H_

#include <cstdint>
#include <string>

#include "ipc/broker_form.h"

namespace ipc::broker_form {

class MsgParamConverter {
 public:
  // Type 25 gives its text, type 9 (absent) an empty one; else false.
  static bool ToText(const ParamValue& value, std::u16string& out);
  // The value of a parameter of exactly `type`; else false.
  static bool ToInt(const ParamValue& value, std::int32_t type, std::int32_t& out);

  static ParamValue FromInt(std::int32_t type, std::int32_t value);
  static ParamValue FromText(std::u16string text);
};

}  // namespace ipc::broker_form

#endif  // IPC_PARAM_CONVERTER_H_
