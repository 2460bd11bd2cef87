// Turns request parameters into typed arguments and results into parameters.
#ifndef IPC_PARAM_CONVERTER_H_
#define IPC_PARAM_CONVERTER_H_

#include <cstdint>
#include <string>

#include "ipc/broker_form.h"

class MsgParamConverter {
 public:
  // Type 25 gives its text, type 9 (absent) an empty one; else false.
  static bool ToText(const ipc::ParamValue& value, std::u16string& out);
  // The value of a parameter of exactly `type`; else false.
  static bool ToInt(const ipc::ParamValue& value, std::int32_t type, std::int32_t& out);

  static ipc::ParamValue FromInt(std::int32_t type, std::int32_t value);
  static ipc::ParamValue FromText(std::u16string text);
};

#endif  // IPC_PARAM_CONVERTER_H_
