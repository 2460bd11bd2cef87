// One parameter of a message, as decoded or to be encoded.
#ifndef IPC_PARAM_VALUE_H_
#define IPC_PARAM_VALUE_H_

#include <cstdint>
#include <string>
#include <utility>

#include "ipc/wire.h"

namespace ipc {

// Int is the width of the integer field: 32 bits in the broker, 64 in the
// plug-in (which keeps whole handle values).
template <class Int>
struct BasicParamValue {
  Int value = 0;
  std::string narrow;
  std::u16string wide;
  std::int32_t type = 0;

  static BasicParamValue Scalar(std::int32_t type, Int value) {
    BasicParamValue v;
    v.type = type;
    v.value = value;
    return v;
  }
  static BasicParamValue Narrow(std::int32_t type, std::string text) {
    BasicParamValue v;
    v.type = type;
    v.narrow = std::move(text);
    return v;
  }
  static BasicParamValue Wide(std::int32_t type, std::u16string text) {
    BasicParamValue v;
    v.type = type;
    v.wide = std::move(text);
    return v;
  }
  static BasicParamValue Absent(std::int32_t type) { return Scalar(type, -1); }
};

}  // namespace ipc

#endif  // IPC_PARAM_VALUE_H_
